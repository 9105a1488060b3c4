#pragma once
#include <string>

#include "script/events.h"
#include "ui/game.h"

namespace script {

// Whether an event can be made now, as a player could make it, and where it lands. The window
// and the headless run both ask this, so they refuse the same events for the same reasons.
struct Aim {
  bool ok = false;
  std::string why;                    // when refused
  int x = 0, y = 0;                   // click, hover, pick: the point in client coordinates
  ui::Component* named = nullptr;     // the component the event names, if any
  ui::Component* target = nullptr;    // click, hover: what lies on top at the point
};
Aim aim(ui::Game& g, const Event& e, bool question_shown);

// The headless run's hands: the same events a real mouse sends, delivered to the component
// under the point. A mouse move runs the handler of what is under it: a button's own, a box's
// own over its free area, nothing over a label or picture without one.
void move_mouse(ui::Game& g, int x, int y);
void click_at(ui::Game& g, int x, int y);
void pick_row(ui::Game& g, ui::Component& list, int row);

}  // namespace script
