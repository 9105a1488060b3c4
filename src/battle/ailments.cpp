/*
 * Runs one tick of the ailment an enemy or the hero has and reports whether the turn can go on.
 * tick_enemy and tick_hero use the ailment number as an index into a table of functions, so the
 * codes and the table order must agree. Each function changes the unit in the shared game state
 * and shows a message. Most ailments end when a draw gives 0, which sets the field back to none;
 * poison and regeneration have no such draw here and stay until something else clears them.
 */
#include "battle/ailments.h"

#include "battle/effects.h"
#include "battle/shake.h"
#include "battle/turn.h"
#include "battle/units.h"
#include "text/cp932.h"
#include "ui/message.h"
#include "ui/status.h"

namespace battle {

using text::dec;
namespace ail = game::ailment;

namespace {

// --- the enemy's ticks ------------------------------------------------------------------------

bool enemy_sleep(ui::Game& g, int slot) {
  game::tenemy& e = g.units[slot];
  // Draws 1 and 2 keep it asleep. On 0 it wakes and still acts in the same turn.
  if (g.random(3) != 0) {
    ui::show_message(g, e.e_name + "は眠っている････");
    return false;
  }
  ui::show_message(g, e.e_name + "は目を覚ました！");
  e.e_ailment = ail::none;
  return true;
}

bool enemy_poison(ui::Game& g, int slot) {
  game::tenemy& e = g.units[slot];
  int d = g.random(4);
  // The share is taken from the current hit points, so poison weakens as it works: at 50 it takes
  // 4 plus 0 to 3.
  d += e.e_hp / 11;
  flash_unit(g, slot);
  e.e_hp -= d;
  // Poison never kills: the unit is left with 1, and the message then gives 0 as the damage.
  if (e.e_hp <= 0) {
    e.e_hp = 1;
    d = 0;
  }
  ui::show_message(g, e.e_name + "は毒に苦しんでいる････\r＞" + dec(d) + "のダメージ");
  return true;
}

bool enemy_stone(ui::Game& g, int slot) {
  game::tenemy& e = g.units[slot];
  if (g.random(6) != 0) {
    ui::show_message(g, e.e_name + "は石化して動けない････");
    return false;
  }
  ui::show_message(g, e.e_name + "は石化から復活した");
  e.e_ailment = ail::none;
  return true;
}

bool enemy_regen(ui::Game& g, int slot) {
  game::tenemy& e = g.units[slot];
  int h = g.random(4);
  // An enemy heals by its current hit points, 45 giving 5 plus 0 to 3, while the hero's tick goes
  // by the maximum.
  h += e.e_hp / 9;
  g.sel_target = slot;
  sweep_blue(g);
  e.e_hp += h;
  // A heal that reaches or passes the maximum is cut to it and reported as 0.
  if (e.e_hp >= e.e_max_hp) {
    e.e_hp = e.e_max_hp;
    h = 0;
  }
  ui::show_message(g, e.e_name + "は癒された････\r＞" + dec(h) + "の回復");
  return true;
}

bool enemy_berserk(ui::Game& g, int slot) {
  game::tenemy& e = g.units[slot];
  const int gain = g.random(4) + 1;
  // The gain of 1 to 4 comes before the draw, so the tick that calms the enemy raises its spirits
  // too, and nothing here takes the gain back.
  e.e_spirits += gain;
  if (g.random(4) != 0) {
    sweep_red_actor(g);
    ui::show_message(g, e.e_name + "は凶暴化している････\r＞" + e.e_name + "の精霊が" + dec(gain) + "上昇");
  } else {
    ui::show_message(g, e.e_name + "は冷静に戻った");
    e.e_ailment = ail::none;
  }
  return true;
}

// --- the hero's ticks -------------------------------------------------------------------------

HeroTick hero_sleep(ui::Game& g) {
  if (g.random(3) != 0) {
    ui::show_message(g, g.my.hero_name + "は眠っている････");
    return HeroTick::lost_turn;
  }
  ui::show_message(g, g.my.hero_name + "は目を覚ました！");
  g.my.hero_state = ail::none;
  return HeroTick::goes_on;
}

HeroTick hero_poison(ui::Game& g) {
  auto& my = g.my;
  int d = g.random(4);
  d += my.hp / 11;
  my.hp -= d;
  shake_window(g);
  if (my.hp <= 0) {
    my.hp = 1;
    d = 0;
  }
  ui::show_message(g, my.hero_name + "は毒に苦しんでいる････\r＞" + dec(d) + "のダメージ");
  return HeroTick::goes_on;
}

HeroTick hero_stone(ui::Game& g) {
  // One draw in four frees the hero, against one in six for an enemy.
  if (g.random(4) != 0) {
    ui::show_message(g, g.my.hero_name + "は石化して動けない････");
    return HeroTick::lost_turn;
  }
  ui::show_message(g, g.my.hero_name + "は石化から復活した");
  g.my.hero_state = ail::none;
  return HeroTick::goes_on;
}

HeroTick hero_regen(ui::Game& g) {
  auto& my = g.my;
  int h = g.random(4);
  // Taken from the maximum, so the heal is as strong at low hit points: a maximum of 90 gives 10
  // plus 0 to 3.
  h += my.max_hp / 9;
  my.hp += h;
  if (my.hp >= my.max_hp) {
    my.hp = my.max_hp;
    h = 0;
  }
  sweep_blue(g);
  ui::show_message(g, my.hero_name + "は癒された････\r＞" + dec(h) + "の回復");
  return HeroTick::goes_on;
}

HeroTick hero_berserk(ui::Game& g) {
  auto& my = g.my;
  const int gain = g.random(4) + 1;
  my.spirits += gain;
  if (g.random(4) != 0) {
    sweep_red_up(g);
    ui::show_message(
        g, my.hero_name + "は凶暴化している････\r＞" + my.hero_name + "の精霊が" + dec(gain) + "上昇");
  } else {
    ui::show_message(g, my.hero_name + "は冷静に戻った");
    my.hero_state = ail::none;
  }
  return HeroTick::goes_on;
}

// Serves both seals. The flag and its negation are the two prompt arguments, so exactly one family
// is held back. When the seal breaks, no prompt is shown here and goes_on leaves that to the turn.
HeroTick sealed(ui::Game& g, bool attack_sealed) {
  if (g.random(5) != 0) {
    show_prompt(g, !attack_sealed, attack_sealed);
    return HeroTick::prompt_shown;
  }
  ui::show_message(
      g, g.my.hero_name + (attack_sealed ? "は攻撃技が使えるようになった" : "は魔法が使えるようになった"));
  g.my.hero_state = ail::none;
  return HeroTick::goes_on;
}
HeroTick hero_attack_sealed(ui::Game& g) { return sealed(g, true); }
HeroTick hero_magic_sealed(ui::Game& g) { return sealed(g, false); }

void confused_idle(ui::Game& g) { ui::show_message(g, "何もしなかった"); }

void confused_self_hit(ui::Game& g) {
  // With 100 spirits the hero loses 5, whereas confused_blow deals the full 100 to an enemy.
  const int d = g.my.spirits / 20;
  ui::show_message(g, "自分を攻撃した\r\r" + dec(d) + "ダメージ受けた");
  shake_window(g);
  g.my.hp -= d;
  ui::refresh_status(g);
}

void confused_blow(ui::Game& g) {
  const int t = pick_random_enemy(g);
  g.sel_target = t;
  const int d = g.my.spirits;
  ui::show_message(g, g.units[t].e_name + "を攻撃した\r\r" + dec(d) + "ダメージ与えた");
  flash_unit(g, t);
  g.units[t].e_hp -= d;
  ui::refresh_status(g);
}

HeroTick hero_confusion(ui::Game& g) {
  if (g.random(3) != 0) {
    ui::show_message(g, g.my.hero_name + "は混乱している････");
    static void (*const acts[3])(ui::Game&) = {confused_idle, confused_self_hit, confused_blow};
    // A second draw, separate from the one that keeps the confusion, picks the act. The turn is
    // lost whichever it is.
    acts[g.random(3)](g);
    return HeroTick::lost_turn;
  }
  ui::show_message(g, g.my.hero_name + "は正気を取り戻した！");
  g.my.hero_state = ail::none;
  return HeroTick::goes_on;
}

}  // namespace

bool tick_enemy(ui::Game& g, int slot) {
  static bool (*const ticks[6])(ui::Game&, int) = {nullptr,     enemy_sleep, enemy_poison,
                                                   enemy_stone, enemy_regen, enemy_berserk};
  const int a = g.units[slot].e_ailment;
  // Entry 0 is null and must never be called. These bounds are written out by hand, so a new
  // ailment needs both a table entry and a higher limit, here and in tick_hero.
  if (a < 1 || a > 5) return true;
  return ticks[a](g, slot);
}

HeroTick tick_hero(ui::Game& g) {
  static HeroTick (*const ticks[9])(ui::Game&) = {
      nullptr,      hero_sleep,         hero_poison,       hero_stone,    hero_regen,
      hero_berserk, hero_attack_sealed, hero_magic_sealed, hero_confusion};
  const int s = g.my.hero_state;
  if (s < 1 || s > 8) return HeroTick::goes_on;
  return ticks[s](g);
}

}  // namespace battle
