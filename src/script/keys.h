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
// The nearest one in the direction of an arrow key, from the centre of `current`, inside the box
// `current` lies on while there is one that way there; one in another box takes the focus to that
// box's first control. `current` itself when there is none that way.
ui::Component* focus_toward(ui::Form& f, const ui::Component* current, Key arrow);
// The box a component lies on: its innermost panel, or the window.
const ui::Component* box_of(const ui::Component& c);
// The box in front: the topmost box that has something to focus (nullptr when nothing has).
const ui::Component* front_box(ui::Form& f);
// A box's first useful control in reading order (rows from the top, each from the left): the
// first that is not a way out (Cancel, 出る, 逃亡, さがる), or the first way out when there is
// nothing else. nullptr when nothing on the box can take the focus.
ui::Component* first_control(ui::Form& f, const ui::Component* box);
// Where the focus goes once the game has moved on: the first control of the box in front when
// that is not `box` any more (a panel opened or closed; `box` is updated), or when `current` can
// no longer take the focus. nullptr: the focus stays.
ui::Component* settle_focus(ui::Form& f, const ui::Component* current, const ui::Component*& box);
// The Cancel button of the box on screen, if there is one.
ui::Component* cancel_button(ui::Form& f);
// Focusing a component is hovering over it: its mouse-move handler runs at its centre (so
// focusing a skill button selects the skill).
void hover_focus(ui::Component& c);

// The keyboard of a game without a window.
struct Keyboard {
  ui::Component* focus = nullptr;
  int list_row = 0;  // the focused list box's current row
  // The focus ring shows from a key press to the next click; while it shows, the focus follows
  // the box in front (`box`, see settle_focus).
  bool ring = false;
  const ui::Component* box = nullptr;
};
// Applies one key as the window would.
void press(ui::Game& g, Keyboard& kb, Key k);
// Whether a key is the focus's (the zoom and the backlog leave the focus and the ring alone).
bool moves_or_uses_focus(Key k);
// After a handler (a key's, a timer's): while the ring shows, the focus follows the box in front.
void follow_game(ui::Game& g, Keyboard& kb);
// A click of the mouse: the ring hides (the focus stays where it was).
inline void mouse_pressed(Keyboard& kb) { kb.ring = false; }

}  // namespace script
