/*
 * Runs one enemy's turn and reports whether the hero fell. enemy_action lets the ailment tick
 * first, wears one spirit off and draws a code from the table of the enemy's job; the code indexes
 * actions, whose entry gives title, Mp price, message pause and effect. carry_out shows the title,
 * takes the price and calls the effect. Effects return End::test when the hero's hit points are to
 * be looked at afterwards, or End::pass to go on without that look. sel_target is shared with the
 * picture effects, so an effect that sweeps sets it first.
 */
#include "battle/enemy_actions.h"

#include <vector>

#include "battle/ailments.h"
#include "battle/effects.h"
#include "battle/ops.h"
#include "battle/shake.h"
#include "battle/units.h"
#include "text/cp932.h"
#include "ui/lifecycle.h"
#include "ui/message.h"
#include "ui/status.h"

namespace battle {

using text::dec;

namespace {

// --- the jobs' action tables ------------------------------------------------------------------

struct Row {
  int first, last, action;
};
// The rows cover 0..range - 1 without a gap or an overlap, so a row's width over range is its
// chance: job 4 has {3, 8, 14} in a range of 11, so action 14 comes up 6 times in 11. An edit to a
// row or to the range has to keep this, as a roll that matches no row falls back to action 0.
struct JobTable {
  int range;  // the roll is random(range)
  std::vector<Row> rows;
};

// clang-format off
const JobTable job_tables[26] = {
    /*  0 */ {11, {{0, 8, 0}, {9, 9, 1}, {10, 10, 6}}},
    /*  1 */ {11, {{0, 3, 0}, {4, 8, 23}, {9, 9, 1}, {10, 10, 6}}},
    /*  2 */ {12, {{0, 8, 0}, {9, 9, 1}, {10, 10, 6}, {11, 11, 13}}},
    /*  3 */ {11, {{0, 5, 0}, {6, 7, 15}, {8, 8, 13}, {9, 9, 1}, {10, 10, 6}}},
    /*  4 */ {11, {{0, 2, 0}, {3, 8, 14}, {9, 9, 1}, {10, 10, 6}}},
    /*  5 */ {11, {{0, 3, 0}, {4, 6, 2}, {7, 7, 8}, {8, 8, 0}, {9, 9, 1}, {10, 10, 6}}},
    /*  6 */ {11, {{0, 4, 0}, {5, 8, 7}, {9, 9, 1}, {10, 10, 6}}},
    /*  7 */ {11, {{0, 4, 0}, {5, 7, 25}, {8, 8, 21}, {9, 9, 18}, {10, 10, 6}}},
    /*  8 */ {11, {{0, 2, 0}, {3, 4, 3}, {5, 6, 15}, {7, 8, 13}, {9, 9, 1}, {10, 10, 6}}},
    /*  9 */ {11, {{0, 0, 4}, {1, 8, 0}, {9, 9, 1}, {10, 10, 6}}},
    /* 10 */ {11, {{0, 1, 18}, {2, 2, 9}, {3, 3, 2}, {4, 8, 0}, {9, 9, 1}, {10, 10, 6}}},
    /* 11 */ {11, {{0, 0, 3}, {1, 2, 8}, {3, 3, 12}, {4, 4, 21}, {5, 8, 0}, {9, 9, 1}, {10, 10, 6}}},
    /* 12 */ {11, {{0, 2, 17}, {3, 3, 20}, {4, 4, 13}, {5, 8, 0}, {9, 9, 1}, {10, 10, 6}}},
    /* 13 */ {9,  {{0, 2, 1}, {3, 3, 6}, {4, 5, 4}, {6, 6, 24}, {7, 7, 20}, {8, 8, 26}}},
    /* 14 */ {11, {{0, 0, 7}, {1, 1, 8}, {2, 2, 9}, {3, 3, 10}, {4, 4, 11}, {5, 5, 12}, {6, 8, 0}, {9, 10, 6}}},
    /* 15 */ {11, {{0, 1, 5}, {2, 3, 10}, {4, 4, 11}, {5, 5, 4}, {6, 8, 0}, {9, 9, 1}, {10, 10, 6}}},
    /* 16 */ {11, {{0, 1, 13}, {2, 2, 21}, {3, 5, 18}, {6, 6, 19}, {7, 8, 0}, {9, 9, 1}, {10, 10, 6}}},
    /* 17 */ {11, {{0, 1, 7}, {2, 3, 13}, {4, 6, 17}, {7, 7, 20}, {8, 9, 0}, {10, 10, 6}}},
    /* 18 */ {11, {{0, 1, 4}, {2, 2, 12}, {3, 3, 14}, {4, 4, 15}, {5, 8, 0}, {9, 9, 1}, {10, 10, 6}}},
    /* 19 */ {11, {{0, 1, 4}, {2, 4, 19}, {5, 8, 0}, {9, 9, 1}, {10, 10, 6}}},
    /* 20 */ {11, {{0, 1, 20}, {2, 2, 4}, {3, 4, 16}, {5, 5, 23}, {6, 8, 0}, {9, 9, 1}, {10, 10, 6}}},
    /* 21 */ {11, {{0, 1, 4}, {2, 3, 20}, {4, 8, 0}, {9, 9, 1}, {10, 10, 6}}},
    /* 22 */ {11, {{0, 1, 24}, {2, 3, 20}, {4, 6, 0}, {7, 7, 25}, {8, 8, 26}, {9, 9, 1}, {10, 10, 6}}},
    /* 23 */ {11, {{0, 1, 3}, {2, 3, 16}, {4, 8, 0}, {9, 9, 1}, {10, 10, 6}}},
    /* 24 */ {23, {{0, 0, 0}, {1, 1, 1}, {2, 2, 3}, {3, 3, 7}, {4, 4, 8}, {5, 5, 10}, {6, 6, 11}, {7, 7, 12},
                   {8, 8, 21}, {9, 9, 14}, {10, 10, 16}, {11, 11, 17}, {12, 12, 18}, {13, 13, 19}, {14, 14, 20},
                   {15, 21, 22}, {22, 22, 0}}},
    /* 25 */ {9,  {{0, 0, 1}, {1, 1, 23}, {2, 2, 26}, {3, 3, 6}, {4, 4, 1}, {5, 5, 25}, {6, 6, 24}, {7, 7, 27},
                   {8, 8, 28}}},
};
// clang-format on

// --- the actions --------------------------------------------------------------------------------

enum class End { test, pass };

game::tenemy& actor(ui::Game& g, int slot) { return g.units[slot]; }
// Strength terms from spirits and level, the divisor setting how much the spirits count; the
// division drops the fraction. With 50 spirits at level 10, b5 gives 20, b10 15, b15 13 and b25
// 12.
int b5(const game::tenemy& e) { return e.e_spirits / 5 + e.e_lv; }
int b10(const game::tenemy& e) { return e.e_spirits / 10 + e.e_lv; }
int b15(const game::tenemy& e) { return e.e_spirits / 15 + e.e_lv; }
int b25(const game::tenemy& e) { return e.e_spirits / 25 + e.e_lv; }

// Keeps the player's message pause aside while an action types at its own pace.
struct MessagePace {
  // saved is initialised before the body overwrites msg_wait, and the destructor puts it back on
  // each way out of the scope.
  MessagePace(ui::Game& g, int ms) : g(g), saved(g.my.msg_wait) { g.my.msg_wait = ms; }
  ~MessagePace() { g.my.msg_wait = saved; }
  ui::Game& g;
  int saved;
};

// With 60 spirits at level 8, b15 is 12, so damage_hero gets r + 12 / 4 + 1, which is 4 or 5. From
// the same enemy flick_critical passes 18 or 19, and flick2 passes 7 or 8.
End flick(ui::Game& g, int slot) {
  const int r = g.random(2);
  damage_hero(g, r + b15(actor(g, slot)) / 4 + 1);
  return End::test;
}
End flick_critical(ui::Game& g, int slot) {
  const int r = g.random(2);
  damage_hero(g, r + b15(actor(g, slot)) + 6);
  return End::test;
}
End flick2(ui::Game& g, int slot) {
  const int r = g.random(2);
  damage_hero(g, r + b15(actor(g, slot)) / 2 + 1);
  return End::test;
}
End miss(ui::Game&, int) { return End::pass; }

End trolley_gun(ui::Game& g, int slot) {
  int d = actor(g, slot).e_lv;
  d += g.random(2);
  g.my.hp -= d;
  shake_window(g);
  ui::refresh_status(g);
  ui::show_message(g, dec(d) + "のダメージを受けた");
  return End::test;
}

End spirit_cut(ui::Game& g, int slot) {
  int d = g.random(2);
  d += b25(actor(g, slot));
  g.my.spirits -= d;
  shake_window(g);
  ui::refresh_status(g);
  ui::show_message(g, g.my.hero_name + "の精霊が" + dec(d) + "削られた");
  return End::test;
}

// Several small hits, each typed with the action's own pause.
void hits(ui::Game& g, int slot, int count, const char* prefix, const char* suffix) {
  for (int i = 0; i < count; ++i) {
    int d = g.random(5);
    // The quarter is taken after adding, so the roll can tip it: a b25 of 9 gives 2 for rolls 0..2
    // and 3 for rolls 3 and 4. The count is played out even if the hit points reach 0 midway,
    // since the test comes after the action.
    d = (d + b25(actor(g, slot))) / 4;
    g.my.hp -= d;
    shake_window(g);
    ui::refresh_status(g);
    ui::show_message(g, prefix + dec(d) + suffix);
  }
}
End true_slap(ui::Game& g, int slot) {  // the pause is set around the title by the frame
  const int count = g.random(4) + 1;
  hits(g, slot, count, "", "ダメージ受けた");
  return End::test;
}
End falling_stars(ui::Game& g, int slot) {
  // Set after the title and the price, so those messages keep the player's pause; true_slap gets
  // its pause from its entry in actions, which covers its title as well.
  MessagePace pace(g, 300);
  const int count = g.random(3) + 1;
  hits(g, slot, count, "星が降る\r", "ダメージ受けた");
  return End::test;
}

End dark_dragon(ui::Game& g, int slot) {
  game::tenemy& e = actor(g, slot);
  // The damage is what the enemy itself has lost: 80 of 120 hit points left makes 40.
  const int d = e.e_max_hp - e.e_hp;
  g.my.hp -= d;
  shake_window(g);
  ui::refresh_status(g);
  ui::show_message(g, e.e_name + "のダメージ分" + dec(d) + "ダメージ受けた");
  // This attack can't kill: the hero is left with at least 1, so the End::test that follows finds
  // him standing.
  if (g.my.hp < 1) g.my.hp = 1;
  ui::refresh_status(g);
  return End::test;
}

End necromance(ui::Game& g, int slot) {
  game::tenemy& e = actor(g, slot);
  // This is b10 + 6 split in three: 50 spirits at level 10 give (5 + 10 + 6) / 3 = 7, lost by the
  // hero and gained by the enemy, with no cap at e_max_hp.
  const int d = (e.e_spirits / 10 + e.e_lv + 6) / 3;
  g.my.hp -= d;
  // sweep_blue reads sel_target, so the enemy's own slot goes in first and the sweep falls on its
  // quarter.
  g.sel_target = slot;
  sweep_blue(g);
  e.e_hp += d;
  shake_window(g);
  ui::refresh_status(g);
  ui::show_message(g, dec(d) + "のダメージを吸い取られた");
  return End::test;
}

End moonlight(ui::Game& g, int) {
  const int k = g.random(10);
  ui::show_message(g, "成功確率" + dec(100 / (k + 1)) + "％\r↓\r↓\r↓");
  // The chance is 1 in k + 1: k = 3 shows 25 and succeeds when random(4) gives 0, while k = 0
  // shows 100 and can't fail. The shown figure is rounded down, 100 / 3 being 33.
  if (g.random(k + 1) == 0) {
    g.my.hp /= 2;
    shake_window(g);
    ui::refresh_status(g);
    ui::show_message(g, "↓\r↓\r" + g.my.hero_name + "のHpが1/2にされた！");
    return End::test;
  }
  ui::show_message(g, "↓\r↓\r失敗した");
  return End::pass;
}

End imp(ui::Game& g, int slot) {
  game::tenemy& e = actor(g, slot);
  ui::show_message(g, "精霊【" + e.e_spirit_name + "】達の妖精力が爆発する");
  const int r = g.random(2);
  damage_hero(g, r + b10(e) + 6);
  // About three quarters of the spirits are spent, after the blow has used them: 41 become 10 and
  // the message says 31. Fewer than 4 drop to 0, and enemy_action lifts them back to 1 the next
  // time this enemy gets to act.
  const int before = e.e_spirits;
  e.e_spirits /= 4;
  ui::refresh_status(g);
  ui::show_message(g, e.e_name + "の精霊が" + dec(before - e.e_spirits) + "減少した");
  if (g.one_in(3)) {
    g.my.hero_state = game::ailment::regen;
    ui::refresh_status(g);
    ui::show_message(g, g.my.hero_name + "は癒し状態になった");
  }
  return End::test;
}

End mp_drain(ui::Game& g, int slot) {
  shake_window(g);
  int d = g.random(5);
  // 6 to 10 Mp, taken without a floor: the hero's Mp may go below 0, and the enemy gains the whole
  // amount even so.
  d += 6;
  g.my.mp -= d;
  ui::refresh_status(g);
  ui::show_message(g, "Mpが" + dec(d) + "吸い取られた");
  actor(g, slot).e_mp += d;
  ui::refresh_status(g);
  g.sel_target = slot;
  sweep_blue(g);
  return End::test;
}

// The cats that lay an ailment on the hero: they hit unless random(of) comes out 0.
End cat(ui::Game& g, int of, int state, const char* message) {
  // With of = 4 the ailment lands three times in four, with 3 two times in three. hero_state holds
  // one value, so a new ailment replaces the old one.
  if (g.random(of) != 0) {
    g.my.hero_state = state;
    ui::refresh_status(g);
    ui::show_message(g, g.my.hero_name + message);
  } else {
    ui::show_message(g, g.my.hero_name + "は攻撃をかわした");
  }
  return End::test;
}
End ariran(ui::Game& g, int) { return cat(g, 4, game::ailment::poison, "は毒に犯された"); }
End shirakawa(ui::Game& g, int) { return cat(g, 4, game::ailment::sleep, "は眠ってしまった"); }
End ganymede(ui::Game& g, int) { return cat(g, 3, game::ailment::stone, "は石化してしまった"); }
End hayashi(ui::Game& g, int) { return cat(g, 3, game::ailment::atk_sealed, "は攻撃を封印されてしまった"); }
End takehara(ui::Game& g, int) { return cat(g, 3, game::ailment::mag_sealed, "は魔法を封印されてしまった"); }
End arthur(ui::Game& g, int) { return cat(g, 3, game::ailment::confusion, "は混乱してしまった"); }

End myrte(ui::Game& g, int slot) {
  if (g.random(4) != 0) {
    const int t = pick_random_enemy(g);
    g.sel_target = t;
    g.units[t].e_ailment = game::ailment::regen;
    ui::refresh_status(g);
    ui::show_message(g, g.units[t].e_name + "は癒し状態になった");
  } else {
    ui::show_message(g, actor(g, slot).e_name + "は召喚に失敗した");
  }
  return End::test;
}

End musou(ui::Game& g, int slot) {
  game::tenemy& e = actor(g, slot);
  if (g.random(7) != 0) {
    e.e_ailment = game::ailment::berserk;
    ui::refresh_status(g);
    ui::show_message(g, e.e_name + "は凶暴化した");
  } else {
    ui::show_message(g, e.e_name + "は失敗した");
  }
  return End::test;
}

void healed_message(ui::Game& g, int t, int amount, bool cured) {
  std::string m = g.units[t].e_name + "のHpが" + dec(amount) + "回復した";
  if (cured) m += "\rステータス異常が治った";
  ui::show_message(g, m);
}

// The healing waters on one random ally; `amount` draws after the sweep.
template <int (*amount)(ui::Game&, int)>
End water(ui::Game& g, int slot, bool cures) {
  const int t = pick_random_enemy(g);
  g.sel_target = t;
  sweep_blue(g);
  // The amount comes from the caster at slot, not from the healed ally t; for full that is the
  // caster's own e_max_hp. Nothing here caps the sum at the ally's maximum.
  const int a = amount(g, slot);
  g.units[t].e_hp += a;
  if (cures) g.units[t].e_ailment = game::ailment::none;
  healed_message(g, t, a, cures);
  return End::test;
}
int drop_b15(ui::Game& g, int slot) { return g.random(2) + b15(actor(g, slot)); }
int drop_b10(ui::Game& g, int slot) { return g.random(2) + b10(actor(g, slot)); }
int full(ui::Game& g, int slot) { return actor(g, slot).e_max_hp; }
End angel_drop(ui::Game& g, int slot) { return water<drop_b15>(g, slot, false); }
End angel_water(ui::Game& g, int slot) { return water<drop_b10>(g, slot, true); }
End holy_water(ui::Game& g, int slot) { return water<full>(g, slot, true); }

End goddesses_water(ui::Game& g, int slot) {
  // Drawn once before the loop, so the standing allies all gain the same amount.
  const int a = drop_b15(g, slot);
  g.sel_target = 0;
  sweep_blue(g);
  for (int s = 1; s <= 4; ++s) {
    if (g.units[s].e_hp < 1) continue;
    g.units[s].e_hp += a;
    g.units[s].e_ailment = game::ailment::none;
    healed_message(g, s, a, true);
  }
  return End::test;
}

End fallen_angel_water(ui::Game& g, int slot) {
  int a = g.random(2);
  a += b5(actor(g, slot));
  // Picks from all four slots, fallen and empty ones included, so the result depends on what is
  // there: a standing unit is healed, and a slot with neither hit points nor a name is filled with
  // a new unit.
  const int t = g.random(4) + 1;
  g.sel_target = t;
  sweep_blue(g);
  game::tenemy& u = g.units[t];
  if (u.e_hp >= 1) {
    u.e_hp += a;
    u.e_ailment = game::ailment::none;
    healed_message(g, t, a, true);
  }
  if (u.e_hp <= 0 && !u.e_name.empty()) {
    u.e_hp = u.e_hp + u.e_hp / 5 + 1;
    u.e_ailment = game::ailment::none;
    ui::show_message(g, u.e_name + "が生き返った");
    zoom_into_slot(g, t, holder(g, t));
  }
  if (u.e_hp <= 0 && u.e_name.empty()) {
    u.e_lv = g.random(50);
    u.e_name = "人魂";
    u.e_spirit_name = "冥界の杖";
    u.e_spirits = g.random(100);
    u.e_job = 22;
    u.e_max_mp = g.random(100);
    u.e_max_hp = g.random(100) + 20;
    u.e_mp = u.e_max_mp;
    u.e_hp = u.e_max_hp;
    u.e_ailment = game::ailment::none;
    ui::show_message(g, "【人魂】を召喚した");
    ui::load_picture(g, holder(g, t), "ghost.bmp");  // on failure the slot keeps its picture
    zoom_into_slot(g, t, holder(g, t));
  }
  return End::test;
}

End smile(ui::Game& g, int) {
  g.my.attr_water += 1;
  ui::refresh_status(g);
  ui::show_message(g, "属性<水>を1上げてくれた");
  return End::pass;
}
End gift(ui::Game& g, int) {
  g.my.money += 500;
  ui::refresh_status(g);
  ui::show_message(g, "何故かお金を500円くれた");
  return End::pass;
}

// plain shows the title as it stands, after_name puts the enemy's name in front, and none shows
// nothing and leaves the title pointer unused.
enum class Title { plain, after_name, none };
struct Action {
  Title kind;
  const char* title;
  int mp;
  int pause;  // message pause from before the title to the end, 0: the player's
  End (*effect)(ui::Game&, int slot);
};

// clang-format off
const Action actions[29] = {
    /*  0 */ {Title::plain, "でこぴん>Lv1でこぴん", 0, 0, flick},
    /*  1 */ {Title::plain, "でこぴん>でこぴんｸﾘﾃｨｶﾙ", 0, 0, flick_critical},
    /*  2 */ {Title::plain, "魔術>天使の雫", 2, 0, angel_drop},
    /*  3 */ {Title::plain, "魔術>天使の水", 2, 0, angel_water},
    /*  4 */ {Title::plain, "魔術>堕天使の水", 2, 0, fallen_angel_water},
    /*  5 */ {Title::plain, "魔術>神の御水", 3, 0, holy_water},
    /*  6 */ {Title::plain, "でこぴん>Lv1でこぴん\r\rミスした", 0, 0, miss},
    /*  7 */ {Title::plain, "猫召喚>アリラン", 2, 0, ariran},
    /*  8 */ {Title::plain, "猫召喚>白川冷子", 3, 0, shirakawa},
    /*  9 */ {Title::plain, "猫召喚>ｶﾞﾆｭﾒｰﾄ", 7, 0, ganymede},
    /* 10 */ {Title::plain, "猫召喚>ミルテ", 2, 0, myrte},
    /* 11 */ {Title::plain, "猫召喚>林", 5, 0, hayashi},
    /* 12 */ {Title::plain, "猫召喚>ﾋﾞｳﾞｧﾙﾃﾞｨ竹原", 5, 0, takehara},
    /* 13 */ {Title::plain, "獣>無想", 2, 0, musou},
    /* 14 */ {Title::plain, "機械>トロッコ銃", 0, 0, trolley_gun},
    /* 15 */ {Title::plain, "スターソード>ブッカ・ブー刀", 0, 0, spirit_cut},
    /* 16 */ {Title::plain, "占星術>光り輝く星", 3, 0, falling_stars},
    /* 17 */ {Title::plain, "竜言語魔法>ダークドラゴン", 2, 0, dark_dragon},
    /* 18 */ {Title::plain, "禁呪>ネクロマンス", 3, 0, necromance},
    /* 19 */ {Title::plain, "ｍ法>月光", 3, 0, moonlight},
    /* 20 */ {Title::plain, "妖精術>インプ", 5, 0, imp},
    /* 21 */ {Title::plain, "猫召喚>アーサー", 4, 0, arthur},
    /* 22 */ {Title::plain, "ビンタ>真ビンタ", 0, 200, true_slap},
    /* 23 */ {Title::plain, "でこぴん>Lv2でこぴん", 0, 0, flick2},
    /* 24 */ {Title::plain, "魔術>女神達の水", 4, 0, goddesses_water},
    /* 25 */ {Title::none, nullptr, 0, 0, mp_drain},
    /* 26 */ {Title::after_name, "は何もしなかった", 0, 0, miss},
    /* 27 */ {Title::after_name, "はニコッと笑った", 0, 0, smile},
    /* 28 */ {Title::after_name, "「グーグー♪」", 0, 0, gift},
};
// clang-format on

End carry_out(ui::Game& g, int slot, const Action& a) {
  game::tenemy& e = actor(g, slot);
  if (a.kind == Title::plain) ui::show_message(g, a.title);
  if (a.kind == Title::after_name) ui::show_message(g, e.e_name + a.title);
  if (a.mp > 0) {
    // The flash comes before the Mp check, so an enemy short of Mp still announces the action and
    // flashes, then loses its turn without paying.
    flash_actor(g);
    if (e.e_mp < a.mp) {
      ui::show_message(g, "Mpが足らなかった");
      return End::pass;
    }
    e.e_mp -= a.mp;
  }
  return a.effect(g, slot);
}

}  // namespace

int job_roll_range(int job) { return job >= 0 && job <= 25 ? job_tables[job].range : 0; }

// Job 4 with roll 5 falls in the row {3, 8, 14} and gives 14; an unknown job, or a roll outside
// the rows, gives 0, the plain flick.
int job_action(int job, int roll) {
  if (job < 0 || job > 25) return 0;
  for (const Row& r : job_tables[job].rows)
    if (roll >= r.first && roll <= r.last) return r.action;
  return 0;
}

int draw_action(ui::Game& g, int job) {
  if (job < 0 || job > 25) return 0;
  return job_action(job, g.random(job_tables[job].range));
}

Outcome enemy_action(ui::Game& g, int slot) {
  // When tick_enemy returns false the turn is over: no spirit wears off and no action is drawn.
  if (!tick_enemy(g, slot)) return Outcome::next;
  game::tenemy& e = actor(g, slot);
  ui::refresh_status(g);
  ui::show_message(g, e.e_name + "の攻撃");
  e.e_spirits -= 1;
  if (e.e_spirits <= 1) e.e_spirits = 1;
  const Action& a = actions[draw_action(g, e.e_job)];
  End end;
  if (a.pause > 0) {
    // The block bounds the pause: pace is destroyed at its end, after title, price and effect have
    // run under it.
    MessagePace pace(g, a.pause);
    end = carry_out(g, slot, a);
  } else {
    end = carry_out(g, slot, a);
  }
  // End::pass goes on to the next enemy without looking at the hero's hit points; after End::test,
  // 0 or less means he fell.
  if (end == End::pass || g.my.hp > 0) return Outcome::next;
  return Outcome::hero_fell;
}

}  // namespace battle
