/*
 * Works out the damage of the attack skills, mostly as a multiplier from the hero's spirits or
 * level, times u.L, plus a small constant, all in whole numbers. Some skills pass the multiplier
 * through respond for the target's attribute, others go through flick for a critical hit. The blow
 * lands on the enemy in g.sel_target, which star_sword moves along the living slots itself.
 */
#include "battle/effects.h"
#include "battle/ops.h"
#include "battle/shake.h"
#include "battle/skill_effects.h"
#include "text/cp932.h"
#include "ui/message.h"
#include "ui/status.h"

namespace battle {

using text::dec;

namespace {

// A critical hit comes one time in max(2, 10 - luck / 10).
bool critical(ui::Game& g) {
  // Luck 35 gives one chance in 7; from luck 80 on it stays at one in 2.
  int n = 10 - g.my.luck / 10;
  if (n < 2) n = 2;
  return g.random(n) == 0;
}

// The target's attribute answers the blow: a weak one triples the multiplier, a resisting one
// divides it by three.
enum class Response { none, weak, resists };
int respond(ui::Game& g, int m, Response r) {
  if (r == Response::weak) {
    sweep_white_up(g);
    ui::show_message(g, "効果増大");
    return m * 3;
  }
  if (r == Response::resists) {
    sweep_white_down(g);
    ui::show_message(g, "あまり効かない");
    // Whole division turns a multiplier of 1 or 2 into 0, leaving only the constant the skill adds
    // afterwards.
    return m / 3;
  }
  return m;
}
int target_attr(ui::Game& g) { return g.units[g.sel_target].e_attr; }

}  // namespace

bool flick(ui::Game& g, int amount, const char* critical_message) {
  if (critical(g)) {
    ui::show_message(g, critical_message);
    amount *= 3;
  }
  damage_enemy(g, amount);
  return true;
}

void hurt_plain(ui::Game& g, int slot, int amount) {
  flash_unit(g, slot);
  g.units[slot].e_hp -= amount;
  ui::refresh_status(g);
  ui::show_message(g, dec(amount) + "ダメージ与えた");
}

bool decopin(ui::Game& g, const SkillUse& u) {
  return flick(g, (g.my.spirits / 20 + 1) * u.L + 3, "でこぴんｸﾘﾃｨｶﾙ！");
}

bool kenjutsu(ui::Game& g, const SkillUse& u) {
  return flick(g, (g.my.spirits / 10 + 1) * u.L + 5, "剣ｸﾘﾃｨｶﾙ！");
}

bool yumiya(ui::Game& g, const SkillUse& u) {
  const int a = target_attr(g);
  int m = g.my.spirits / 20 + 1;
  // Attribute 3 resists and 4 is weak here; kemono has the two the other way round.
  m = respond(g, m, a == 3 ? Response::resists : a == 4 ? Response::weak : Response::none);
  damage_enemy(g, m * u.L + 1);
  return true;
}

bool kikai(ui::Game& g, const SkillUse& u) {
  // Below level 3 this is 0 and only the fixed 5 remains.
  int m = g.my.lv / 3;
  m = respond(g, m, target_attr(g) == 0 ? Response::resists : Response::none);
  hurt_plain(g, g.sel_target, m * u.L + 5);
  return true;
}

bool ankoku(ui::Game& g, const SkillUse& u) {
  int m = g.my.spirits / 5 + 1;
  m = respond(g, m, target_attr(g) == 4 ? Response::weak : Response::none);
  const int a = m * u.L + 5;
  damage_enemy(g, a);
  // The price follows the final damage, so a weak target makes it dearer: 105 dealt costs 22.
  const int b = a / 5 + 1;
  g.my.hp -= b;
  shake_window(g);
  ui::refresh_status(g);
  ui::show_message(g, "暗黒の契約\r････" + dec(b) + "のダメージを受けた");
  return true;
}

bool kemono(ui::Game& g, const SkillUse& u) {
  const int a = target_attr(g);
  int m = g.my.spirits / 15 + 1;
  m = respond(g, m, a == 3 ? Response::weak : a == 4 ? Response::resists : Response::none);
  damage_enemy(g, m * u.L + 1);
  if (g.one_in(3)) {
    g.my.hero_state = game::ailment::berserk;
    ui::show_message(g, g.my.hero_name + "は凶暴化した");
    ui::refresh_status(g);
  }
  return true;
}

bool star_sword(ui::Game& g, const SkillUse& u) {
  const int a = (g.my.spirits / 23 + 1) * u.L + 3;
  for (int s = 1; s <= 4; ++s) {
    if (g.units[s].e_hp < 1) continue;
    g.sel_target = s;
    // Attribute 1 takes half, rounded down: 15 becomes 7.
    damage_enemy(g, g.units[s].e_attr == 1 ? a / 2 : a);
  }
  return true;
}

bool binta(ui::Game& g, const SkillUse& u) {
  const int m = g.my.spirits / 50 + 1;
  ui::show_message(g, "電光石火ホトバシル");
  // The wait is changed only for this run of hits, so any new way out of the loop must still
  // restore it.
  const int saved = g.my.msg_wait;
  g.my.msg_wait = 300;
  // Gives 2 to u.L + 1 attempts. Each costs one spirit, even a miss, but m was fixed beforehand,
  // so later hits are not weakened.
  const int hits = g.random(u.L) + 2;
  for (int i = 0; i < hits; ++i) {
    g.my.spirits -= 1;
    int a = g.random(8);
    a += m * u.L;
    if (g.one_in(10))
      ui::show_message(g, "ミスした");
    else
      damage_enemy(g, a);
  }
  g.my.msg_wait = saved;
  return true;
}

}  // namespace battle
