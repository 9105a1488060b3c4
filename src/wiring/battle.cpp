/*
 * Connects the battle buttons to their handlers. The 24 skill buttons and the 4 target buttons
 * share one click and one hover handler per group, which tell the buttons apart by the number each
 * lambda carries.
 */
#include "battle/commands.h"
#include "battle/flight.h"
#include "wiring/wiring.h"

namespace wiring {

void wire_battle(ui::Game& g) {
  ui::BattlePanels& b = g.form.battle;
  b.w1_b.on_click = on(g, battle::w1_bClick);
  b.w2_b.on_click = on(g, battle::w2_bClick);
  b.w3_b.on_click = on(g, battle::w3_bClick);
  b.Button50.on_click = on(g, battle::Button50Click);
  b.Button8.on_click = on(g, battle::Button8Click);
  for (int k = 1; k <= 24; ++k) {
    // k is captured by value, so each button keeps its own number after the loop has moved on; g
    // is a reference and must outlive the panels.
    b.w(k).on_mouse_move = [&g, k](int, int) { battle::skill_hover(g, k); };
    b.w(k).on_click = [&g, k] { battle::skill_click(g, k); };
  }
  for (int s = 1; s <= 4; ++s) {
    b.e(s).on_mouse_move = [&g, s](int, int) { battle::target_hover(g, s); };
    b.e(s).on_click = [&g, s] { battle::target_click(g, s); };
  }
}

}  // namespace wiring
