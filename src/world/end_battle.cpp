/*
 * Closes a fight: clears the battle's panels, marks and four enemy slots, gives the hero some hp
 * and mp back, then chooses the way on by boss_battle and the area number. An ordinary fight
 * returns to the dungeon view behind a black zoom. A boss fight pays its reward and goes back to
 * the map through leave_dungeon, except in area 7, where the end panel is shown instead.
 */
#include "text/cp932.h"
#include "ui/lifecycle.h"
#include "ui/message.h"
#include "ui/pacing.h"
#include "world/battle_end.h"

namespace world {

using text::dec;

namespace {

// What an area's boss leaves besides the general find, in the order it is paid.
struct BossReward {
  int area_no;
  const char* land;  // the arena collapses: a message before the gold
  int gold;          // 0: none
  int clears_flag;   // 0: none
};
// clang-format off
const BossReward boss_rewards[] = {
    {7,  nullptr, 3000, 0},
    {8,  nullptr, 7000, 0},
    {9,  nullptr, 5000, 9},
    {10, "土地だけが残った・・・・", 8000, 0},
    {11, "土地だけが残った・・・・", 9000, 0},
    {12, nullptr, 15000, 12},
};
// clang-format on

void pay_boss_reward(ui::Game& g) {
  auto& my = g.my;
  const int area = g.area.area_no;
  // In area 2 at level 10 this is 3 * 100 + 30 * 10 = 600.
  const int find = (area + 1) * 100 + 30 * my.lv;
  my.money += find;
  ui::show_message(g, "金塊" + dec(find) + "円を発見した");
  // The bounds keep the index between 0 and 8: area 2 sets flag 3, area 7 sets flag 8, and areas
  // from 8 up set none.
  if (area <= 7 && area >= -1) my.area_flags[1 + area] = 1;
  for (const BossReward& r : boss_rewards) {
    if (r.area_no != area) continue;
    if (r.clears_flag) my.area_flags[r.clears_flag] = 0;
    if (r.land) ui::show_message(g, r.land);
    if (r.gold) {
      my.money += r.gold;
      ui::show_message(g, "金塊" + dec(r.gold) + "円を発見した");
    }
  }
}

}  // namespace

void end_battle(ui::Game& g) {
  ui::Form& f = g.form;
  f.mark.move_to(-100, -100);
  f.mark2.move_to(-100, -100);
  for (ui::Component* c : {&f.battle_box, &f.w_box, &f.t_box, &f.m_box}) c->set_visible(false);
  for (ui::Component* l : f.enemy_labels()) l->set_visible(false);
  for (int s = 1; s <= 4; ++s) {
    g.units[s].e_hp = 0;
    g.units[s].e_name.clear();
    g.units[s].e_ailment = game::ailment::gone;
  }
  // Whole-number shares of the maximum: a max_hp of 100 gives back 25, a max_mp of 10 gives back
  // 3.
  g.my.hp += g.my.max_hp / 4;
  g.my.mp += g.my.max_mp / 3;
  g.my.hero_state = 0;

  if (!g.boss_battle) {
    f.danjyon_box.set_visible(true);
    f.d_state.set_visible(true);
    ui::Pace pace(g);
    for (int s = 0; s <= 25; ++s) {
      const int a = 4 * (25 - s);
      // Each square contains the one before, so the battle picture vanishes from the centre
      // outwards and nothing has to be cleared in between.
      ui::drawing_canvas(f.cg).fill_rect(a, a, 200 - a, 200 - a, platform::colors::black);
      pace.frame(1);
    }
    return;
  }

  pay_boss_reward(g);
  if (g.area.area_no == 7) {
    // The last world is cleared: the game ends here.
    ui::show_message(g, "この世界を統括した");
    ui::show_message(g, "クリア！！！");
    f.end_box.set_visible(true);
    return;
  }
  g.boss_battle = false;
  leave_dungeon(g);
}

}  // namespace world
