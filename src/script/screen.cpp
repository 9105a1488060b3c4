/*
 * Works out where components lie in client coordinates and which one a point reaches. client_rect
 * adds up the offsets of the boxes around a component, visible_rect clips the result to each of
 * them, and on_screen, shown_components and centre_of rest on that. component_at works the other
 * way, descending from the window to the component under the point. Nothing is cached, so an
 * answer holds only until the form changes.
 */
#include "script/screen.h"

#include <algorithm>
#include <functional>

namespace script {

using platform::Kind;
using ui::Component;

Rect Rect::intersect(const Rect& o) const {
  const int l = std::max(left, o.left), t = std::max(top, o.top);
  const int r = std::min(left + width, o.left + o.width), b = std::min(top + height, o.top + o.height);
  return Rect{l, t, std::max(0, r - l), std::max(0, b - t)};
}

namespace {

Rect own_size(const Component& c) {
  // With a 12 pixel font, a caption of one double-byte and two single-byte characters measures 12
  // + 6 + 6 = 24, giving a 25 by 14 rectangle.
  if (c.kind() != Kind::label || (c.width() > 0 && c.height() > 0)) return Rect{0, 0, c.width(), c.height()};
  int widest = 0, lines = 1, cur = 0;
  const std::string& s = c.caption();
  for (std::size_t i = 0; i < s.size(); ++i) {
    unsigned char b = static_cast<unsigned char>(s[i]);
    if (b == '\r' || b == '\n') {
      if (b == '\r' && i + 1 < s.size() && s[i + 1] == '\n') ++i;
      widest = std::max(widest, cur);
      cur = 0;
      ++lines;
    } else if ((b >= 0x81 && b <= 0x9F) || (b >= 0xE0 && b <= 0xFC)) {
      cur += c.font().px;
      // Steps over the trail byte, which would otherwise be measured as a character of its own.
      ++i;
    } else {
      cur += c.font().px / 2;
    }
  }
  widest = std::max(widest, cur);
  return Rect{0, 0, widest + 1, lines * c.font().px + 2};
}

}  // namespace

Rect client_rect(const Component& c) {
  Rect r = own_size(c);
  r.left = c.left();
  r.top = c.top();
  // The window is the origin of client coordinates, so its own position must not count; the walk
  // below stops short of it for the same reason.
  if (c.kind() == Kind::window) r.left = r.top = 0;
  for (const Component* p = c.parent(); p && p->kind() != Kind::window; p = p->parent()) {
    r.left += p->left();
    r.top += p->top();
  }
  return r;
}

Rect visible_rect(const Component& c) {
  if (c.kind() == Kind::timer) return {};
  Rect r = client_rect(c);
  for (const Component* p = &c; p; p = p->parent()) {
    if (!p->visible() && p->kind() != Kind::window) return {};
    if (p != &c) r = r.intersect(client_rect(*p));
  }
  return r.intersect(Rect{0, 0, kClientWidth, kClientHeight});
}

bool on_screen(const Component& c) { return !visible_rect(c).empty(); }

namespace {

Component* at_in(Component& box, int x, int y) {
  const auto& kids = box.children();
  // Windowed children lie above everything painted on the box, later ones above earlier ones.
  for (auto it = kids.rbegin(); it != kids.rend(); ++it) {
    Component& ch = **it;
    if (!ch.windowed() || !ch.visible()) continue;
    if (!client_rect(ch).contains(x, y)) continue;
    // The panel takes the point for good: on its free area the panel itself is returned, not a
    // sibling beneath it.
    if (ch.kind() == Kind::panel) return at_in(ch, x, y);
    return &ch;
  }
  for (auto it = kids.rbegin(); it != kids.rend(); ++it) {
    Component& ch = **it;
    if (ch.windowed() || !ch.visible() || ch.kind() == Kind::timer) continue;
    if (client_rect(ch).contains(x, y)) return &ch;
  }
  return &box;
}

}  // namespace

Component* component_at(ui::Form& f, int x, int y) {
  if (!Rect{0, 0, kClientWidth, kClientHeight}.contains(x, y)) return nullptr;
  return at_in(f.window, x, y);
}

std::vector<Component*> shown_components(ui::Form& f) {
  std::vector<Component*> out;
  for (Component* c : f.all())
    if (c->kind() != Kind::window && on_screen(*c)) out.push_back(c);
  return out;
}

bool centre_of(ui::Form& f, Component& c, int& x, int& y) {
  Rect r = visible_rect(c);
  if (r.empty()) return false;
  x = r.left + r.width / 2;
  y = r.top + r.height / 2;
  return true;
}

}  // namespace script
