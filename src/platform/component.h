#pragma once
#include <functional>
#include <string>
#include <vector>

#include "platform/canvas.h"
#include "platform/color.h"

namespace platform {

enum class Kind { window, panel, label, button, picture, list_box, track_bar, gauge, shape, timer };
enum class Align { left, center, right };
enum class ShapeType { rectangle, round_rect };
enum class Cursor { arrow, hand };

struct Font {
  std::string face;  // code page 932, as the game names its fonts; empty: the window font
  int px = 12;
  bool bold = false;
  bool italic = false;
  bool operator==(const Font&) const = default;
};

// The installed family that stands in for one of the game's Windows font names: the IPA fonts,
// proportional or fixed, Gothic or Mincho.
const char* font_family(const Font& f);
// The game's proportional fonts give full-width forms (１, Ａ, ：) a full cell, but their stand-ins
// draw them as narrow as half-width ones: those are drawn from the fixed face of the same design,
// named here. Empty for a fixed face, whose full-width forms are full width already.
std::string full_width_face(const Font& f);
// The Latin font of the same kind, for the game shown in a language written in Latin letters.
const char* latin_font_family(const Font& f);

// One named component of the window, with the properties the rules read and write. Plain data:
// the front end mirrors it into a real widget, comparing `revision` to see what changed.
// `visible` is the component's own flag: a visible button in a hidden panel is still visible.
class Component {
 public:
  Component(Kind kind, std::string name) : kind_(kind), name_(std::move(name)) {}
  Component(const Component&) = delete;
  Component& operator=(const Component&) = delete;

  Kind kind() const { return kind_; }
  const std::string& name() const { return name_; }
  Component* parent() const { return parent_; }
  const std::vector<Component*>& children() const { return children_; }
  void add(Component& child) {
    child.parent_ = this;
    children_.push_back(&child);
  }
  // Panels, buttons, list boxes and track bars are windows of their own and lie above the
  // labels, pictures, gauges and shapes drawn on their parent.
  bool windowed() const {
    return kind_ == Kind::panel || kind_ == Kind::button || kind_ == Kind::list_box ||
           kind_ == Kind::track_bar;
  }

  unsigned revision() const { return revision_ + canvas_.revision(); }
  // A front end's list of the components changed since it last looked: the component puts itself
  // there at the first change of a property after it was last taken off (forget_logged), so a
  // front end need not look at every component after each handler. Its picture's changes are not
  // listed (see canvas_change_count). nullptr: no list.
  void log_changes_to(std::vector<Component*>* log) {
    log_ = log;
    logged_ = false;
  }
  void forget_logged() { logged_ = false; }
  const std::vector<Component*>* change_log() const { return log_; }

  bool visible() const { return visible_; }
  void set_visible(bool v) { set(visible_, v); }
  const std::string& caption() const { return caption_; }
  void set_caption(const std::string& c) { set(caption_, c); }
  int left() const { return left_; }
  int top() const { return top_; }
  int width() const { return width_; }
  int height() const { return height_; }
  void set_left(int v) { set(left_, v); }
  void set_top(int v) { set(top_, v); }
  void set_width(int v) { set(width_, v); }
  void set_height(int v) { set(height_, v); }
  void move_to(int l, int t) {
    set_left(l);
    set_top(t);
  }
  void set_bounds(int l, int t, int w, int h) {
    move_to(l, t);
    set_width(w);
    set_height(h);
  }
  Color font_color() const { return font_color_; }
  void set_font_color(Color c) { set(font_color_, c); }
  Color color() const { return color_; }
  void set_color(Color c) { set(color_, c); }
  bool transparent() const { return transparent_; }
  void set_transparent(bool v) { set(transparent_, v); }
  bool enabled() const { return enabled_; }
  void set_enabled(bool v) { set(enabled_, v); }
  const Font& font() const { return font_; }
  void set_font(const Font& f) { set(font_, f); }
  Align align() const { return align_; }
  void set_align(Align a) { set(align_, a); }
  bool wrap() const { return wrap_; }
  void set_wrap(bool v) { set(wrap_, v); }
  // The pointer over the component, and the hint shown when it rests there (code page 932).
  Cursor cursor() const { return cursor_; }
  void set_cursor(Cursor v) { set(cursor_, v); }
  const std::string& tooltip() const { return tooltip_; }
  void set_tooltip(const std::string& t) { set(tooltip_, t); }

  // Gauge and track bar.
  int min() const { return min_; }
  int max() const { return max_; }
  int position() const { return position_; }
  void set_min(int v) { set(min_, v); }
  void set_max(int v) { set(max_, v); }
  // A track bar moved by the rules fires its change event, as the player's move does.
  void set_position(int v) {
    if (kind_ == Kind::track_bar) v = v < min_ ? min_ : (v > max_ ? max_ : v);
    if (v == position_) return;
    set(position_, v);
    if (kind_ == Kind::track_bar && on_change) on_change();
  }
  Color fore_color() const { return fore_color_; }
  void set_fore_color(Color c) { set(fore_color_, c); }

  // Shape.
  ShapeType shape() const { return shape_; }
  void set_shape(ShapeType s) { set(shape_, s); }
  int pen_width() const { return pen_width_; }
  void set_pen_width(int w) { set(pen_width_, w); }
  bool filled() const { return filled_; }
  void set_filled(bool v) { set(filled_, v); }

  // Picture: its bitmap, shown at native size or stretched to the component.
  Canvas& canvas() { return canvas_; }
  const Canvas& canvas() const { return canvas_; }
  bool stretch() const { return stretch_; }
  void set_stretch(bool v) { set(stretch_, v); }

  // List box.
  const std::vector<std::string>& items() const { return items_; }
  void set_items(std::vector<std::string> items) { set(items_, std::move(items)); }
  int item_index() const { return item_index_; }
  void set_item_index(int i) { set(item_index_, i); }

  // Timer.
  int interval() const { return interval_; }
  void set_interval(int ms) { set(interval_, ms); }

  // Events, wired by the rules, fired by the front end (or a test).
  std::function<void()> on_click;
  std::function<void()> on_change;
  std::function<void()> on_timer;
  std::function<void(int x, int y)> on_mouse_move;
  std::function<void(int x, int y)> on_mouse_down;

 private:
  template <typename T, typename U>
  void set(T& field, U&& value) {
    if (field == value) return;
    field = std::forward<U>(value);
    ++revision_;
    ++change_count();
    if (log_ && !logged_) {
      logged_ = true;
      log_->push_back(this);
    }
  }

  Kind kind_;
  std::string name_;
  Component* parent_ = nullptr;
  std::vector<Component*> children_;
  unsigned revision_ = 1;
  std::vector<Component*>* log_ = nullptr;
  bool logged_ = false;

  bool visible_ = true;
  std::string caption_;
  int left_ = 0, top_ = 0, width_ = 0, height_ = 0;
  Color font_color_ = colors::black;
  Color color_ = colors::button_face;
  bool transparent_ = false;
  bool enabled_ = true;
  Font font_;
  Align align_ = Align::left;
  bool wrap_ = false;
  Cursor cursor_ = Cursor::arrow;
  std::string tooltip_;
  int min_ = 0, max_ = 100, position_ = 0;
  Color fore_color_ = colors::black;
  ShapeType shape_ = ShapeType::rectangle;
  int pen_width_ = 1;
  bool filled_ = true;
  Canvas canvas_;
  bool stretch_ = false;
  std::vector<std::string> items_;
  int item_index_ = -1;
  int interval_ = 1000;
};

}  // namespace platform
