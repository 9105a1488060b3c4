#include "battle/ops.h"

#include "battle/effects.h"
#include "battle/shake.h"
#include "text/cp932.h"
#include "ui/message.h"
#include "ui/status.h"

namespace battle {

namespace {

// The hero's attribute that strikes an enemy of attribute `attr` hardest: water beats sun,
// sun beats water, angel beats magic, magic beats angel.
std::int32_t attribute_bonus(const game::tmy& my, int attr) {
  switch (attr) {
    case 1:
      return 2 * my.attr_water;
    case 2:
      return 2 * my.attr_sun;
    case 3:
      return 2 * my.attr_angel;
    case 4:
      return 2 * my.attr_magic;
    default:
      return 0;
  }
}

// The hero's own attribute of the same kind guards against the unit's blows.
std::int32_t attribute_guard(const game::tmy& my, int attr) {
  switch (attr) {
    case 1:
      return 2 * my.attr_sun;
    case 2:
      return 2 * my.attr_water;
    case 3:
      return 2 * my.attr_magic;
    case 4:
      return 2 * my.attr_angel;
    default:
      return 0;
  }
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
  std::int32_t total = amount + attribute_bonus(g.my, e.e_attr);
  total += family_bonus(g.my, g.sel_skill);
  flash_unit(g, t);
  e.e_hp -= total;
  ui::refresh_status(g);
  ui::show_message(g, text::dec(total) + "ダメージ与えた");
}

void damage_hero(ui::Game& g, std::int32_t amount) {
  std::int32_t total = amount + 2 * g.area.area_no;
  total -= attribute_guard(g.my, g.units[g.sel_target].e_attr);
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
