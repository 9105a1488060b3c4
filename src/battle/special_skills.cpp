/*
 * Resolves the special skills: a skill function computes a blow, rolls a random outcome, or does
 * both, showing its messages on the way. Rolls go to the outcome functions, which pick a row or
 * case and change the hero, the items or the enemies. Blows end in damage_enemy, which finds its
 * victim through g.sel_target, so that field has to be set before the strike. Enemies brought to
 * zero hit points stay in their slots here; returning true lets the caller run the defeat pass,
 * while false means the battle has already moved on.
 */
#include "battle/special_skills.h"

#include <algorithm>
#include <iterator>

#include "battle/effects.h"
#include "battle/ops.h"
#include "battle/skill_effects.h"
#include "battle/turn.h"
#include "battle/units.h"
#include "text/cp932.h"
#include "ui/message.h"
#include "ui/status.h"

namespace battle {

using text::dec;

namespace {

bool alive(const game::tenemy& e) { return e.e_hp >= 1; }
const std::string& hero(ui::Game& g) { return g.my.hero_name; }
game::tenemy& target(ui::Game& g) { return g.units[g.sel_target]; }

// Every living enemy in slot order, each addressed in turn, takes the amount the rule gives it.
template <typename Amount>
void strike_all(ui::Game& g, Amount amount) {
  for (int s = 1; s <= 4; ++s) {
    if (!alive(g.units[s])) continue;
    // The selection isn't restored: after the loop it stays on the last enemy struck.
    g.sel_target = s;
    damage_enemy(g, amount(g.units[s]));
  }
}

constexpr const char* failed = "↓\r↓\r↓\r失敗した！";

// --- 盗む ----------------------------------------------------------------------------------

void steal_nothing(ui::Game& g) { ui::show_message(g, failed); }

// The pick gives an index from 0 to 252, below the card items that start at 256, so stealing can't
// yield a card.
void steal_item(ui::Game& g) {
  const int i = pick_unowned_item(g);
  const game::titem& item = g.tables.item_table[i];
  // A catalogue without a nameless-free pick hands back an unnamed index: nothing was found.
  if (g.my.item_count[i] != 0 || item.name.empty()) {
    ui::show_message(g, failed);
    return;
  }
  g.my.item_count[i] = 1;
  ui::show_message(g, "↓\r↓\r↓\r" + hero(g) + "は【" + item.name + "】を見つけた！");
}

void steal_gold(ui::Game& g) {
  const int n = g.random(200);
  ui::show_message(g, "金塊" + dec(n) + "円を盗んだ");
  g.my.money += n;
  ui::refresh_status(g);
}

// --- 泣く ----------------------------------------------------------------------------------

void cry_ignored(ui::Game& g) { ui::show_message(g, "敵は無視した"); }

void cry_spirits(ui::Game& g) {
  ui::show_message(g, target(g).e_name + "「もっと強くなるんだよ」");
  ui::show_message(g, "精霊を5増やしてくれた");
  g.my.spirits += 5;
  ui::refresh_status(g);
}

void cry_heal(ui::Game& g) {
  ui::show_message(g, target(g).e_name + "「イタイのイタイのとんでけー」");
  ui::show_message(g, "傷をなおしてくれた");
  g.my.hp += 15;
  ui::refresh_status(g);
}

void cry_money(ui::Game& g) {
  ui::show_message(g, "敵が同情して100円くれた");
  g.my.money += 100;
  ui::refresh_status(g);
}

void cry_surrender(ui::Game& g) {
  ui::show_message(g, target(g).e_name + "「よしよしもう泣かないで？");
  ui::show_message(g, "敵は降伏した");
  target(g).e_hp = 0;  // the defeat pass collects it, rewards and all
}

void cry_scolded(ui::Game& g) { ui::show_message(g, target(g).e_name + "「泣くなっうるさい！」"); }

void cry_lullaby(ui::Game& g) {
  ui::show_message(g, target(g).e_name + "「なんてうるさい！！耳が！！」");
  for (int s = 1; s <= 4; ++s)
    if (alive(g.units[s])) g.units[s].e_ailment = game::ailment::sleep;
  ui::refresh_status(g);
  ui::show_message(g, "敵全員を眠らせた！");
}

// --- 食べる --------------------------------------------------------------------------------

// One row of the eating table: the hero's words (none for the first row), what is told, and
// what it then does. The table leaves the status to the next refresh.
struct Taste {
  const char* words;
  void (*effect)(game::tmy&);
  const char* told;  // after the hero's name for the first row
};

// clang-format off
const Taste tastes[10] = {
    {nullptr,          [](game::tmy& my) { my.hp = my.max_hp; },         "のＨＰが完全回復した"},
    {"｢まずいっ！｣",   [](game::tmy& my) { my.hp /= 2; },                "HPが半減した"},
    {"｢ガフガフ｣",     [](game::tmy& my) { my.mp = my.max_mp; },         "MPが完全回復した"},
    {"｢いけるっ！｣",   [](game::tmy& my) { my.atk += 1; },               "【攻撃力】が1上がった"},
    {"｢おいしいっ！｣", [](game::tmy& my) { my.def += 1; },               "【防御力】が1上がった"},
    {"｢美味っ！｣",     [](game::tmy& my) { my.mag += 1; },               "【魔力】が1上がった"},
    {"｢げえええっ！｣", [](game::tmy& my) { my.atk -= 1; },               "【攻撃力】が1下がった"},
    {"｢・・・♪｣",     [](game::tmy& my) { my.luck += 1; },              "【運】が1上がった"},
    {"｢んっ？｣",       [](game::tmy& my) { my.spirits *= 2; my.spirit_name = "獣神ｲﾘｭｰｶﾞ"; },
                                                                         "精霊に獣の魂が宿った！"},
    {"｢いい味！｣",     [](game::tmy& my) { my.attr_sun += 1; },          "属性<太陽>が1上がった"},
};
// clang-format on

// --- tables by roll ------------------------------------------------------------------------

struct Row {
  int first, last;
  void (*effect)(ui::Game&);
};

// clang-format off
const Row steal_rows[] = {
    {0, 0, steal_nothing},
    {1, 1, steal_item},
    {2, 2, steal_gold},
};
// The roll runs from 0 to the skill's level, so more rows open up as it rises: surrender needs
// level 6, and putting every enemy to sleep needs level 10. An effect listed under two rolls is
// twice as likely once both are in reach.
const Row cry_rows[] = {
    {0, 1, cry_ignored},
    {2, 2, cry_spirits},   {4, 4, cry_spirits},
    {3, 3, cry_heal},      {8, 8, cry_heal},
    {5, 5, cry_money},     {7, 7, cry_money},
    {6, 6, cry_surrender},
    {9, 9, cry_scolded},
    {10, 10, cry_lullaby},
};
// clang-format on

template <std::size_t N>
void run_row(ui::Game& g, const Row (&rows)[N], int roll) {
  for (const Row& r : rows) {
    if (roll >= r.first && roll <= r.last) {
      r.effect(g);
      return;
    }
  }
}

}  // namespace

// Job 5 maps to item 261; jobs below 0 use 256 and jobs above 26 use 282, which keeps the index
// within the card range.
int card_item(int job) { return 256 + std::clamp(job, 0, 26); }

void steal_outcome(ui::Game& g, int roll) { run_row(g, steal_rows, roll); }
void cry_outcome(ui::Game& g, int roll) { run_row(g, cry_rows, roll); }

void eat_outcome(ui::Game& g, int roll) {
  if (roll < 0 || roll >= static_cast<int>(std::size(tastes))) return;
  const Taste& t = tastes[roll];
  if (t.words) ui::show_message(g, t.words);
  ui::show_message(g, t.words ? std::string(t.told) : hero(g) + t.told);
  t.effect(g.my);
}

void star_outcome(ui::Game& g, int roll, int level) {
  switch (roll) {
    case 0:
      ui::show_message(g, hero(g) + "「一番星みっけ」");
      g.my.stars += 1;
      ui::refresh_status(g);
      ui::show_message(g, "星を1コ手に入れた");
      break;
    case 1:
      ui::show_message(g, hero(g) + "「わあ、星がたくさん」");
      g.my.stars += level;
      ui::refresh_status(g);
      ui::show_message(g, "星を" + dec(level) + "コ手に入れた");
      break;
    case 2:
      ui::show_message(g, hero(g) + "「今日は曇ってて星がミエナイ」");
      break;
    case 3: {
      ui::show_message(g, hero(g) + "「星よ、歌え！」");
      // Integer division raises the power once per 10 spirits: 25 spirits at level 3 give (2 + 1)
      // * 3 + 3 = 12, before the bonuses damage_enemy adds for each enemy.
      const int a = (g.my.spirits / 10 + 1) * level + 3;
      strike_all(g, [a](const game::tenemy&) { return a; });
      break;
    }
    default:
      break;
  }
}

bool decopin2(ui::Game& g, const SkillUse& u) {
  // With 40 spirits at level 3 this is (2 + 1) * 3 * 2 + 1 = 19, or 57 on a critical, before
  // damage_enemy's bonuses.
  return flick(g, (g.my.spirits / 20 + 1) * u.L * 2 + 1, "でこぴん完成ｸﾘﾃｨｶﾙ！");
}

bool tamanegi(ui::Game& g, const SkillUse& u) {
  damage_enemy(g, (g.my.spirits / 20 + 1) * u.L + 5);
  if (g.one_in(3)) {
    ui::show_message(g, "タマネギ登場");
    target(g).e_ailment = game::ailment::sleep;
    ui::refresh_status(g);
    ui::show_message(g, "敵を眠らせた");
  }
  return true;
}

bool sylvia_sword(ui::Game& g, const SkillUse& u) {
  const int a = (g.my.spirits / 15 + 1) * u.L + 3;
  // Enemies of attribute 0 take half, rounded down: 30 spirits at level 4 give 15, or 7 for them.
  // They also draw no attribute bonus in damage_enemy.
  strike_all(g, [a](const game::tenemy& e) { return e.e_attr == 0 ? a / 2 : a; });
  return true;
}

bool steal(ui::Game& g, const SkillUse&) {
  ui::show_message(g, "＞コッソリと\r↓\r↓\r↓");
  steal_outcome(g, g.random(3));
  return true;
}

bool cry(ui::Game& g, const SkillUse& u) {
  ui::show_message(g, hero(g) + "は泣いた");
  ui::show_message(g, "「えーんえーん」");
  if (g.boss_battle) {
    ui::show_message(g, "敵は無視した");
    // This plays out the enemies' actions before it returns, so the false below keeps use_skill
    // from running a defeat pass on top.
    next_enemy_action(g);
    return false;
  }
  // Replaces the player's choice, so the enemy that speaks, and may surrender, is a random one.
  g.sel_target = pick_random_enemy(g);
  cry_outcome(g, g.random(u.L + 1));
  return true;
}

bool card(ui::Game& g, const SkillUse& u) {
  const int p = g.boss_battle ? 0 : shown_chance(u.L);
  ui::show_message(g, "成功確率" + dec(p) + "％\r↓\r↓\r↓");
  // The boss test comes first, so no roll is made against a boss. Otherwise level 1 succeeds one
  // time in 11 and level 10 one time in 2.
  if (g.boss_battle || g.random(12 - u.L) != 0) {
    ui::show_message(g, "↓\r↓\r失敗した！");
    return true;
  }
  const int t = g.sel_target;
  flash_unit(g, t);
  const int c = card_item(g.units[t].e_job);
  // A card already held turns the success into a full heal, and the enemy stays in the fight.
  if (g.my.item_count[c] != 0) {
    ui::show_message(g, "↓\r↓\rこのカードはもう持っている\r↓\r↓\r↓\rHp回復");
    g.my.hp = g.my.max_hp;
    return true;
  }
  g.my.item_count[c] = 1;
  // Zero hit points leave the enemy to the defeat pass; its name stays in the slot, as the message
  // below needs it.
  g.units[t].e_hp = 0;
  ui::refresh_status(g);
  ui::show_message(g, "↓\r↓\r" + g.units[t].e_name + "をカードに変えた！");
  ui::show_message(g, "「" + g.tables.item_table[c].name + "」を入手した!");
  return true;
}

bool eat(ui::Game& g, const SkillUse&) {
  ui::show_message(g, hero(g) + "は" + target(g).e_name + "の体を食べた！");
  // Takes about half of the target's current hit points: 40 gives 40 / 2 - 1 = 19, plus at most
  // the attribute bonus, since damage_enemy's family bonus stops at skill 16.
  damage_enemy(g, target(g).e_hp / 2 - 1);
  eat_outcome(g, g.random(10));
  return true;
}

bool star_gazing(ui::Game& g, const SkillUse& u) {
  ui::show_message(g, hero(g) + "「星が奇麗だな・・・・」");
  star_outcome(g, g.random(4), u.L);
  return true;
}

}  // namespace battle
