#include "battle/ops.h"

#include "battle/effects.h"
#include "battle/shake.h"
#include "text/cp932.h"
#include "ui/message.h"
#include "ui/status.h"

namespace battle {

namespace {

using Attribute = std::int32_t game::tmy::*;
// By the enemy's attribute 1..4 (太陽, 水, 魔, 天使): the hero's attribute that strikes it
// hardest (water the sun, sun the water, angel magic, magic the angel), and the hero's own of
// the same kind, which guards against its blows.
constexpr Attribute strikes[5] = {nullptr, &game::tmy::attr_water, &game::tmy::attr_sun,
                                  &game::tmy::attr_angel, &game::tmy::attr_magic};
constexpr Attribute guards[5] = {nullptr, &game::tmy::attr_sun, &game::tmy::attr_water,
                                 &game::tmy::attr_magic, &game::tmy::attr_angel};

std::int32_t twice(const game::tmy& my, const Attribute (&table)[5], int attr) {
  return attr >= 1 && attr <= 4 ? 2 * (my.*table[attr]) : 0;
}

std::int32_t family_bonus(const game::tmy& my, int skill) {
  if (skill >= 1 && skill <= 8) return 2 * my.atk;
  if (skill >= 9 && skill <= 16) return 2 * my.mag;
  return 0;
}

}  // namespace

void damage_enemy(ui::Game& g, std::int32_t amount) {
  const int t = g.sel_target;
  game::tenemy& e = g.units[t];
  std::int32_t total = amount + twice(g.my, strikes, e.e_attr);
  total += family_bonus(g.my, g.sel_skill);
  flash_unit(g, t);
  e.e_hp -= total;
  ui::refresh_status(g);
  ui::show_message(g, text::dec(total) + "ダメージ与えた");
}

void damage_hero(ui::Game& g, std::int32_t amount) {
  std::int32_t total = amount + 2 * g.area.area_no;
  total -= twice(g.my, guards, g.units[g.sel_target].e_attr);
  total -= 2 * g.my.def;
  if (total <= 1) total = 1;
  g.my.hp -= total;
  shake_window(g);
  ui::refresh_status(g);
  ui::show_message(g, text::dec(total) + "のダメージを受けた");
}

int pick_unowned_item(ui::Game& g) {
  auto named = [&](int i) { return !g.tables.item_table[i].name.empty(); };
  int i = g.random(252);
  for (int tries = 0; tries < item_redraws && (!named(i) || g.my.item_count[i] == 1); ++tries)
    i = g.random(253);
  return i;
}

}  // namespace battle
