#pragma once
#include <optional>
#include <string>
#include <vector>

#include "script/key_names.h"
#include "ui/game.h"

// The keyboard: a focus that moves over what can be clicked, Enter or Space to click it, Escape
// for Cancel. The window and the headless run share these rules, so a key does the same in both.
namespace script {

// Whether `c` can take the focus now: a button, list box or track bar that is on screen,
// enabled, and what a click at its centre would reach.
bool can_focus(ui::Form& f, const ui::Component* c);
// Everything that can take the focus, in the window's declaration order (the Tab order).
std::vector<ui::Component*> focus_order(ui::Form& f);
// The next (or previous) one after `current`, wrapping round; the first (or last) when nothing
// has the focus. nullptr when nothing can take it.
ui::Component* next_focus(ui::Form& f, const ui::Component* current, bool forward);
// The nearest one in the direction of an arrow key, from the centre of `current`; `current`
// itself when there is none that way.
ui::Component* focus_toward(ui::Form& f, const ui::Component* current, Key arrow);
// The Cancel button of the box on screen, if there is one.
ui::Component* cancel_button(ui::Form& f);
// Focusing a component is hovering over it: its mouse-move handler runs at its centre (so
// focusing a skill button selects the skill).
void hover_focus(ui::Component& c);

// The keyboard of a game without a window.
struct Keyboard {
  ui::Component* focus = nullptr;
  int list_row = 0;  // the focused list box's current row
};
// Applies one key as the window would.
void press(ui::Game& g, Keyboard& kb, Key k);

}  // namespace script
