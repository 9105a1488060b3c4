#include "battle/standin_battle.h"

#include "battle/start.h"
#include "ui/lifecycle.h"
#include "world/battle_end.h"

namespace battle {

namespace {

void show_battle(ui::Game& g) { g.form.battle_box.set_visible(true); }

// Out of the battle with nothing won: the slots emptied, the hero's ailment gone, and back to
// the dungeon at the same km, or out to the map after the boss.
void bare_end(ui::Game& g) {
  ui::Form& f = g.form;
  f.battle_box.set_visible(false);
  for (int s = 1; s <= 4; ++s) {
    g.units[s].e_hp = 0;
    g.units[s].e_name.clear();
    g.units[s].e_ailment = game::ailment::gone;
  }
  g.my.hero_state = game::ailment::none;
  if (!g.boss_battle) {
    f.danjyon_box.set_visible(true);
    f.d_state.set_visible(true);
    ui::drawing_canvas(f.cg).fill_rect(0, 0, 200, 200, platform::colors::black);
    g.host.repaint();
    return;
  }
  g.boss_battle = false;
  world::leave_dungeon(g);
}

}  // namespace

void start_battle(ui::Game& g) { show_battle(g); }
void start_boss_battle(ui::Game& g) { show_battle(g); }

void wire_standin(ui::Game& g) {
  g.form.battle.Button50.on_click = [&g] { bare_end(g); };
}

}  // namespace battle
