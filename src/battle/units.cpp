/*
 * Sets up battles: it fills enemy slots with drawn stats, names and portraits and then gives one
 * side the first turn. Both start functions empty the slots, then for each unit run generate,
 * load_portrait and appear in that order, because the portrait depends on the job and the
 * announcement on the name. An ordinary battle draws its size, while a boss battle derives it from
 * the area and puts the boss in slot 1.
 */
#include "battle/units.h"

#include <algorithm>

#include "battle/effects.h"
#include "battle/start.h"
#include "battle/turn.h"
#include "text/cp932.h"
#include "ui/lifecycle.h"
#include "ui/message.h"
#include "ui/status.h"

namespace battle {

namespace {

// 92 syllables of two bytes each, full-width or two half-width katakana.
const char syllables[] =
    "アイウエオカキクケコサシスセソナニヌネノハヒフヘホマミムメモヤユヨラリルレロワヲンガギグゲゴザジズゼゾダ"
    "ヂヅデドバビ"
    "ブベボパピプペポﾁｬｷｬｼｬﾋｬﾋｭﾋｮｷｭｷｮｼｭｼｮﾁｭﾁｮﾐｬﾐｭﾐｮｱｯｲｯﾃｰｸｰﾏｰﾁｰﾉｯﾉｰﾗｰﾅｯﾐｰ";
// make_random_name cuts syllable s at byte 2 * s, so each must take exactly two bytes; a UTF-8
// execution charset needs three per kana and would stop the build here.
static_assert(sizeof syllables - 1 == 184, "92 syllables of two bytes");

struct Row {
  int first, last, value;
};

// clang-format off
const Row encounter_rows[] = {
    {0, 3, 2},
    {4, 5, 1},
    {6, 7, 3},
    {8, 8, 4},
};
const Row level_rows[] = {
    {0, 0, -2},
    {1, 3, -1},
    {4, 7, 0},
    {8, 8, +1},
    {9, 9, +2},
    {10, 10, -3},
    {11, 11, 0},
};
// clang-format on

template <std::size_t N>
int lookup(const Row (&rows)[N], int roll) {
  for (const Row& r : rows)
    if (roll >= r.first && roll <= r.last) return r.value;
  return 0;
}

// The three formulas in which escorts of a boss differ from ordinary enemies.
struct Formulas {
  int hp_per_level;   // e_max_hp = this * L + 5 + Random(L)
  int mp_range;       // e_max_mp = 8 + Random(this)
  bool boss_spirits;  // e_spirits = 3L + Random(10) instead of 2L + L/2 + Random(8)
};
constexpr Formulas ordinary{5, 8, false};
constexpr Formulas escort{4, 13, true};

void clear_highlight(ui::Game& g) {
  g.form.mark.move_to(-100, -100);
  g.form.mark2.move_to(-100, -100);
  for (ui::Component* l : g.form.enemy_labels()) l->set_transparent(true);
}

void generate(ui::Game& g, int slot, const Formulas& f) {
  game::tenemy& e = g.units[slot];
  // Example: hero level 10, tier 2 and a roll of 5 give 10 + 0 + 1 = 11. An ordinary enemy then
  // has 60..70 hit points and 27..34 spirits, an escort 49..59 and 33..42.
  int level = g.my.lv + level_shift(g.random(12));
  level += g.area.area_tier - 1;
  // The sum can fall below 1: hero level 1, tier 1 and a roll of 10 give -2. The floor also keeps
  // the range of the hit point draw positive.
  if (level < 1) level = 1;
  const int hero = g.my.lv;
  e.e_name = make_random_name(g);
  e.e_max_hp = f.hp_per_level * level + 5 + g.random(level);
  e.e_hp = e.e_max_hp;
  e.e_max_mp = 8 + g.random(f.mp_range);
  e.e_mp = e.e_max_mp;
  e.e_job = g.random(hero / 2 + g.area.area_tier);
  e.e_attr = g.random(5);
  if (f.boss_spirits)
    e.e_spirits = 3 * level + g.random(10);
  else
    e.e_spirits = 2 * level + level / 2 + g.random(8);
  e.e_spirit_name = spirit_name_for(g, e.e_spirits);
  e.e_lv = level;
}

void appear(ui::Game& g, int slot, std::string& announcement) {
  zoom_into_slot(g, slot, holder(g, slot));
  g.units[slot].e_ailment = game::ailment::none;
  ui::refresh_status(g);
  announcement += g.units[slot].e_name + "が現れた\r";
}

}  // namespace

int encounter_size(int roll) { return lookup(encounter_rows, roll); }
int level_shift(int roll) { return lookup(level_rows, roll); }

std::string make_random_name(ui::Game& g) {
  std::string name = g.tables.name_table[g.random(game::name_count)];
  if (g.random(100) == 1) {
    name.clear();
    for (int i = 0; i < 4; ++i) {
      const int s = g.random(92);
      name.append(syllables + 2 * s, 2);
    }
  }
  return name;
}

int pick_random_enemy(ui::Game& g) {
  for (int i = 0; i < 150; ++i) {
    const int k = 1 + g.random(4);
    if (g.units[k].e_hp >= 1) return k;
  }
  // Reached when all 150 draws missed, which is unlikely but possible while a unit still lives, so
  // 0 does not prove that the slots are empty.
  return 0;
}

const std::string& spirit_name_for(const ui::Game& g, int spirits) {
  const int line = std::clamp(spirits / 10, 0, game::aiko_count - 1);
  return g.tables.aiko_table[line];
}

void load_portrait(ui::Game& g, int slot, const std::string& boss_file) {
  ui::Component& h = holder(g, slot);
  const int job = g.units[slot].e_job;
  std::string file;
  if (job < 26) file = boss_file.empty() ? "unit" + text::dec(job) + ".bmp" : boss_file;
  if (!file.empty() && ui::load_picture(g, h, file)) return;
  ui::load_picture(g, h, "unit19.bmp");  // on failure the holder keeps its picture
}

void empty_slots(ui::Game& g) {
  for (int s = 1; s <= 4; ++s) {
    g.units[s].e_hp = 0;
    g.units[s].e_name.clear();
    g.units[s].e_ailment = game::ailment::gone;
  }
}

void start_battle(ui::Game& g) {
  clear_highlight(g);
  g.form.mark.set_caption("▼");
  empty_slots(g);
  const int cap = std::min(g.area.area_no, 4);
  // Example: in area 2 a roll of 8 asks for 4 enemies and the cap leaves 2; an area number below 1
  // still gets 1.
  const int n = std::max(std::min(encounter_size(g.random(9)), cap), 1);
  std::string announcement;
  for (int k = 1; k <= n; ++k) {
    generate(g, k, ordinary);
    load_portrait(g, k);
    appear(g, k, announcement);
  }
  ui::show_message(g, announcement);
  g.acting_slot = 0;
  if (g.one_in(10)) {
    ui::show_message(g, "敵の先制攻撃");
    next_enemy_action(g);
  } else {
    hero_turn(g);
  }
}

void start_boss_battle(ui::Game& g) {
  clear_highlight(g);
  empty_slots(g);
  // No draw here: area 1 gives the boss and one escort, area 3 two escorts, area 4 and up three.
  const int n = std::max(std::min(g.area.area_no, 4), 2);
  std::string announcement;
  for (int k = 1; k <= n; ++k) {
    generate(g, k, escort);
    std::string boss_file;
    // The boss goes through generate too; the values set there are then overwritten from the area,
    // before load_portrait reads the job and appear the name.
    if (k == 1) {
      const game::td& a = g.area;
      game::tenemy& e = g.units[1];
      e.e_name = a.boss_name;
      e.e_spirit_name = a.boss_spirit_name;
      e.e_lv = a.boss_lv;
      e.e_max_hp = e.e_hp = a.boss_hp;
      e.e_max_mp = e.e_mp = a.boss_mp;
      e.e_attr = a.boss_attr;
      e.e_job = a.boss_job;
      e.e_spirits = a.boss_spirits;
      boss_file = "boss" + text::dec(a.area_no) + ".bmp";
    }
    load_portrait(g, k, boss_file);
    appear(g, k, announcement);
  }
  g.acting_slot = 0;
  ui::show_message(g, announcement);
  g.host.sleep(300);
  ui::show_message(g, "「" + g.area.boss_line + "」");
  g.host.sleep(400);
  if (g.one_in(10)) {
    ui::show_message(g, "敵の先制攻撃");
    g.acting_slot = 0;
    next_enemy_action(g);
  } else {
    hero_turn(g);
  }
}

}  // namespace battle
