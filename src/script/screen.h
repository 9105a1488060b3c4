#pragma once
#include <string>
#include <vector>

#include "ui/form.h"

// Where the window's components are on screen, as a player sees them: which are shown, and
// which one a click at a point reaches.
namespace script {

struct Rect {
  int left = 0, top = 0, width = 0, height = 0;
  bool contains(int x, int y) const { return x >= left && y >= top && x < left + width && y < top + height; }
  bool empty() const { return width <= 0 || height <= 0; }
  Rect intersect(const Rect& o) const;
};

// The game's own client area.
inline constexpr int kClientWidth = 707, kClientHeight = 368;

// A component's rectangle in client coordinates. Labels without a size take the size of their
// text, as the front end lays them out (the width estimated from the bytes: a double-byte
// character is as wide as the font is high, a single byte half that).
Rect client_rect(const ui::Component& c);

// The part of a component a player can see: inside every panel it lies in and inside the client
// area; empty when it or any panel around it is hidden.
Rect visible_rect(const ui::Component& c);
bool on_screen(const ui::Component& c);

// The component a click at (x, y) reaches: the topmost shown one there, windowed components
// (panels, buttons, list boxes, track bars) above the graphic ones drawn on their panel, later
// siblings above earlier ones. The window itself when nothing else is there; nullptr outside
// the client area.
ui::Component* component_at(ui::Form& f, int x, int y);

// Every component on screen, in declaration order.
std::vector<ui::Component*> shown_components(ui::Form& f);

// A point where `c` can be reached by a click: the centre of its visible part. False when no
// such point exists (hidden, or outside the client area). What lies on top there gets the click.
bool centre_of(ui::Form& f, ui::Component& c, int& x, int& y);

}  // namespace script
