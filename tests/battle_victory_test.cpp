/*
 * Checks what follows when enemies fall, from the defeat pass to the end of the battle and the
 * ending panel. resolve_defeats goes through the slots, pays experience and money, handles
 * level-ups and offers spirits; with nobody left it rolls for a drop and ends the battle,
 * otherwise the enemies act. The EndOfBattle tests call world::end_battle directly, so they need
 * no reward draws. Scripted draws and queued answers must follow the order in which the pass asks
 * for them.
 */
#include <gtest/gtest.h>

#include "battle/victory.h"
#include "support/battle_builders.h"
#include "ui/status.h"
#include "world/battle_end.h"

namespace {

// At level 10 the experience rows are easy to hit by the enemy's level. The dungeon box starts
// hidden so that its return proves the battle ended, and items 0 to 252 are named so that a drop
// can pick any of them.
struct Victory : BattleFixture {
  Victory() {
    g().my.lv = 10;
    g().my.stars = 3;
    g().my.exp = 0;
    f().danjyon_box.set_visible(false);
    for (int i = 0; i < 253; ++i) g().tables.item_table[i].name = "品" + text::dec(i);
  }
};

}  // namespace

// Experience by the level of the fallen against the hero's: the range drawn and its base.
TEST_F(Victory, ExperienceTable) {
  struct Case {
    int enemy_lv, hero_lv;
    bool boss;
    int range, base;
  };
  // The gain is the base plus the draw: equal levels give 10 plus 0 to 2. A boss ignores the level
  // difference. In the last two rows the difference does not fit in an int, and a wrapped one
  // would land at the wrong end of the table.
  const Case cases[] = {
      {1, 10, false, 2, 1},
      {8, 10, false, 2, 1},
      {9, 10, false, 2, 5},
      {10, 10, false, 3, 10},
      {11, 10, false, 7, 20},
      {12, 10, false, 11, 30},
      {13, 10, false, 20, 40},
      {99, 10, false, 20, 40},
      {1, 10, true, 10, 90},
      {-2147483647, 2147483647, false, 2, 1},
      {2147483647, -2147483647, false, 20, 40},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.enemy_lv << " vs " << c.hero_lv);
    int base = 0;
    EXPECT_EQ(battle::experience_range(c.enemy_lv, c.hero_lv, c.boss, &base), c.range);
    EXPECT_EQ(base, c.base);
  }
}

// Each fallen enemy in slot order: its zoom, its rewards and its own spirit offer.
TEST_F(Victory, TwoEnemiesFallenByOneCommandEachOfferTheirSpirit) {
  enemy(1, "敵1", 10, 0, 0, 10).e_hp = 0;
  // Hit points below 0 count as fallen just like 0.
  enemy(3, "敵3", 10, 0, 25, 12).e_hp = -7;
  g().units[3].e_spirits = 80;
  g().units[3].e_spirit_name = "強い霊";
  g().units[1].e_spirit_name = "弱い霊";
  enemy(2, "敵2", 10).e_hp = 0;
  g().units[2].e_ailment = 9;  // fell earlier: not rewarded twice
  // Answers are used in the order of the questions: slot 1's spirit is refused, slot 3's is taken.
  host.answers = {false, true};
  // Experience and money are drawn for each fallen enemy, but the drop is rolled once, after the
  // last of them.
  script({{3, 2},
          {10, 3},  // slot 1: 10 + 2 exp; 5 + 3 yen
          {11, 4},
          {10, 0},   // slot 3: 30 + 4; 100 + 3 yen (1 in 10)
          {6, 1}});  // no drop
  battle::resolve_defeats(g());
  EXPECT_EQ(said(), lines({"敵1を倒した", "12expの経験値を得た\r8円手に入れた", "敵3を倒した",
                           "34expの経験値を得た\r103円手に入れた", "敵の精霊【強い霊】を奪った"}));
  ASSERT_EQ(host.questions.size(), 2u);
  EXPECT_EQ(u8(host.questions[0]),
            u8("敵の精霊【弱い霊】△10を奪いますか？\r\rアナタの精霊\r＞【ｽﾀｰﾀﾞﾝｽ】△15"));
  // The refusal left the hero's own spirit in place, so the second question still shows it.
  EXPECT_EQ(u8(host.questions[1]),
            u8("敵の精霊【強い霊】△80を奪いますか？\r\rアナタの精霊\r＞【ｽﾀｰﾀﾞﾝｽ】△15"));
  EXPECT_EQ(u8(g().my.spirit_name), u8("強い霊"));
  EXPECT_EQ(g().my.spirits, 80) << "replaced, not added";
  EXPECT_EQ(g().my.exp, 46);
  EXPECT_EQ(g().my.money, 100 + 8 + 103);
  EXPECT_TRUE(f().danjyon_box.visible()) << "the battle ended";
  for (int s = 1; s <= 4; ++s) EXPECT_EQ(g().units[s].e_ailment, 9);
}

TEST_F(Victory, ARemainingEnemyHandsOverToTheEnemies) {
  enemy(1, "敵1", 10).e_hp = 0;
  enemy(2, "敵2", 10, 0, 26);
  g().my.def = 100;
  // No drop is rolled here, because an enemy is still standing.
  script({{2, 0}, {10, 1}});  // experience 1 + 0, money
  script({{2, 0}});           // 敵2 flicks
  no_assist();
  battle::resolve_defeats(g());
  EXPECT_EQ(said(), lines({"敵1を倒した", "1expの経験値を得た\r8円手に入れた", "敵2の攻撃",
                           "でこぴん>Lv1でこぴん", "1のダメージを受けた", "ライズの攻撃"}));
  EXPECT_EQ(g().units[1].e_hp, 0);
  // The mark 9 tells later passes that this enemy is already collected, although its hit points
  // stay at 0.
  EXPECT_EQ(g().units[1].e_ailment, 9);
  EXPECT_FALSE(f().e_state.visible());
}

TEST_F(Victory, LevelUpLosesTheExcessAndMayTeachASkill) {
  struct Case {
    int skill_roll, level_before;
    std::vector<std::string> last;
    int level_after, money;
  };
  // An unknown skill is learned at level 1, a known one gains a level, and one already at 10 pays
  // 1000 yen instead.
  const Case cases[] = {
      {0, 0, {"【剣術】を修得した！"}, 1, 0},
      {14, 9, {"【ダンス】のLvが1あがった！"}, 10, 0},
      {3, 10, {"ボーナス1000円を入手した！"}, 10, 1000},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.skill_roll);
    auto& my = g().my;
    my.exp = 95;
    // Reset for each row, since the level-up of the previous one left 11 and would change the
    // experience draw.
    my.lv = 10;
    my.money = 0;
    my.max_hp = 60, my.hp = 3, my.max_mp = 20, my.mp = 0;
    // Random(15) plus 2 reaches skills 2 to 16, so the special skills from 17 up are not taught
    // this way.
    const int s = c.skill_roll + 2;
    my.skill_lv[s] = static_cast<game::byte>(c.level_before);
    enemy(1, "敵1", 10, 0, 0, 10).e_hp = 0;
    host.answers = {false};
    const auto t0 = host.clock;
    // In order: experience, money, the gains in maximum Hp and Mp, whether a skill is taught (0 is
    // yes), which skill, and the drop.
    script({{3, 2}, {10, 1}, {5, 4}, {2, 1}, {3, 0}, {15, c.skill_roll}, {6, 1}});
    battle::resolve_defeats(g());
    auto want = lines({"敵1を倒した", "12expの経験値を得た\r8円手に入れた", "ライズはLVUPした",
                       "最大Hpが10増えた", "最大Mpが2増えた", "ライズは回復した"});
    for (auto& m : c.last) want.push_back(u8(m));
    EXPECT_EQ(said(), want);
    EXPECT_EQ(my.lv, 11);
    EXPECT_EQ(my.exp, 0) << "107 is not 7: the excess is lost";
    EXPECT_EQ(my.max_hp, 70);
    EXPECT_EQ(my.hp, 70 + 70 / 4) << "full, and the end of battle's quarter on top until the refresh caps it";
    EXPECT_EQ(my.max_mp, 22);
    EXPECT_EQ(my.skill_lv[s], c.level_after);
    EXPECT_EQ(my.money, 8 + c.money);
    EXPECT_GE(host.clock - t0, 200);
  }
}

// A level-up after the first fallen changes the hero's level for the second.
TEST_F(Victory, SecondFallenCountsTheNewLevel) {
  g().my.exp = 99;
  enemy(1, "敵1", 10, 0, 0, 10).e_hp = 0;
  enemy(2, "敵2", 10, 0, 0, 10).e_hp = 0;
  host.answers = {false, false};
  script({{3, 0},
          {10, 1},
          {5, 0},
          {2, 0},
          {3, 1},  // level 11, no skill
          {2, 1},
          {10, 1},  // 10 is now below 11: 5 + 1 exp
          {6, 1}});
  battle::resolve_defeats(g());
  // 99 + 10 levels the hero up and resets experience to 0; the second enemy then adds 5 + 1. At
  // the old level it would have drawn from Random(3) on a base of 10.
  EXPECT_EQ(g().my.exp, 6);
}

// d = 6 - luck / 10, at least 2; an owned or unnamed item never drops.
TEST_F(Victory, DropTable) {
  struct Case {
    int luck, range, roll;
    std::vector<std::pair<int, int>> pick;
    int owned;
    bool found;
  };
  // Luck 39 gives 6 - 3 = 3 and luck 40 gives 2; luck 200 would give -14 and is held at 2.
  // Negative luck widens the range: -20 gives 8. A roll of 0 drops.
  const Case cases[] = {
      {0, 6, 1, {}, -1, false},
      {0, 6, 0, {{252, 40}}, -1, true},
      {39, 3, 0, {{252, 40}}, -1, true},
      {40, 2, 0, {{252, 40}}, -1, true},
      {200, 2, 1, {}, -1, false},
      {-20, 8, 0, {{252, 40}}, -1, true},
      // Every named item held once: the pick gives up after 254 redraws and nothing drops.
      {0, 6, 0, {}, 1, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << "luck " << c.luck << " roll " << c.roll);
    auto& my = g().my;
    my.luck = c.luck;
    for (int i = 0; i < 253; ++i) my.item_count[i] = c.owned == 1 ? 1 : 0;
    enemy(1, "敵1", 10, 0, 0, 10).e_hp = 0;
    host.answers = {false};
    // Experience is not reset between rows: 10 each makes 70 after seven, still short of a
    // level-up. Further rows could reach one, and its draws are not scripted here.
    script({{3, 0}, {10, 1}, {c.range, c.roll}});
    for (auto [n, r] : c.pick) rng.expect(n, r);
    if (c.owned == 1) {
      rng.expect(252, 40);
      for (int i = 0; i < 254; ++i) rng.expect(253, 41);
    }
    battle::resolve_defeats(g());
    const auto m = said();
    const std::string found = u8("ライズは【品40】を見つけた！");
    // The find must be the last message, as the drop comes after the rewards.
    EXPECT_EQ(!m.empty() && m.back() == found, c.found);
    if (c.found) {
      EXPECT_EQ(my.item_count[40], 1);
    }
  }
}

// Everything the end of a battle should clear starts out filled or showing: four named enemies,
// both boxes and both marks.
struct EndOfBattle : BattleFixture {
  EndOfBattle() {
    g().my.lv = 10;
    g().my.money = 0;
    for (int s = 1; s <= 4; ++s) enemy(s, "敵", 10);
    f().battle_box.set_visible(true);
    f().w_box.set_visible(true);
    f().mark.move_to(10, 10);
    f().mark2.move_to(10, 10);
  }
};

TEST_F(EndOfBattle, OrdinaryBattleRecoversALittleAndBlacksThePicture) {
  auto& my = g().my;
  // Hp gains a quarter of its maximum, 1 + 60 / 4 = 16. Mp gains 3 and may stay below 0; it is not
  // lifted to 0 first.
  my.hp = 1, my.max_hp = 60, my.mp = -5, my.max_mp = 10, my.hero_state = 3;
  // Painted white first, so that black in opposite corners can only come from the end of the
  // battle.
  ui::drawing_canvas(f().cg).fill_rect(0, 0, 200, 200, platform::colors::white);
  const auto t0 = host.clock;
  world::end_battle(g());
  EXPECT_EQ(my.hp, 16);
  EXPECT_EQ(my.mp, -2);
  EXPECT_EQ(my.hero_state, 0);
  EXPECT_EQ(host.clock - t0, 26);
  EXPECT_EQ(pixel(0, 0), platform::colors::black);
  EXPECT_EQ(pixel(199, 199), platform::colors::black);
  EXPECT_TRUE(f().danjyon_box.visible());
  EXPECT_TRUE(f().d_state.visible());
  EXPECT_FALSE(f().battle_box.visible());
  EXPECT_FALSE(f().w_box.visible());
  EXPECT_EQ(f().mark.left(), -100);
  EXPECT_EQ(f().mark2.top(), -100);
  for (int s = 1; s <= 4; ++s) {
    EXPECT_TRUE(g().units[s].e_name.empty());
    EXPECT_EQ(g().units[s].e_ailment, 9);
    EXPECT_FALSE(f().enemy_labels()[s - 1]->visible());
  }
  EXPECT_TRUE(said().empty());
}

TEST_F(EndOfBattle, BossRewardsByArea) {
  struct Case {
    int area;
    std::vector<std::string> messages;
    int money;
    std::vector<std::pair<int, int>> flags;  // index, value after
  };
  // At level 10 the first find is 400 + 100 x area, and areas from 8 up add a fixed second one:
  // 1200 + 7000 = 8200 in area 8.
  const Case cases[] = {
      {2, {"金塊600円を発見した"}, 600, {{3, 1}}},
      {3, {"金塊700円を発見した"}, 700, {{4, 1}}},
      {6, {"金塊1000円を発見した"}, 1000, {{7, 1}}},
      {8, {"金塊1200円を発見した", "金塊7000円を発見した"}, 8200, {{9, 1}}},
      {9, {"金塊1300円を発見した", "金塊5000円を発見した"}, 6300, {{9, 0}, {10, 1}}},
      {10,
       {"金塊1400円を発見した", "土地だけが残った・・・・", "金塊8000円を発見した"},
       9400,
       {{10, 1}, {11, 1}}},
      {11, {"金塊1500円を発見した", "土地だけが残った・・・・", "金塊9000円を発見した"}, 10500, {{11, 1}}},
      {12, {"金塊1600円を発見した", "金塊15000円を発見した"}, 16600, {{12, 0}}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.area);
    g().my.money = 0;
    g().my.area_flags.fill(0);
    // Raised beforehand to tell a cleared flag from a kept one: areas 9 and 12 clear their own, 10
    // and 11 keep theirs.
    g().my.area_flags[9] = g().my.area_flags[10] = g().my.area_flags[11] = g().my.area_flags[12] = 1;
    g().area.area_no = c.area;
    // Set again for each row because the end of the battle clears it.
    g().boss_battle = true;
    f().map_box.set_visible(false);
    f().danjyon_box.set_visible(true);
    g().area.area_name = "ここ";
    world::end_battle(g());
    std::vector<std::string> want;
    for (auto& m : c.messages) want.push_back(u8(m));
    want.push_back(u8("････ライズはここから地上へ出た"));  // the way out of the dungeon
    EXPECT_EQ(said(), want);
    EXPECT_EQ(g().my.money, c.money);
    for (auto [i, v] : c.flags) EXPECT_EQ(g().my.area_flags[i], v) << "flag " << i;
    EXPECT_FALSE(g().boss_battle);
    EXPECT_TRUE(f().map_box.visible()) << "out of the dungeon";
    EXPECT_FALSE(f().danjyon_box.visible());
  }
}

TEST_F(EndOfBattle, TheLastBossEndsTheGame) {
  g().my.lv = 20;
  // Area 7 ends the game instead of leading out of the dungeon, so there is no message about
  // leaving and the map stays hidden.
  g().area.area_no = 7;
  g().boss_battle = true;
  world::end_battle(g());
  EXPECT_EQ(said(),
            lines({"金塊1400円を発見した", "金塊3000円を発見した", "この世界を統括した", "クリア！！！"}));
  EXPECT_EQ(g().my.money, 4400);
  EXPECT_EQ(g().my.area_flags[8], 1);
  EXPECT_TRUE(g().boss_battle) << "the game has ended";
  EXPECT_TRUE(f().end_box.visible());
  EXPECT_FALSE(f().map_box.visible());
}

TEST_F(EndOfBattle, EndingPanelHoldsItsPictureAndTexts) {
  ui::Form& form = f();
  for (const char* name : {"end_cg", "star_cl", "Label60", "Label59", "Label58", "Image17", "Label78"})
    EXPECT_EQ(form.find(name)->parent(), &form.end_box) << name;
  // The first 30 bytes are ten whole characters in UTF-8, so the cut splits none.
  EXPECT_EQ(u8(form.battle.Label78.caption()).substr(0, 30), u8("ライジン・スターダンス：").substr(0, 30));
  g().my.stars = 12;
  // The caption takes the number of stars when the status is refreshed, so the count has to be set
  // before.
  ui::refresh_status(g());
  EXPECT_EQ(u8(form.star_cl.caption()), u8("12個の星が天へ昇った････"));
  EXPECT_EQ(form.star_cl.left(), 16);
}
