/*
 * Checks what happens when the hero tries to run from a battle, and what a lost battle costs. A
 * click on Button50 runs the attempt, with the random draws scripted as pairs of range and result,
 * so their order is part of what is tested. Success closes the battle panels; failure lets the
 * enemy act before the hero's next turn. The last test skips the button and starts the enemy's
 * action directly.
 */
#include <gtest/gtest.h>

#include "battle/flight.h"
#include "battle/turn.h"
#include "support/battle_builders.h"

namespace {

struct Flight : BattleFixture {
  Flight() {
    // So high a defence cuts each enemy blow to the minimum, which is why the failure messages
    // report 1 damage.
    g().my.def = 1000;
    enemy(1, "敵1", 50, 0, 26);
    f().battle_box.set_visible(true);
    f().w_box.set_visible(true);
    f().danjyon_box.set_visible(false);
  }
};

}  // namespace

// k = 3 - luck / 10, and 1 when that is below 0: the flight fails when random(k) is 0.
TEST_F(Flight, OddsByLuck) {
  struct Case {
    int luck, k;
  };
  // The division truncates toward zero: -9 / 10 is 0 and gives 3, while -10 gives 4. Luck 30 gives
  // 0, which is kept; luck 40 gives -1, which becomes 1.
  const Case cases[] = {{0, 3},  {9, 3},  {-9, 3}, {10, 2},  {19, 2},  {20, 1},  {29, 1},
                        {30, 0}, {39, 0}, {40, 1}, {500, 1}, {-10, 4}, {-19, 4}, {-20, 5}};
  for (const Case& c : cases) EXPECT_EQ(battle::flight_range(c.luck), c.k) << "luck " << c.luck;
}

TEST_F(Flight, SuccessEndsTheBattleWithTenExperience) {
  g().my.exp = 95;
  g().my.escape_count = 99;
  // Luck is low enough for k = 3 here; the draw of 2 is not 0, so the flight succeeds.
  script({{3, 2}});
  f().battle.Button50.on_click();
  EXPECT_EQ(said(), lines({"ライズ＞逃げる\r↓\r↓\r↓", "↓\r↓\r↓\r成功！", "経験値を10取得した"}));
  EXPECT_EQ(g().my.exp, 105) << "the level waits for the next fallen enemy";
  EXPECT_EQ(g().my.lv, 5);
  EXPECT_EQ(g().my.escape_count, 100);
  EXPECT_TRUE(f().danjyon_box.visible());
  EXPECT_FALSE(f().battle_box.visible());
  EXPECT_FALSE(f().w_box.visible());
  EXPECT_TRUE(g().units[1].e_name.empty());
}

TEST_F(Flight, FailureOrABossGivesTheEnemiesTheirPhase) {
  struct Case {
    bool boss;
    int luck;
    std::vector<std::pair<int, int>> draws;
    std::vector<std::string> messages;
  };
  // Luck 25 gives k = 1 and luck 35 gives k = 0, yet a draw is still made for both. Against a boss
  // no draw is made.
  const Case cases[] = {
      {false, 0, {{3, 0}}, {"ライズ＞逃げる\r↓\r↓\r↓", "↓\r↓\r↓\r失敗！"}},
      {false, 25, {{1, 0}}, {"ライズ＞逃げる\r↓\r↓\r↓", "↓\r↓\r↓\r失敗！"}},
      {false, 35, {{0, 0}}, {"ライズ＞逃げる\r↓\r↓\r↓", "↓\r↓\r↓\r失敗！"}},
      {true, 0, {}, {"逃げられない！"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << "boss " << c.boss << " luck " << c.luck);
    g().boss_battle = c.boss;
    g().my.luck = c.luck;
    f().battle_box.set_visible(true);
    // The flight draw must be queued before the enemy's, as the click consumes them in that order.
    for (auto [n, r] : c.draws) rng.expect(n, r);
    rng.expect(2, 0);  // 敵1 flicks
    no_assist();
    f().battle.Button50.on_click();
    auto want = lines({});
    for (auto& m : c.messages) want.push_back(u8(m));
    for (auto& m : lines({"敵1の攻撃", "でこぴん>Lv1でこぴん", "1のダメージを受けた", "ライズの攻撃"}))
      want.push_back(m);
    EXPECT_EQ(said(), want);
    EXPECT_TRUE(f().battle_box.visible()) << "the hero's turn comes again";
    EXPECT_EQ(g().my.escape_count, 0);
  }
}

// The hero falls: spirit and half the money lost, revived, back on the map; nobody else acts.
TEST_F(Flight, DefeatSequence) {
  auto& my = g().my;
  my.def = 0;
  my.hp = 3;
  my.mp = 2;
  my.money = 999;
  my.exp = 40;
  my.hero_state = 2;
  g().boss_battle = true;
  g().area.area_no = 4;  // no boss reward is paid
  g().area.area_name = "うちゅう";
  // A second enemy is there to act if the phase wrongly went on after the hero's fall.
  enemy(2, "敵2", 50, 0, 26);
  f().danjyon_box.set_visible(false);
  f().map_box.set_visible(false);
  script({{2, 0}});
  // The values as each message starts.
  struct Seen {
    int hp, spirits, money;
    std::string spirit;
    bool operator==(const Seen&) const = default;
  };
  std::vector<Seen> seen;
  std::size_t counted = 0;
  host.on_repaint = [&] {
    // A message can span several repaints; only the first after the count grows is recorded, so
    // seen[i] belongs to message i.
    if (host.messages.size() == counted) return;
    counted = host.messages.size();
    seen.push_back({my.hp, my.spirits, my.money, u8(my.spirit_name)});
  };
  battle::next_enemy_action(g());
  // Stops the test here on a mismatch, since the indexing below needs these entries.
  ASSERT_EQ(seen.size(), 7u);
  // The blow of 9 against 3 hp leaves 0, not -6.
  EXPECT_TRUE(seen[3] == (Seen{0, 15, 999, u8("ｽﾀｰﾀﾞﾝｽ")})) << "死んでしまった";
  EXPECT_TRUE(seen[4] == (Seen{0, 0, 999, u8("ｽﾀｰﾀﾞﾝｽ")})) << "が奪われた";
  // 999 / 2 drops the remainder: 499.
  EXPECT_TRUE(seen[5] == (Seen{0, 0, 499, u8("ぬけがら")})) << "お金が1/2";
  EXPECT_EQ(said(),
            lines({"敵1の攻撃", "でこぴん>Lv1でこぴん", "9のダメージを受けた", "ライズは死んでしまった",
                   "ライズの精霊【ｽﾀｰﾀﾞﾝｽ】が奪われた", "お金が1/2になった\r････復活した",
                   "････ライズはうちゅうから地上へ出た"}));
  EXPECT_EQ(my.spirits, 0);
  EXPECT_EQ(u8(my.spirit_name), u8("ぬけがら"));
  EXPECT_EQ(my.money, 499);
  EXPECT_EQ(my.hp, 60 + 15) << "full, plus the end of battle's quarter until the refresh caps it";
  EXPECT_EQ(my.mp, 20 + 6);
  EXPECT_EQ(my.exp, 40);
  EXPECT_EQ(my.hero_state, 0);
  EXPECT_FALSE(g().boss_battle);
  EXPECT_TRUE(f().map_box.visible());
  EXPECT_FALSE(f().danjyon_box.visible());
  EXPECT_FALSE(f().battle_box.visible());
  EXPECT_EQ(g().acting_slot, 1) << "the phase is not continued";
}
