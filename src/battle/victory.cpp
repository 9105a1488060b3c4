/*
 * Settles what follows a command of the hero: fallen enemies pay experience and money, and the
 * battle goes on or ends. resolve_defeats first pays for each slot newly out of hit points, then
 * either gives the turn to the enemies or, with none alive, tries for an item and ends the battle.
 * defeat_enemy marks the slot gone, which keeps a later pass from paying for it twice.
 */
#include "battle/victory.h"

#include <cstdint>

#include "battle/effects.h"
#include "battle/ops.h"
#include "battle/turn.h"
#include "game/state.h"
#include "text/cp932.h"
#include "ui/lifecycle.h"
#include "ui/message.h"
#include "ui/status.h"
#include "world/battle_end.h"

namespace battle {

using text::dec;

namespace {

// Experience by the level of the enemy against the hero's: {lowest difference, highest,
// range of the draw, base}.
struct ExpRow {
  // The ranges of exp_rows meet without gap or overlap over all 64-bit values, so each difference
  // finds exactly one row.
  std::int64_t from, to;
  int range, base;
};
// clang-format off
const ExpRow exp_rows[] = {
    {INT64_MIN, -2, 2, 1},
    {-1, -1, 2, 5},
    {0, 0, 3, 10},
    {1, 1, 7, 20},
    {2, 2, 11, 30},
    {3, INT64_MAX, 20, 40},
};
// clang-format on
constexpr ExpRow boss_row{0, 0, 10, 90};

void level_up(ui::Game& g) {
  auto& my = g.my;
  my.lv += 1;
  // Surplus experience is dropped: 95 + 20 = 115 becomes 0, so one enemy gives at most one level.
  my.exp = 0;
  ui::refresh_status(g);
  ui::show_message(g, my.hero_name + "はLVUPした");
  const int hp_gain = g.random(5) + 6;
  my.max_hp += hp_gain;
  ui::refresh_status(g);
  ui::show_message(g, "最大Hpが" + dec(hp_gain) + "増えた");
  const int mp_gain = g.random(2) + 1;
  my.max_mp += mp_gain;
  ui::refresh_status(g);
  ui::show_message(g, "最大Mpが" + dec(mp_gain) + "増えた");
  ui::show_message(g, my.hero_name + "は回復した");
  my.hp = my.max_hp;
  my.mp = my.max_mp;
  ui::refresh_status(g);
  if (!g.one_in(3)) return;
  // Draws from skills 2..16; skill 1 and those from 17 on are not raised here.
  const int s = g.random(15) + 2;
  const std::string name = game::skill_status_names[s];
  if (my.skill_lv[s] == 0) {
    my.skill_lv[s] = 1;
    ui::show_message(g, "【" + name + "】を修得した！");
  } else if (my.skill_lv[s] >= 10) {
    my.money += 1000;
    ui::show_message(g, "ボーナス1000円を入手した！");
  } else {
    my.skill_lv[s] += 1;
    ui::show_message(g, "【" + name + "】のLvが1あがった！");
  }
  g.host.sleep(200);
}

void defeat_enemy(ui::Game& g, int k) {
  game::tenemy& e = g.units[k];
  ui::load_picture(g, g.form.bak5, "char-1.bmp");  // optional: the zoom shows what bak5 held
  zoom_into_slot(g, k, g.form.bak5);
  e.e_hp = 0;
  e.e_ailment = game::ailment::gone;
  ui::refresh_status(g);
  ui::show_message(g, e.e_name + "を倒した");

  int base = 0;
  const int range = experience_range(e.e_lv, g.my.lv, g.boss_battle && k == 1, &base);
  const int x = g.random(range) + base;
  g.my.exp += x;

  // Jobs 0..4 pay 5, jobs 5..9 pay 10 and so on; the lucky 100 replaces this sum, while the stars
  // are added to either. Job 7 with 3 stars pays 13, or 103.
  int y = (e.e_job / 5) * 5 + 5;
  if (g.one_in(10)) y = 100;
  y += g.my.stars;
  g.my.money += y;
  ui::refresh_status(g);
  ui::refresh_status(g);
  ui::show_message(g, dec(x) + "expの経験値を得た\r" + dec(y) + "円手に入れた");

  if (g.my.exp >= 100) level_up(g);

  const std::string offer = "敵の精霊【" + e.e_spirit_name + "】△" + dec(e.e_spirits) +
                            "を奪いますか？\r\rアナタの精霊\r＞【" + g.my.spirit_name + "】△" +
                            dec(g.my.spirits);
  if (g.host.confirm(offer)) {
    g.my.spirit_name = e.e_spirit_name;
    g.my.spirits = e.e_spirits;
    ui::show_message(g, "敵の精霊【" + e.e_spirit_name + "】を奪った");
  }
}

void drop_item(ui::Game& g) {
  // Luck 0 leads to one_in(6), luck 25 to one_in(4), and luck 40 or more to one_in(2).
  int d = 6 - g.my.luck / 10;
  if (d < 2) d = 2;
  if (!g.one_in(d)) return;
  const int c = pick_unowned_item(g);
  const game::titem& item = g.tables.item_table[c];
  if (item.name.empty() || g.my.item_count[c] != 0) return;
  g.my.item_count[c] = 1;
  ui::show_message(g, g.my.hero_name + "は【" + item.name + "】を見つけた！");
}

}  // namespace

int experience_range(int enemy_lv, int hero_lv, bool boss, int* base) {
  // Enemy level 12 against hero level 10 gives 2, so range 11 and base 30, which pays 30..40
  // experience; a boss pays 90..99 whatever the levels.
  const std::int64_t diff = static_cast<std::int64_t>(enemy_lv) - hero_lv;
  const ExpRow* row = &boss_row;
  if (!boss)
    for (const ExpRow& r : exp_rows)
      if (diff >= r.from && diff <= r.to) row = &r;
  *base = row->base;
  return row->range;
}

void resolve_defeats(ui::Game& g) {
  for (int k = 1; k <= 4; ++k) {
    const game::tenemy& e = g.units[k];
    if (e.e_hp <= 0 && e.e_ailment != game::ailment::gone && !e.e_name.empty()) defeat_enemy(g, k);
  }
  for (int k = 1; k <= 4; ++k) {
    if (g.units[k].e_hp > 0) {
      next_enemy_action(g);
      return;
    }
  }
  drop_item(g);
  world::end_battle(g);
}

}  // namespace battle
