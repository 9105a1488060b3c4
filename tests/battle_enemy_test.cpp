/*
 * Checks the enemies' turns and the ailments of both sides against scripted random draws. Each
 * case sets up a slot and the hero, queues the draws in the order the code will ask for them, runs
 * one battle function and compares the messages and the numbers left behind. The job tables serve
 * twice: they are the expected result of the table test, and they supply a job and roll that lead
 * enemy_action to a wanted action code. A draw is scripted with its range as well as its result,
 * so a changed range or order counts as a change of behaviour.
 */
#include <gtest/gtest.h>

#include <functional>

#include "battle/ailments.h"
#include "battle/enemy_actions.h"
#include "battle/turn.h"
#include "support/battle_builders.h"

namespace {

// Every job's table, roll by roll, as the game's design lists them.
// clang-format off
const std::vector<int> job_rows[26] = {
    {0, 0, 0, 0, 0, 0, 0, 0, 0, 1, 6},
    {0, 0, 0, 0, 23, 23, 23, 23, 23, 1, 6},
    {0, 0, 0, 0, 0, 0, 0, 0, 0, 1, 6, 13},
    {0, 0, 0, 0, 0, 0, 15, 15, 13, 1, 6},
    {0, 0, 0, 14, 14, 14, 14, 14, 14, 1, 6},
    {0, 0, 0, 0, 2, 2, 2, 8, 0, 1, 6},
    {0, 0, 0, 0, 0, 7, 7, 7, 7, 1, 6},
    {0, 0, 0, 0, 0, 25, 25, 25, 21, 18, 6},
    {0, 0, 0, 3, 3, 15, 15, 13, 13, 1, 6},
    {4, 0, 0, 0, 0, 0, 0, 0, 0, 1, 6},
    {18, 18, 9, 2, 0, 0, 0, 0, 0, 1, 6},
    {3, 8, 8, 12, 21, 0, 0, 0, 0, 1, 6},
    {17, 17, 17, 20, 13, 0, 0, 0, 0, 1, 6},
    {1, 1, 1, 6, 4, 4, 24, 20, 26},
    {7, 8, 9, 10, 11, 12, 0, 0, 0, 6, 6},
    {5, 5, 10, 10, 11, 4, 0, 0, 0, 1, 6},
    {13, 13, 21, 18, 18, 18, 19, 0, 0, 1, 6},
    {7, 7, 13, 13, 17, 17, 17, 20, 0, 0, 6},
    {4, 4, 12, 14, 15, 0, 0, 0, 0, 1, 6},
    {4, 4, 19, 19, 19, 0, 0, 0, 0, 1, 6},
    {20, 20, 4, 16, 16, 23, 0, 0, 0, 1, 6},
    {4, 4, 20, 20, 0, 0, 0, 0, 0, 1, 6},
    {24, 24, 20, 20, 0, 0, 0, 25, 26, 1, 6},
    {3, 3, 16, 16, 0, 0, 0, 0, 0, 1, 6},
    {0, 1, 3, 7, 8, 10, 11, 12, 21, 14, 16, 17, 18, 19, 20, 22, 22, 22, 22, 22, 22, 22, 0},
    {1, 23, 26, 6, 1, 25, 24, 27, 28},
};
// clang-format on

// A job and a roll that give each action code.
std::pair<int, int> job_for(int code) {
  // The first match wins, by job and then by roll: code 13 gives job 2 and roll 11, which must be
  // scripted as a draw from 12 because that row has 12 entries.
  for (int job = 0; job < 26; ++job)
    for (int roll = 0; roll < static_cast<int>(job_rows[job].size()); ++roll)
      if (job_rows[job][roll] == code) return {job, roll};
  // No row holds the code; the caller asserts on the negative job before it indexes with it.
  return {-1, -1};
}

// The hero starts at half his hit points, so both wounds and healing show.
struct Enemy : BattleFixture {
  Enemy() {
    g().area.area_no = 1;  // + 2 on the enemies' blows
    g().my.hp = 100;
    g().my.max_hp = 200;
    g().my.mp = 20;
    g().sel_target = 1;
  }
  // The acting enemy: level 4 with 51 spirits, 50 after its wear: B5 14, B10 9, B15 7, B25 6.
  game::tenemy& actor(int job) {
    // The enemy is built with 50 hit points and then wounded to 40, which leaves healing 10 to
    // restore before the maximum.
    game::tenemy& e = enemy(1, "敵1", 50, 0, job, 4);
    e.e_hp = 40;
    // The wear belongs to enemy_action; the ailment ticks are called without it and so start from
    // the full 51.
    e.e_spirits = 51;
    return e;
  }
};

}  // namespace

TEST_F(Enemy, EveryJobsTableMapsEachRollToItsAction) {
  for (int job = 0; job < 26; ++job) {
    SCOPED_TRACE(job);
    const int range = static_cast<int>(job_rows[job].size());
    // The range must equal the row's length: a larger one would roll past the table, a smaller one
    // would make the last actions unreachable.
    EXPECT_EQ(battle::job_roll_range(job), range);
    for (int roll = 0; roll < range; ++roll) {
      EXPECT_EQ(battle::job_action(job, roll), job_rows[job][roll]) << "roll " << roll;
      rng.expect(range, roll);
      EXPECT_EQ(battle::draw_action(g(), job), job_rows[job][roll]);
    }
  }
  // Jobs past the table draw nothing and flick.
  for (int job : {26, 27, 99}) EXPECT_EQ(battle::draw_action(g(), job), 0);
}

// One enemy's action: its title, its MP, its effect and its end (a pass skips the hit-point test).
TEST_F(Enemy, EveryActionsEffect) {
  struct Case {
    int code;
    // Only the action's own draws; the roll that picks the action is queued ahead of them.
    std::vector<std::pair<int, int>> draws;
    // Runs after the common values are set, so it can override any of them; null when the case
    // needs no change.
    std::function<void(ui::Game&)> setup;
    std::vector<std::string> messages;  // after "<name>の攻撃", up to the next prompt
    std::function<void(ui::Game&)> check;
  };
  using G = ui::Game&;
  // A code appears more than once where the draws decide between success and failure, as with 月光:
  // a draw of 0 from 1 succeeds and 2 from 4 fails.
  const Case cases[] = {
      {0,
       {{2, 1}},
       nullptr,
       {"でこぴん>Lv1でこぴん", "5のダメージを受けた"},
       [](G g) { EXPECT_EQ(g.my.hp, 95); }},
      {1, {{2, 1}}, nullptr, {"でこぴん>でこぴんｸﾘﾃｨｶﾙ", "16のダメージを受けた"}, nullptr},
      {23, {{2, 1}}, nullptr, {"でこぴん>Lv2でこぴん", "7のダメージを受けた"}, nullptr},
      {6, {}, nullptr, {"でこぴん>Lv1でこぴん\r\rミスした"}, [](G g) { EXPECT_EQ(g.my.hp, 100); }},
      {14,
       {{2, 1}},
       [](G g) { g.my.def = 50; },
       {"機械>トロッコ銃", "5のダメージを受けた"},
       [](G g) { EXPECT_EQ(g.my.hp, 95); }},
      {15,
       {{2, 1}},
       nullptr,
       {"スターソード>ブッカ・ブー刀", "ライズの精霊が7削られた"},
       [](G g) { EXPECT_EQ(g.my.spirits, 8); }},
      {22,
       {{4, 1}, {5, 2}, {5, 4}},
       [](G g) { g.my.msg_wait = 700; },
       {"ビンタ>真ビンタ", "2ダメージ受けた", "2ダメージ受けた"},
       [](G g) {
         // Two slaps of 2 each take the hero from 100 to 96.
         EXPECT_EQ(g.my.hp, 96);
         // The message wait set up before the action has to be the same after it.
         EXPECT_EQ(g.my.msg_wait, 700);
       }},
      {16,
       {{3, 0}, {5, 4}},
       nullptr,
       {"占星術>光り輝く星", "星が降る\r2ダメージ受けた"},
       [](G g) { EXPECT_EQ(g.units[1].e_mp, 17); }},
      {17,
       {},
       [](G g) { g.my.hp = 5; },
       {"竜言語魔法>ダークドラゴン", "敵1のダメージ分10ダメージ受けた"},
       [](G g) { EXPECT_EQ(g.my.hp, 1) << "never fatal"; }},
      {18,
       {},
       nullptr,
       {"禁呪>ネクロマンス", "5のダメージを吸い取られた"},
       [](G g) {
         // The 5 points move from one side to the other: the hero goes from 100 to 95, the enemy
         // from 40 to 45.
         EXPECT_EQ(g.my.hp, 95);
         EXPECT_EQ(g.units[1].e_hp, 45);
       }},
      {19,
       {{10, 0}, {1, 0}},
       nullptr,
       {"ｍ法>月光", "成功確率100％\r↓\r↓\r↓", "↓\r↓\rライズのHpが1/2にされた！"},
       [](G g) { EXPECT_EQ(g.my.hp, 50); }},
      {19, {{10, 3}, {4, 2}}, nullptr, {"ｍ法>月光", "成功確率25％\r↓\r↓\r↓", "↓\r↓\r失敗した"}, nullptr},
      {20,
       {{2, 0}, {3, 0}},
       nullptr,
       {"妖精術>インプ", "精霊【敵霊1】達の妖精力が爆発する", "17のダメージを受けた", "敵1の精霊が38減少した",
        "ライズは癒し状態になった"},
       [](G g) {
         // 51 spirits less 1 of wear leave 50, and the 38 lost to the spell leave 12.
         EXPECT_EQ(g.units[1].e_spirits, 12);
         EXPECT_EQ(g.my.hero_state, 4);
       }},
      {25,
       {{5, 2}},
       [](G g) {
         // The drain of 8 is not limited by what the hero has: the enemy goes from 5 to 13 and the
         // hero from 3 to -5.
         g.units[1].e_mp = 5;
         g.my.mp = 3;
       },
       {"Mpが8吸い取られた"},
       [](G g) {
         EXPECT_EQ(g.my.mp, -5) << "even below 0";
         EXPECT_EQ(g.units[1].e_mp, 13);
         EXPECT_EQ(g.sel_target, 1);
       }},
      {7,
       {{4, 1}},
       nullptr,
       {"猫召喚>アリラン", "ライズは毒に犯された"},
       [](G g) { EXPECT_EQ(g.my.hero_state, 2); }},
      {7,
       {{4, 0}},
       nullptr,
       {"猫召喚>アリラン", "ライズは攻撃をかわした"},
       [](G g) { EXPECT_EQ(g.my.hero_state, 0); }},
      {8,
       {{4, 3}},
       nullptr,
       {"猫召喚>白川冷子", "ライズは眠ってしまった"},
       [](G g) { EXPECT_EQ(g.my.hero_state, 1); }},
      {9,
       {{3, 2}},
       nullptr,
       {"猫召喚>ｶﾞﾆｭﾒｰﾄ", "ライズは石化してしまった"},
       [](G g) { EXPECT_EQ(g.units[1].e_mp, 13); }},
      {9, {{3, 0}}, nullptr, {"猫召喚>ｶﾞﾆｭﾒｰﾄ", "ライズは攻撃をかわした"}, nullptr},
      {11,
       {{3, 1}},
       nullptr,
       {"猫召喚>林", "ライズは攻撃を封印されてしまった"},
       [](G g) { EXPECT_EQ(g.my.hero_state, 6); }},
      {12,
       {{3, 1}},
       nullptr,
       {"猫召喚>ﾋﾞｳﾞｧﾙﾃﾞｨ竹原", "ライズは魔法を封印されてしまった"},
       [](G g) { EXPECT_EQ(g.my.hero_state, 7); }},
      {21,
       {{3, 1}},
       nullptr,
       {"猫召喚>アーサー", "ライズは混乱してしまった"},
       [](G g) { EXPECT_EQ(g.my.hero_state, 8); }},
      {10,
       {{4, 1}, {4, 2}},
       [](G g) {
         // Slot 3 has to be standing to be healed; the second draw, 2 from 4, picks it because
         // slots count from 1.
         g.units[3].e_name = "敵3";
         g.units[3].e_hp = g.units[3].e_max_hp = 5;
         g.units[3].e_ailment = 0;
       },
       {"猫召喚>ミルテ", "敵3は癒し状態になった"},
       [](G g) {
         EXPECT_EQ(g.units[3].e_ailment, 4);
         EXPECT_EQ(g.sel_target, 3);
       }},
      {10, {{4, 0}}, nullptr, {"猫召喚>ミルテ", "敵1は召喚に失敗した"}, nullptr},
      {13,
       {{7, 6}},
       nullptr,
       {"獣>無想", "敵1は凶暴化した"},
       [](G g) { EXPECT_EQ(g.units[1].e_ailment, 5); }},
      {13, {{7, 0}}, nullptr, {"獣>無想", "敵1は失敗した"}, nullptr},
      {2,
       {{4, 0}, {2, 1}},
       nullptr,
       {"魔術>天使の雫", "敵1のHpが8回復した"},
       [](G g) { EXPECT_EQ(g.units[1].e_hp, 48); }},
      {3,
       {{4, 0}, {2, 1}},
       [](G g) {
         // The message announces a cure even though there is no ailment to cure.
         g.units[1].e_ailment = 0;
         // With the maximum lowered to 45, healing 10 from 40 gives 50, which shows that the
         // action itself does not cap.
         g.units[1].e_max_hp = 45;
       },
       {"魔術>天使の水", "敵1のHpが10回復した\rステータス異常が治った"},
       [](G g) { EXPECT_EQ(g.units[1].e_hp, 50) << "above the maximum until the refresh"; }},
      {5, {{4, 0}}, nullptr, {"魔術>神の御水", "敵1のHpが50回復した\rステータス異常が治った"}, nullptr},
      {24,
       {{2, 0}},
       [](G g) {
         // A second standing enemy shows that the spell reaches the whole side, while the empty
         // slots 2 and 3 get no message.
         g.units[4].e_name = "敵4", g.units[4].e_hp = 1, g.units[4].e_max_hp = 99, g.units[4].e_ailment = 2;
       },
       {"魔術>女神達の水", "敵1のHpが7回復した\rステータス異常が治った",
        "敵4のHpが7回復した\rステータス異常が治った"},
       [](G g) {
         EXPECT_EQ(g.units[4].e_hp, 8);
         EXPECT_EQ(g.units[4].e_ailment, 0);
         // Healing everyone leaves no single target selected.
         EXPECT_EQ(g.sel_target, 0);
       }},
      {4,
       {{2, 0}, {4, 0}},
       nullptr,
       {"魔術>堕天使の水", "敵1のHpが14回復した\rステータス異常が治った"},
       [](G g) { EXPECT_EQ(g.units[1].e_hp, 54); }},
      {26, {}, nullptr, {"敵1は何もしなかった"}, nullptr},
      {27,
       {},
       nullptr,
       {"敵1はニコッと笑った", "属性<水>を1上げてくれた"},
       [](G g) { EXPECT_EQ(g.my.attr_water, 1); }},
      {28,
       {},
       nullptr,
       {"敵1「グーグー♪」", "何故かお金を500円くれた"},
       [](G g) { EXPECT_EQ(g.my.money, 600); }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.code);
    // Each case gets a new game, since an action leaves wounds, ailments and spent MP behind. The
    // fixture's constructor only prepared the first game, so its settings are repeated below for
    // the new one.
    auto fresh = make();
    game.swap(fresh);
    auto [job, roll] = job_for(c.code);
    ASSERT_GE(job, 0);
    actor(job);
    auto& my = g().my;
    my.hero_name = "ライズ", my.spirit_name = "ｽﾀｰﾀﾞﾝｽ", my.hp = 100, my.max_hp = 200, my.mp = 20,
    my.max_mp = 20;
    // The starting values behind the expected results: 15 spirits less 7 make 8, and 100 money
    // plus 500 makes 600.
    my.spirits = 15, my.money = 100, my.lv = 5, my.msg_wait = 0;
    g().area.area_no = 1;
    g().sel_target = 1;
    // Known names make the one quoted in the 妖精術 message predictable.
    for (int i = 0; i < game::aiko_count; ++i) g().tables.aiko_table[i] = "霊" + text::dec(i);
    if (c.setup) c.setup(g());
    // Queued first, because enemy_action picks the action before the action makes its own draws.
    rng.expect(static_cast<int>(job_rows[job].size()), roll);
    for (auto [n, r] : c.draws) rng.expect(n, r);
    const auto outcome = battle::enemy_action(g(), 1);
    // No case brings the hero to 0, so the battle goes on after every one of them.
    EXPECT_EQ(outcome, battle::Outcome::next);
    std::vector<std::string> want = lines({"敵1の攻撃"});
    for (auto& m : c.messages) want.push_back(u8(m));
    EXPECT_EQ(said(), want);
    if (c.check) c.check(g());
  }
}

TEST_F(Enemy, WithoutEnoughMpTheTurnIsLost) {
  // One point below the cost and exactly the cost.
  for (int mp : {6, 7}) {
    SCOPED_TRACE(mp);
    actor(14).e_mp = mp;  // roll 2: ｶﾞﾆｭﾒｰﾄ, 7 MP
    rng.expect(11, 2);
    // The dodge is rolled only once the MP has been paid; the refused summon must not draw at all.
    if (mp == 7) rng.expect(3, 0);
    const auto t0 = host.clock;
    battle::enemy_action(g(), 1);
    EXPECT_GE(host.clock - t0, 80) << "the actor flashes first";
    if (mp == 6) {
      EXPECT_EQ(said(), lines({"敵1の攻撃", "猫召喚>ｶﾞﾆｭﾒｰﾄ", "Mpが足らなかった"}));
      // A refusal costs nothing, whereas the paid summon takes 7 from 7 and leaves 0.
      EXPECT_EQ(g().units[1].e_mp, 6);
    } else {
      EXPECT_EQ(said(), lines({"敵1の攻撃", "猫召喚>ｶﾞﾆｭﾒｰﾄ", "ライズは攻撃をかわした"}));
      EXPECT_EQ(g().units[1].e_mp, 0);
    }
  }
}

// Spirits are worn before the action, never below 1; a tested action with the hero at 0 falls.
TEST_F(Enemy, SpiritWearAndTheHitPointTest) {
  // Job 26 goes straight to the flick, so the flick's draw is the only one. Starting from 0
  // spirits shows the floor: the wear lifts them to 1 instead of taking them to -1.
  actor(26).e_spirits = 0;
  g().my.hp = 4;
  rng.expect(2, 0);
  EXPECT_EQ(battle::enemy_action(g(), 1), battle::Outcome::hero_fell);
  EXPECT_EQ(g().units[1].e_spirits, 1);
  // A passing action never tests, whatever the hit points.
  actor(13);
  // Roll 8 of job 13 is code 26, the enemy doing nothing, so even a hero already at 0 is not
  // reported as fallen.
  g().my.hp = 0;
  rng.expect(9, 8);
  EXPECT_EQ(battle::enemy_action(g(), 1), battle::Outcome::next);
  // Nor does the dark dragon, which cannot be fatal.
  actor(12);
  // Roll 0 of job 12 is code 17; its floor of 1 hit point even lifts a hero who stood at 0.
  g().my.hp = 0;
  rng.expect(11, 0);
  EXPECT_EQ(battle::enemy_action(g(), 1), battle::Outcome::next);
  EXPECT_EQ(g().my.hp, 1);
}

// Sleep and stone cost the enemy its turn until a draw of 0 ends them; poison, healing and rage
// let it act in the same turn.
TEST_F(Enemy, EnemyAilmentTicks) {
  struct Case {
    int ailment, hp;
    std::vector<std::pair<int, int>> draws;
    // True when the enemy may still act after the tick.
    bool goes_on;
    std::vector<std::string> messages;
    int hp_after, ailment_after, spirits_after;
  };
  // Poison on 1 hit point does 0 damage, so it never kills, and healing at the full 50 restores 0.
  // Rage adds its first draw plus 1 to the spirits, 51 + 3 + 1 = 55, and ends when the second draw
  // is 0; the turn it ends still adds its 1, which gives 52. Ailment 7 has no tick for an enemy:
  // no draw and no message.
  const Case cases[] = {
      {1, 40, {{3, 1}}, false, {"敵1は眠っている････"}, 40, 1, 51},
      {1, 40, {{3, 0}}, true, {"敵1は目を覚ました！"}, 40, 0, 51},
      {2, 12, {{4, 0}}, true, {"敵1は毒に苦しんでいる････\r＞1のダメージ"}, 11, 2, 51},
      {2, 1, {{4, 3}}, true, {"敵1は毒に苦しんでいる････\r＞0のダメージ"}, 1, 2, 51},
      {2, 44, {{4, 3}}, true, {"敵1は毒に苦しんでいる････\r＞7のダメージ"}, 37, 2, 51},
      {3, 40, {{6, 5}}, false, {"敵1は石化して動けない････"}, 40, 3, 51},
      {3, 40, {{6, 0}}, true, {"敵1は石化から復活した"}, 40, 0, 51},
      {4, 40, {{4, 1}}, true, {"敵1は癒された････\r＞5の回復"}, 45, 4, 51},
      {4, 50, {{4, 1}}, true, {"敵1は癒された････\r＞0の回復"}, 50, 4, 51},
      {5, 40, {{4, 3}, {4, 1}}, true, {"敵1は凶暴化している････\r＞敵1の精霊が4上昇"}, 40, 5, 55},
      {5, 40, {{4, 0}, {4, 0}}, true, {"敵1は冷静に戻った"}, 40, 0, 52},
      {7, 40, {}, true, {}, 40, 7, 51},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << "ailment " << c.ailment << " hp " << c.hp);
    // Building the enemy anew for each case wipes the ailment and the numbers the last one left.
    game::tenemy& e = actor(0);
    e.e_ailment = c.ailment;
    e.e_hp = c.hp;
    g().acting_slot = 1;
    for (auto [n, r] : c.draws) rng.expect(n, r);
    EXPECT_EQ(battle::tick_enemy(g(), 1), c.goes_on);
    std::vector<std::string> want;
    for (auto& m : c.messages) want.push_back(u8(m));
    EXPECT_EQ(said(), want);
    EXPECT_EQ(e.e_hp, c.hp_after);
    EXPECT_EQ(e.e_ailment, c.ailment_after);
    EXPECT_EQ(e.e_spirits, c.spirits_after);
  }
}

// The hero's ticks have a third result besides going on and losing the turn: with attack or magic
// sealed, the tick itself shows the prompt and opens the panel, so the caller can tell that this
// is already done.
TEST_F(Enemy, HeroAilmentTicks) {
  using battle::HeroTick;
  struct Case {
    int state, hp;
    std::vector<std::pair<int, int>> draws;
    HeroTick result;
    std::vector<std::string> messages;
    int hp_after, state_after;
  };
  // In confusion the first draw ends it on 0; otherwise the second picks nothing, himself or an
  // enemy for 0, 1 and 2, and only the last needs a third draw for the slot. The seals lift on a 0
  // from 5. Healing at the full 200 restores 0, and poison leaves the last hit point.
  const Case cases[] = {
      {1, 100, {{3, 2}}, HeroTick::lost_turn, {"ライズは眠っている････"}, 100, 1},
      {1, 100, {{3, 0}}, HeroTick::goes_on, {"ライズは目を覚ました！"}, 100, 0},
      {2, 1, {{4, 3}}, HeroTick::goes_on, {"ライズは毒に苦しんでいる････\r＞0のダメージ"}, 1, 2},
      {2, 100, {{4, 2}}, HeroTick::goes_on, {"ライズは毒に苦しんでいる････\r＞11のダメージ"}, 89, 2},
      {3, 100, {{4, 3}}, HeroTick::lost_turn, {"ライズは石化して動けない････"}, 100, 3},
      {3, 100, {{4, 0}}, HeroTick::goes_on, {"ライズは石化から復活した"}, 100, 0},
      {4, 100, {{4, 1}}, HeroTick::goes_on, {"ライズは癒された････\r＞23の回復"}, 123, 4},
      {4, 200, {{4, 1}}, HeroTick::goes_on, {"ライズは癒された････\r＞0の回復"}, 200, 4},
      {5,
       100,
       {{4, 0}, {4, 2}},
       HeroTick::goes_on,
       {"ライズは凶暴化している････\r＞ライズの精霊が1上昇"},
       100,
       5},
      {5, 100, {{4, 3}, {4, 0}}, HeroTick::goes_on, {"ライズは冷静に戻った"}, 100, 0},
      {6, 100, {{5, 4}}, HeroTick::prompt_shown, {"ライズの攻撃"}, 100, 6},
      {6, 100, {{5, 0}}, HeroTick::goes_on, {"ライズは攻撃技が使えるようになった"}, 100, 0},
      {7, 100, {{5, 1}}, HeroTick::prompt_shown, {"ライズの攻撃"}, 100, 7},
      {7, 100, {{5, 0}}, HeroTick::goes_on, {"ライズは魔法が使えるようになった"}, 100, 0},
      {8, 100, {{3, 1}, {3, 0}}, HeroTick::lost_turn, {"ライズは混乱している････", "何もしなかった"}, 100, 8},
      {8,
       100,
       {{3, 1}, {3, 1}},
       HeroTick::lost_turn,
       {"ライズは混乱している････", "自分を攻撃した\r\r2ダメージ受けた"},
       98,
       8},
      {8,
       100,
       {{3, 2}, {3, 2}, {4, 1}},
       HeroTick::lost_turn,
       {"ライズは混乱している････", "敵2を攻撃した\r\r45ダメージ与えた"},
       100,
       8},
      {8, 100, {{3, 0}}, HeroTick::goes_on, {"ライズは正気を取り戻した！"}, 100, 0},
      {0, 100, {}, HeroTick::goes_on, {}, 100, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << "state " << c.state << " hp " << c.hp);
    auto& my = g().my;
    my.hero_state = c.state;
    my.hp = c.hp;
    // Rage raises the spirits, so they are set again for each case.
    my.spirits = 45;
    // Refilled to 50 each time, so that the confused blow of 45 leaves exactly 5.
    enemy(2, "敵2", 50);
    // Both buttons start visible and the panel hidden, so a tick has to hide the sealed family and
    // open the panel itself.
    f().battle.w1_b.set_visible(true);
    f().battle.w2_b.set_visible(true);
    f().battle_box.set_visible(false);
    for (auto [n, r] : c.draws) rng.expect(n, r);
    EXPECT_EQ(battle::tick_hero(g()), c.result);
    std::vector<std::string> want;
    for (auto& m : c.messages) want.push_back(u8(m));
    EXPECT_EQ(said(), want);
    EXPECT_EQ(my.hp, c.hp_after);
    EXPECT_EQ(my.hero_state, c.state_after);
    if (c.result == HeroTick::prompt_shown) {
      EXPECT_TRUE(f().battle_box.visible());
      EXPECT_EQ(f().battle.w1_b.visible(), c.state == 7) << "attack sealed hides こうげき";
      EXPECT_EQ(f().battle.w2_b.visible(), c.state == 6) << "magic sealed hides まほう";
    }
    // Three draws occur only in the case where the confused hero strikes an enemy, so the count is
    // enough to single it out.
    if (c.draws.size() == 3) {
      EXPECT_EQ(g().units[2].e_hp, 5) << "the confused blow lands";
    }
  }
}
