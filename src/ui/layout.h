#pragma once
// The small builder the window's declaration is written with, shared by the panels' own layout
// files so that every component's place and look read as one line.
#include "platform/color.h"
#include "platform/component.h"

namespace ui::layout {

using platform::Component;
using platform::Kind;

using platform::Align;
using platform::Color;
using platform::Font;
using platform::rgb;
namespace colors = platform::colors;

inline const char* const pgothic = "ＭＳ Ｐゴシック";
inline const char* const gothic = "ＭＳ ゴシック";
inline const char* const mincho = "ＭＳ 明朝";

// A small fluent builder, so each component's place and look read as one line.
struct Place {
  Component& c;
  Place& at(int l, int t, int w = 0, int h = 0) {
    c.set_bounds(l, t, w, h);
    return *this;
  }
  Place& text(const char* s) {
    c.set_caption(s);
    return *this;
  }
  Place& font(const char* face, int px, bool bold = false, bool italic = false) {
    c.set_font(Font{face, px, bold, italic});
    return *this;
  }
  Place& fg(Color col) {
    c.set_font_color(col);
    return *this;
  }
  Place& bg(Color col) {
    c.set_color(col);
    c.set_transparent(false);
    return *this;
  }
  Place& clear() {
    c.set_transparent(true);
    return *this;
  }
  Place& hidden() {
    c.set_visible(false);
    return *this;
  }
  Place& wrap() {
    c.set_wrap(true);
    return *this;
  }
  Place& center() {
    c.set_align(Align::center);
    return *this;
  }
  Place& right() {
    c.set_align(Align::right);
    return *this;
  }
  Place& stretch() {
    c.set_stretch(true);
    return *this;
  }
  Place& hand() {
    c.set_cursor(platform::Cursor::hand);
    return *this;
  }
  Place& tip(const char* s) {
    c.set_tooltip(s);
    return *this;
  }
};

inline Place put(Component& parent, Component& c) {
  parent.add(c);
  // Labels and panels take their parent's colour and font unless told otherwise.
  c.set_color(parent.color());
  c.set_font(parent.font());
  if (c.kind() == Kind::label) c.set_transparent(false);
  if (c.kind() == Kind::button) c.set_color(colors::button_face);
  return Place{c};
}

inline Place panel(Component& parent, Component& c, const char* caption, int l, int t, int w, int h) {
  auto p = put(parent, c);
  p.at(l, t, w, h).text(caption).font(pgothic, 12, true).bg(colors::teal).hidden();
  return p;
}

inline Place button(Component& parent, Component& c, const char* caption, int l, int t, int w, int h) {
  auto p = put(parent, c);
  p.at(l, t, w, h).text(caption).font(pgothic, 12, true);
  return p;
}


}  // namespace ui::layout
