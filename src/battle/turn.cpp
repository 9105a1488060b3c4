#include "battle/turn.h"

#include "battle/ailments.h"
#include "battle/assists.h"
#include "battle/enemy_actions.h"
#include "battle/flight.h"
#include "battle/victory.h"
#include "ui/message.h"
#include "ui/status.h"

namespace battle {

namespace {

void park_markers(ui::Game& g) {
  ui::Form& f = g.form;
  for (ui::Component* l : f.enemy_labels()) l->set_transparent(true);
  f.mark.set_caption("▼");
  f.mark.move_to(-100, -100);
  f.mark2.move_to(-100, -100);
}

bool can_act(const game::tenemy& e) { return e.e_hp > 0 && !e.e_name.empty(); }

}  // namespace

void show_prompt(ui::Game& g, bool attack, bool magic) {
  // An enemy left at exactly 0 (by a confused blow) waits for the defeat pass after a command;
  // when it is the last one, no target could be offered and the battle would never end. The
  // pass runs now instead of the prompt.
  bool anyone_stands = false;
  for (int s = 1; s <= 4; ++s) anyone_stands = anyone_stands || g.units[s].e_hp >= 1;
  if (!anyone_stands) {
    resolve_defeats(g);
    return;
  }
  ui::show_message_wait(g, g.my.hero_name + "の攻撃", 0);
  g.form.battle.w1_b.set_visible(attack);
  g.form.battle.w2_b.set_visible(magic);
  g.form.battle_box.set_visible(true);
}

Outcome open_hero_turn(ui::Game& g) {
  park_markers(g);
  switch (tick_hero(g)) {
    case HeroTick::lost_turn:
      return Outcome::lost_turn;
    case HeroTick::prompt_shown:
      return Outcome::waits_for_player;
    case HeroTick::goes_on:
      break;
  }
  ui::refresh_status(g);
  roll_assists(g);
  for (int s = 1; s <= 4; ++s) {
    game::tenemy& e = g.units[s];
    if (e.e_ailment != game::ailment::gone && e.e_hp < 0) e.e_hp = 1;
  }
  show_prompt(g, true, true);
  return Outcome::waits_for_player;
}

void next_enemy_action(ui::Game& g) {
  for (;;) {
    ++g.acting_slot;
    ui::Form& f = g.form;
    for (ui::Component* l : f.enemy_labels()) {
      l->set_transparent(true);
      l->set_font_color(platform::colors::yellow);
    }
    f.mark.set_caption("▼");
    f.mark.move_to(-100, -100);
    f.mark2.move_to(-100, -100);

    while (g.acting_slot <= 4 && !can_act(g.units[g.acting_slot])) ++g.acting_slot;
    if (g.acting_slot >= 5) {
      // The phase is over: the hero's turn, and if it is lost, a new phase.
      g.acting_slot = 0;
      g.sel_target = 0;
      if (open_hero_turn(g) == Outcome::lost_turn) continue;
      return;
    }

    const int slot = g.acting_slot;
    f.mark2.move_to(f.cg.left() + (slot == 2 || slot == 4 ? 100 : 0), f.cg.top() + (slot >= 3 ? 100 : 0));
    f.enemy_labels()[slot - 1]->set_transparent(false);
    if (enemy_action(g, slot) == Outcome::hero_fell) {
      defeat(g);
      return;
    }
  }
}

void hero_turn(ui::Game& g) {
  if (open_hero_turn(g) == Outcome::lost_turn) next_enemy_action(g);
}

}  // namespace battle
