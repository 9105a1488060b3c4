#include <gtest/gtest.h>

#include "battle/turn.h"
#include "support/battle_builders.h"

namespace {

// Enemies of job 26 only flick (one draw), and a hero with a large defence takes 1 each time.
struct Turns : BattleFixture {
  Turns() {
    g().my.def = 1000;
    g().my.hp = g().my.max_hp = 100000;
  }
  game::tenemy& foe(int slot) { return enemy(slot, "敵" + text::dec(slot), 50, 0, 26); }
};

}  // namespace

TEST_F(Turns, EnemiesActInSlotOrderSkippingEmptyAndFallenSlots) {
  foe(1);
  enemy(2, "", 30);      // hit points but no name
  foe(3).e_hp = 0;       // a name but no hit points
  foe(4).e_ailment = 3;  // petrified: still visited, its tick ends the turn
  std::vector<std::pair<int, int>> frames;
  host.on_repaint = [&] {
    if (f().mark2.left() > 0) frames.push_back({f().mark2.left(), f().mark2.top()});
  };
  script({{2, 0}, {6, 1}});
  no_assist();
  g().acting_slot = 0;
  g().sel_target = 3;
  battle::next_enemy_action(g());
  EXPECT_EQ(said(), lines({"敵1の攻撃", "でこぴん>Lv1でこぴん", "1のダメージを受けた",
                           "敵4は石化して動けない････", "ライズの攻撃"}));
  EXPECT_EQ(g().acting_slot, 0);
  EXPECT_EQ(g().sel_target, 0) << "the phase closed";
  ASSERT_FALSE(frames.empty());
  EXPECT_EQ(frames.front(), std::make_pair(f().cg.left(), f().cg.top()));
  EXPECT_EQ(frames.back(), std::make_pair(f().cg.left() + 100, f().cg.top() + 100));
  EXPECT_EQ(f().mark2.left(), -100);
  EXPECT_TRUE(f().battle_box.visible());
}

TEST_F(Turns, NobodyLeftOpensTheHerosTurnAtOnce) {
  foe(2).e_hp = -3;
  g().sel_target = 2;
  no_assist();
  battle::next_enemy_action(g());
  EXPECT_EQ(said(), lines({"ライズの攻撃"}));
  EXPECT_EQ(g().sel_target, 0);
  // Assists may leave enemies below 0: the turn raises them to 1; exactly 0 stays for the pass.
  foe(1).e_hp = -5;
  foe(3).e_hp = 0;
  no_assist();
  battle::hero_turn(g());
  EXPECT_EQ(g().units[1].e_hp, 1);
  EXPECT_EQ(g().units[3].e_hp, 0);
  EXPECT_EQ(g().units[2].e_hp, 1) << "slot 2 too, still not gone";
}

TEST_F(Turns, PromptIsTypedWithoutPause) {
  g().my.msg_wait = 900;
  foe(1);
  const auto t0 = host.clock;
  no_assist();
  battle::hero_turn(g());
  EXPECT_EQ(host.clock - t0, 70);
  EXPECT_EQ(g().my.msg_wait, 900);
}

// A revived or summoned enemy in a later slot acts in the same phase.
TEST_F(Turns, GhostSummonedIntoALaterSlotActsInTheSamePhase) {
  enemy(1, "術師", 50, 0, 9);
  g().units[3].e_attr = 2;
  script({{11, 0},  // job 9: 堕天使の水
          {2, 1},
          {4, 2},  // amount 1 + 10 / 5 + 1, slot 3
          {50, 7},
          {100, 30},
          {100, 40},
          {100, 50},  // the ghost
          {11, 4},
          {2, 0}});  // the ghost (job 22) flicks
  no_assist();
  battle::next_enemy_action(g());
  EXPECT_EQ(said(), lines({"術師の攻撃", "魔術>堕天使の水", "【人魂】を召喚した", "人魂の攻撃",
                           "でこぴん>Lv1でこぴん", "1のダメージを受けた", "ライズの攻撃"}));
  const game::tenemy& ghost = g().units[3];
  EXPECT_EQ(ghost.e_lv, 7);
  EXPECT_EQ(ghost.e_spirits, 29) << "30, worn by its action";
  EXPECT_EQ(ghost.e_max_mp, 40);
  EXPECT_EQ(ghost.e_max_hp, 70);
  EXPECT_EQ(ghost.e_hp, 70);
  EXPECT_EQ(ghost.e_attr, 2) << "the slot's attribute stays";
  EXPECT_EQ(g().units[1].e_mp, 18);
  platform::Canvas pic;
  ASSERT_TRUE(pic.load_bitmap(dir.cg("ghost.bmp")));
  EXPECT_EQ(f().bak3.canvas().image(), pic.image());
}

TEST_F(Turns, RevivedEnemyActsAndAMissingGhostPictureKeepsTheHolder) {
  dir.remove("cg/ghost.bmp");
  enemy(2, "術師", 50, 0, 9);
  foe(4).e_hp = 0;
  g().units[4].e_ailment = 9;
  script({{11, 0},
          {2, 0},
          {4, 3},  // revive slot 4: 0 + 0 / 5 + 1
          {2, 0}});
  no_assist();
  battle::next_enemy_action(g());
  EXPECT_EQ(said(), lines({"術師の攻撃", "魔術>堕天使の水", "敵4が生き返った", "敵4の攻撃",
                           "でこぴん>Lv1でこぴん", "1のダメージを受けた", "ライズの攻撃"}));
  EXPECT_EQ(g().units[4].e_hp, 1);
  EXPECT_EQ(g().units[4].e_ailment, 0);

  const auto before = f().bak.canvas().image();
  g().units[2].e_mp = 20;
  // A ghost called into slot 1, before the acting slot, waits for the next phase.
  script({{11, 0}, {2, 0}, {4, 0}, {50, 1}, {100, 1}, {100, 1}, {100, 1}, {2, 0}});
  no_assist();
  g().units[1] = game::tenemy{};
  battle::next_enemy_action(g());
  EXPECT_EQ(f().bak.canvas().image(), before) << "no ghost picture: the holder keeps its own";
  EXPECT_EQ(g().units[1].e_name, "人魂");
  EXPECT_EQ(said().back(), u8("ライズの攻撃"));
}

// Thousands of lost turns: the chain is a loop, so the stack stays where it was.
TEST_F(Turns, ASleepingHeroLosesThousandsOfTurnsOnAFlatStack) {
  foe(1);
  g().my.hero_state = 1;
  constexpr int turns = 3000;
  for (int i = 0; i < turns; ++i) {
    rng.expect(2, 0);  // the flick
    rng.expect(3, 1);  // still asleep
  }
  rng.expect(2, 0);
  rng.expect(3, 0);  // awake at last
  no_assist();
  std::uintptr_t deepest = UINTPTR_MAX, shallowest = 0;
  host.on_repaint = [&] {
    char here;
    auto a = reinterpret_cast<std::uintptr_t>(&here);
    deepest = std::min(deepest, a);
    shallowest = std::max(shallowest, a);
  };
  battle::next_enemy_action(g());
  EXPECT_EQ(g().my.hero_state, 0);
  EXPECT_EQ(g().my.hp, 100000 - turns - 1);
  EXPECT_LT(shallowest - deepest, 64u * 1024u) << "the stack grew with the turns";
  const auto m = said();
  EXPECT_EQ(m.size(), 3u * (turns + 1) + turns + 2);
  EXPECT_EQ(m[m.size() - 2], u8("ライズは目を覚ました！"));
  EXPECT_EQ(m.back(), u8("ライズの攻撃"));
}

// A confused blow that leaves the last enemy at exactly 0 would leave the hero a target box with
// nobody in it: the defeat pass collects it at the next prompt and the battle is won.
TEST_F(Turns, TheLastEnemyLeftAtZeroIsCollectedInsteadOfAnEmptyPrompt) {
  foe(1).e_hp = 15;
  g().my.spirits = 15;
  g().my.hero_state = 8;
  host.answers = {false};
  script({{3, 1},
          {3, 2},
          {4, 0},   // confused: the blow of 15 on slot 1
          {3, 0},   // the next turn: sane again
          {50, 1},  // no assist
          {2, 0},
          {10, 1},
          {6, 1}});  // the pass: experience, money, no drop
  f().danjyon_box.set_visible(false);
  battle::hero_turn(g());
  EXPECT_EQ(said(),
            lines({"ライズは混乱している････", "敵1を攻撃した\r\r15ダメージ与えた",
                   "ライズは正気を取り戻した！", "敵1を倒した", "1expの経験値を得た\r30円手に入れた"}));
  EXPECT_FALSE(f().battle_box.visible());
  EXPECT_TRUE(f().danjyon_box.visible());
}
