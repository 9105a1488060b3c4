/*
 * Carries out the hero's magic skills, with the summons and dances that two of them draw at
 * random. A skill works out its amount from the level in u.L and the hero's own figures, plays a
 * picture effect, changes hit points or states, and reports in messages. sel_target links the
 * steps: picture effects and target() read it, so it is set before them where a skill or dance
 * chooses the enemy itself. A skill returns false where it has itself called next_enemy_action,
 * and true otherwise.
 */
#include <string>
#include <utility>

#include "battle/effects.h"
#include "battle/ops.h"
#include "battle/shake.h"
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
// Looks sel_target up on each call, so a new sel_target takes effect at the next call.
game::tenemy& target(ui::Game& g) { return g.units[g.sel_target]; }

// Keeps the player's message pause aside while a skill types at its own pace.
struct MessagePace {
  MessagePace(ui::Game& g, int ms) : g(g), saved(g.my.msg_wait) { g.my.msg_wait = ms; }
  ~MessagePace() { g.my.msg_wait = saved; }
  ui::Game& g;
  int saved;
};

// --- the summons of 猫召喚 ------------------------------------------------------------------

void stone_cage(ui::Game& g) {
  target(g).e_ailment = game::ailment::stone;
  ui::refresh_status(g);
  ui::show_message(g, target(g).e_name + "は石化した");
}
void poison_bath(ui::Game& g) {
  target(g).e_ailment = game::ailment::poison;
  ui::refresh_status(g);
  ui::show_message(g, target(g).e_name + "は毒を浴びた");
}
void blessing(ui::Game& g) {
  g.my.hero_state = game::ailment::regen;
  ui::refresh_status(g);
  ui::show_message(g, hero(g) + "は癒し状態になった");
}
void jil_sword(ui::Game& g) {
  ui::show_message(g, "ジルの攻撃");
  const int a = g.my.lv * 20;
  flash_unit(g, g.sel_target);
  target(g).e_hp -= a;
  ui::refresh_status(g);
  ui::show_message(g, target(g).e_name + "に" + dec(a) + "ダメージ与えた");
}
void peace(ui::Game& g) {
  // One amount for both sides: at level 7 the enemy and the hero each gain 140.
  const int a = g.my.lv * 20;
  target(g).e_hp += a;
  g.my.hp += a;
  ui::refresh_status(g);
  ui::show_message(g, target(g).e_name + "は" + dec(a) + "回復した\r" + hero(g) + "は" + dec(a) + "回復した");
}
void stardust(ui::Game& g) {
  ui::show_message(g, "スターダンスの攻撃");
  flash_unit(g, g.sel_target);
  target(g).e_hp = 1;
  ui::refresh_status(g);
  ui::show_message(g, target(g).e_name + "のHpが1になった。");
  g.my.hp /= 2;
  ui::refresh_status(g);
  ui::show_message(g, hero(g) + "のHpが1/2になった。");
}
void victory_cat(ui::Game& g) {
  ui::show_message(g, "ビクトリーの攻撃");
  flash_unit(g, g.sel_target);
  if (g.one_in(4)) {
    target(g).e_hp = 0;
    ui::refresh_status(g);
    ui::show_message(g, "9999ダメージ与えた");
  } else {
    ui::show_message(g, "0ダメージ与えた");
  }
}
void sylvia(ui::Game& g) {
  g.my.spirits += 20;
  ui::refresh_status(g);
  ui::show_message(g, hero(g) + "の精霊が20上昇した");
}
void nobody(ui::Game& g) { ui::show_message(g, "誰も召喚されなかった"); }

// Rolls first..last lead to this row. name and entrance go together: with a null name, summon
// shows neither and runs the effect alone.
struct Summon {
  int first, last;
  const char* name;  // risen over the picture; none for nobody
  const char* entrance;
  void (*effect)(ui::Game&);
};
// clang-format off
const Summon summons[] = {
    {0, 0, "ｶﾞﾆｭﾒｰﾄ", "ｶﾞﾆｭﾒｰﾄが現れた。\r「････牢ジカケを味わうがいい」", stone_cage},
    {1, 1, "アリラン", "アリランが現れた。\r「････オレ、手助けスル」", poison_bath},
    {2, 2, "ミルテ", "ミルテが現れた。\r「････あなたに癒しあれ」", blessing},
    {3, 3, "ジル", "ジルが現れた。\r「････俺の剣、うけてみよ」", jil_sword},
    {4, 4, "ｼｭｰﾃｨﾝｸﾞ･ﾌﾗﾜｰ", "ｼｭｰﾃｨﾝｸﾞ･ﾌﾗﾜｰが現れた。\r「････ボクは争いを好まない」", peace},
    {5, 5, "スターダスト", "スターダストが現れた。\r「････冒険という名の闇へ」", stardust},
    {6, 6, "ビクトリー", "ビクトリーが現れた。\r「････にゃーーーん」", victory_cat},
    {7, 7, "シルヴィア", "シルヴィアが現れた。\r「････力がほしいの？」", sylvia},
    {8, 8, "アリラン", "アリランが現れた。\r「････オレ、手助けスル」", poison_bath},
    {9, 11, nullptr, nullptr, nobody},
};
// clang-format on

// --- the dances of ダンス -------------------------------------------------------------------

void d_experience(ui::Game& g, int) {
  g.my.exp += 30;
  ui::refresh_status(g);
  ui::show_message(g, hero(g) + "の経験値が30上昇した");
}
void d_nothing(ui::Game& g, int) { ui::show_message(g, "なにも起こらなかった････"); }
void d_spirits_side(ui::Game& g, int) {
  g.sel_target = pick_random_enemy(g);
  game::tenemy& e = target(g);
  ui::show_message(g, "精霊達が" + e.e_name + "に味方した");
  e.e_spirits += 100;
  e.e_spirit_name = "精霊神";
  ui::refresh_status(g);
  ui::show_message(g, e.e_name + "の精霊が100増えた");
}
void d_earthquake(ui::Game& g, int) {
  shake_window(g);
  shake_window(g);
  ui::show_message(g, "大地震が起きた！");
  // The division drops the fraction, so an enemy with 9 hit points or fewer falls to 0.
  for (int s = 1; s <= 4; ++s)
    if (alive(g.units[s])) g.units[s].e_hp /= 10;
  g.my.hp = g.my.max_hp / 2;
  ui::refresh_status(g);
  ui::show_message(g, hero(g) + "と敵達は傷を負った");
}
void d_swap(ui::Game& g, int) {
  std::swap(g.my.attr_sun, g.my.attr_water);
  std::swap(g.my.attr_magic, g.my.attr_angel);
  ui::show_message(g, "地球と太陽の位置が逆転する");
  ui::refresh_status(g);
  ui::show_message(g, hero(g) + "の属性<太陽>と<水>、<魔>と<天使>がそれぞれ入れ替わった");
}
void raise_stat(ui::Game& g, std::int32_t& stat, const char* name) {
  stat += 1;
  ui::refresh_status(g);
  ui::show_message(g, hero(g) + "の【" + name + "】が1上昇した");
  g.my.mp = 0;
  ui::refresh_status(g);
  ui::show_message(g, "Mpが０になってしまった");
}
void d_attack(ui::Game& g, int) { raise_stat(g, g.my.atk, "攻撃力"); }
void d_defence(ui::Game& g, int) { raise_stat(g, g.my.def, "防御力"); }
void d_memory(ui::Game& g, int) {
  ui::show_message(g, hero(g) + "に眠る過去の記憶が呼び覚まされた");
  ui::show_message(g, "【過去】が1上昇した");
  ui::show_message(g, "【裏切り】が1上昇した");
}
void d_lightning(ui::Game& g, int) {
  g.sel_target = pick_random_enemy(g);
  flash_unit(g, g.sel_target);
  flash_unit(g, g.sel_target);
  ui::show_message(g, "イナヅマが落ちた");
  target(g).e_hp = 1;
  ui::refresh_status(g);
  ui::show_message(g, target(g).e_name + "のHpを1にした");
}
void d_mp(ui::Game& g, int) {
  g.my.mp += 30;
  ui::refresh_status(g);
  ui::show_message(g, hero(g) + "のMpが30回復した");
}
void d_release(ui::Game& g, int) {
  ui::show_message(g, hero(g) + "の魔力が解放する！");
  shake_window(g);
  for (int s = 1; s <= 4; ++s) {
    if (!alive(g.units[s])) continue;
    // Mp stays unchanged until the loop ends, so each standing enemy takes the full amount: 12 Mp
    // deal 120 to each. Clearing Mp inside the loop would spare the later ones.
    const int d = g.my.mp * 10;
    g.units[s].e_hp -= d;
    ui::refresh_status(g);
    ui::show_message(g, g.units[s].e_name + "に" + dec(d) + "ダメージ与えた");
  }
  g.my.mp = 0;
  ui::refresh_status(g);
  ui::show_message(g, "Mpが0になった");
}
void d_demon(ui::Game& g, int level) {
  ui::show_message(g, "魔人が現れた・・・・");
  shake_window(g);
  for (int s = 1; s <= 4; ++s)
    if (alive(g.units[s])) g.units[s].e_hp -= level * 10;
  ui::refresh_status(g);
  ui::show_message(g, "敵全員に" + dec(level * 10) + "ダメージ与えた");
}
void d_goddess(ui::Game& g, int level) {
  ui::show_message(g, "女神が現れた・・・・");
  g.sel_target = 0;
  pulse_green(g);
  for (int s = 1; s <= 4; ++s) {
    if (!alive(g.units[s])) continue;
    g.units[s].e_hp -= level * 5;
    // The hero gains once for each standing enemy: at level 4 three enemies lose 20 each and the
    // hero gains 60, even when an enemy had fewer than 20 left.
    g.my.hp += level * 5;
  }
  ui::refresh_status(g);
  ui::show_message(g, "敵全員からHpを" + dec(level * 5) + "ずつ吸い取った");
}
void d_clown(ui::Game& g, int) {
  ui::show_message(g, "道化師が現れた・・・・");
  for (int s = 1; s <= 4; ++s) {
    game::tenemy& e = g.units[s];
    if (e.e_hp > 0 || e.e_name.empty()) continue;
    e.e_hp += e.e_hp / 5 + 1;
    e.e_ailment = game::ailment::none;
    zoom_into_slot(g, s, holder(g, s));
    ui::refresh_status(g);
    ui::show_message(g, e.e_name + "が生き返った");
  }
}
void d_money(ui::Game& g, int) {
  ui::show_message(g, "？？？？？？？？？？？？？？？？？？？？？？");
  ui::show_message(g, "「あなたにLv×100のお金を上げましょう」");
  g.host.sleep(300);
  g.my.money += g.my.lv * 100;
  ui::refresh_status(g);
}

// clang-format off
void (*const dances[15])(ui::Game&, int level) = {
    d_experience, d_nothing, d_spirits_side, d_earthquake, d_swap, d_attack, d_defence, d_memory,
    d_lightning, d_mp, d_release, d_demon, d_goddess, d_clown, d_money,
};
// clang-format on

int summon_row(int roll) {
  for (int i = 0; i < static_cast<int>(std::size(summons)); ++i)
    if (roll >= summons[i].first && roll <= summons[i].last) return i;
  // A roll outside the rows lands on the last one, where nobody comes.
  return static_cast<int>(std::size(summons)) - 1;
}

}  // namespace

void summon(ui::Game& g, int roll) {
  const Summon& s = summons[summon_row(roll)];
  if (s.name) {
    rise_caption(g, s.name);
    ui::show_message(g, s.entrance);
  }
  s.effect(g);
}

void dance_outcome(ui::Game& g, int roll, int level) {
  if (roll >= 0 && roll < 15) dances[roll](g, level);
}

bool majutsu(ui::Game& g, const SkillUse& u) {
  auto& my = g.my;
  // With max_hp 200, 50 spirits and L 3 this is 20 + (2 + 1) * 3 = 29; the new total may pass
  // max_hp, as nothing here caps it.
  const int a = my.max_hp / 10 + (my.spirits / 20 + 1) * u.L;
  my.hp += a;
  sweep_blue(g);
  ui::refresh_status(g);
  ui::show_message(g, hero(g) + "は" + dec(a) + "回復した");
  if (my.hero_state != 0) ui::show_message(g, "ステータス状態が戻った");
  my.hero_state = 0;
  return true;
}

bool senseijutsu(ui::Game& g, const SkillUse& u) {
  MessagePace pace(g, 200);
  // L 6 gives random(3) + 1, so 1 to 3 stars.
  const int stars = g.random(u.L / 2) + 1;
  // The unit last addressed is looked at once, before the first star: a sun shuts the sky.
  if (target(g).e_attr == 1) return true;
  for (int i = 0; i < stars; ++i) {
    int a = g.random(5);
    // The division comes first: 50 spirits at L 6 give 3 * 6 = 18, and with the roll 18 to 22,
    // while fewer than 15 spirits leave the roll alone.
    a += (g.my.spirits / 15) * u.L;
    rise_caption(g, "☆");
    // Drawn anew for each star, so the stars need not share one enemy; it has to come before
    // flash_unit and target(), which use it.
    g.sel_target = pick_random_enemy(g);
    flash_unit(g, g.sel_target);
    target(g).e_hp -= a;
    ui::refresh_status(g);
    ui::show_message(g, "星が昇る\r" + target(g).e_name + "に" + dec(a) + "ダメージ");
  }
  return true;
}

bool ryugengo(ui::Game& g, const SkillUse&) {
  // Strikes for what the hero has lost: 50 left of 200 makes 150, and full health makes 0.
  hurt_plain(g, g.sel_target, g.my.max_hp - g.my.hp);
  return true;
}

bool neko_shokan(ui::Game& g, const SkillUse& u) {
  pulse_green(g);
  // L 2 with 90 spirits gives 2 * (3 + 6) = 18, the same amount whether it hits, heals or comes
  // back.
  const int a = u.L * (g.my.spirits / 30 + 6);
  game::tenemy& e = target(g);
  if (e.e_attr == 3) {
    ui::show_message(g, e.e_name + "は魔法を吸収した");
    e.e_hp += a;
    ui::refresh_status(g);
    ui::show_message(g, e.e_name + "は" + dec(a) + "回復した");
    // The turn is passed on here and false returned; the plain hit below returns true without this
    // call.
    next_enemy_action(g);
    return false;
  }
  if (e.e_attr == 4) {
    ui::show_message(g, e.e_name + "は魔法を反射した");
    shake_window(g);
    g.my.hp -= a;
    ui::refresh_status(g);
    ui::show_message(g, hero(g) + "は" + dec(a) + "ダメージ受けた");
    next_enemy_action(g);
    return false;
  }
  hurt_plain(g, g.sel_target, a);
  // 0..11 matches the rows of summons; 9, 10 and 11 bring nobody, three chances in twelve.
  summon(g, g.random(12));
  return true;
}

bool jujutsu(ui::Game& g, const SkillUse& u) {
  // max_hp 150, 40 spirits and L 2 give 10 + 3 * 2 = 16; the hero gains it in full even if the
  // enemy had less.
  const int a = g.my.max_hp / 15 + (g.my.spirits / 20 + 1) * u.L;
  pulse_red(g);
  target(g).e_hp -= a;
  g.my.hp += a;
  ui::refresh_status(g);
  ui::show_message(g, dec(a) + "のダメージを吸い取った");
  return true;
}

bool m_hou(ui::Game& g, const SkillUse& u) {
  ui::show_message(g, "成功確率" + dec(shown_chance(u.L)) + "％\r↓\r↓\r↓");
  for (int s = 1; s <= 4; ++s) {
    game::tenemy& e = g.units[s];
    if (!alive(e)) continue;
    g.sel_target = s;
    // Rolled apart for each standing enemy: at L 8 the chance is 1 in 4. An enemy with 1 hit point
    // is halved to 0.
    if (g.random(12 - u.L) == 0) {
      flash_unit(g, s);
      e.e_hp /= 2;
      ui::refresh_status(g);
      ui::show_message(g, "↓\r↓\r" + e.e_name + "のHpを1/2にした！");
    } else {
      ui::show_message(g, "↓\r↓\r" + e.e_name + "＞失敗した");
    }
  }
  return true;
}

bool yousei(ui::Game& g, const SkillUse& u) {
  ui::show_message(g, "精霊【" + g.my.spirit_name + "】達の妖精力が爆発する");
  // The spirits are read once and serve for damage, remainder and message: 30 at L 4 pass 50 to
  // damage_enemy, leave 10 and report a loss of 20.
  const int s = g.my.spirits;
  const int a = u.L * 5 + s;
  for (int k = 1; k <= 4; ++k) {
    if (!alive(g.units[k])) continue;
    // damage_enemy takes no slot, so the enemy goes into sel_target first.
    g.sel_target = k;
    damage_enemy(g, a);
  }
  g.my.spirits = s / 3;
  ui::refresh_status(g);
  ui::show_message(g, hero(g) + "の精霊が" + dec(s - s / 3) + "減少した");
  return true;
}

bool dance(ui::Game& g, const SkillUse& u) {
  pulse_green(g);
  // The level widens the draw: L 1 reaches rolls 0..5, and it takes L 10 to reach 14, the last
  // dance.
  dance_outcome(g, g.random(u.L + 5), u.L);
  return true;
}

}  // namespace battle
