/*
 * Starts ordinary and boss battles on scripted random draws and checks the enemies, messages,
 * pictures and simulated time that result. Draws are queued as range and result in the order the
 * code asks for them: the count of enemies, a block for each enemy, then the first-strike roll,
 * with no_assist() before the hero's prompt. Helper methods queue the blocks, so a change in the
 * order or range of a draw must be made there too. The last tests call the name and target pickers
 * directly.
 */
#include <gtest/gtest.h>

#include "battle/start.h"
#include "battle/units.h"
#include "support/battle_builders.h"

namespace {

// Area 2 caps an ordinary encounter at two enemies, and tier 1 leaves the rolled level unshifted.
// The boss's numbers differ from what a level 5 escort gets, so a mix-up of the two shows.
struct Encounter : BattleFixture {
  Encounter() {
    g().area.area_no = 2;
    g().area.area_tier = 1;
    g().area.boss_name = "ボス";
    g().area.boss_spirit_name = "ボス霊";
    g().area.boss_line = "よく来たな";
    g().area.boss_lv = 9;
    g().area.boss_hp = 90;
    g().area.boss_mp = 30;
    g().area.boss_attr = 3;
    g().area.boss_job = 4;
    g().area.boss_spirits = 44;
  }
  // The draws of one ordinary enemy: level roll, then name, numbers and job in their order.
  void ordinary(int level_roll, int L, int job_range, int job = 0, int attr = 0, int name = 0) {
    // L is both the expected level and the range of the hit point draw, so a wrong level already
    // breaks the script. The other results add to a base: at L = 8, a draw of 3 gives 5 x 8 + 5 +
    // 3 = 48 hit points.
    script({{12, level_roll}, {226, name}, {100, 0}, {L, 0}, {8, 0}, {job_range, job}, {5, attr}, {8, 0}});
  }
  void escort(int L, int job_range, int job = 0) {
    // Same order as an ordinary enemy, but with ranges 13 and 10 where that one has 8. The level
    // roll of 4 means no shift.
    script({{12, 4}, {226, 0}, {100, 0}, {L, 0}, {13, 0}, {job_range, job}, {5, 0}, {10, 0}});
  }
  int filled() {
    int n = 0;
    for (int s = 1; s <= 4; ++s) n += !g().units[s].e_name.empty();
    return n;
  }
};

}  // namespace

// Random(9) gives the number of enemies before the area's cap (its number, at most 4).
TEST_F(Encounter, NumberOfEnemiesByRollAndArea) {
  struct Case {
    int area, roll, n;
  };
  // Before the cap, rolls 0 to 3 give two enemies, 4 and 5 one, 6 and 7 three, and 8 four. Roll 8
  // thus gives 4 in area 5 but 3 in area 3.
  const Case cases[] = {
      {2, 0, 2}, {2, 3, 2}, {2, 4, 1}, {2, 5, 1}, {2, 6, 2}, {2, 7, 2}, {2, 8, 2}, {5, 0, 2}, {5, 3, 2},
      {5, 4, 1}, {5, 5, 1}, {5, 6, 3}, {5, 7, 3}, {5, 8, 4}, {3, 8, 3}, {0, 0, 1},  // an area numbered 0
                                                                                    // still meets one enemy
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << "area " << c.area << " roll " << c.roll);
    g().area.area_no = c.area;
    script({{9, c.roll}});
    for (int k = 0; k < c.n; ++k) ordinary(4, 5, 3);
    script({{10, 1}});
    no_assist();
    battle::start_battle(g());
    EXPECT_EQ(filled(), c.n);
    std::string announcement;
    for (int k = 0; k < c.n; ++k) announcement += "名0が現れた\r";
    EXPECT_EQ(said(), lines({announcement, "ライズの攻撃"}));
    EXPECT_TRUE(f().battle_box.visible());
    EXPECT_TRUE(f().battle.w1_b.visible());
    EXPECT_TRUE(f().battle.w2_b.visible());
    // The fixture is reused from row to row, so this also shows that enemies of a larger previous
    // encounter are cleared away.
    for (int s = c.n + 1; s <= 4; ++s) EXPECT_EQ(g().units[s].e_ailment, 9) << "slot " << s << " stays empty";
  }
}

// Random(12) shifts the hero's level; the area's tier adds tier - 1; below 1 is 1.
TEST_F(Encounter, LevelShiftByRoll) {
  struct Case {
    int lv, tier, roll, L;
  };
  // Rolls 0, 1, 3, 8, 9 and 10 shift by -2, -1, -1, +1, +2 and -3; 4, 7 and 11 by nothing. With
  // tier 4 and roll 9, level 5 becomes 5 + 2 + 3 = 10.
  const Case cases[] =
      {
          {5, 1, 0, 3},  {5, 1, 1, 4},  {5, 1, 3, 4}, {5, 1, 4, 5},  {5, 1, 7, 5},
          {5, 1, 11, 5}, {5, 1, 8, 6},  {5, 1, 9, 7}, {5, 1, 10, 2}, {5, 4, 9, 10},
          {5, 0, 0, 2},  {1, 0, 10, 1}, {1, 0, 9, 2},  // a level-1 hero in the first tier meets level 1 (or 2
                                                       // at best)
      };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << "lv " << c.lv << " tier " << c.tier << " roll " << c.roll);
    g().my.lv = c.lv;
    g().area.area_tier = c.tier;
    script({{9, 4}});
    // The job range follows the hero's level and the tier, not the enemy's shifted level.
    ordinary(c.roll, c.L, c.lv / 2 + c.tier);
    script({{10, 1}});
    no_assist();
    battle::start_battle(g());
    const game::tenemy& e = g().units[1];
    EXPECT_EQ(e.e_lv, c.L);
    EXPECT_EQ(e.e_max_hp, 5 * c.L + 5);
    EXPECT_EQ(e.e_hp, e.e_max_hp);
    EXPECT_EQ(e.e_max_mp, 8);
    EXPECT_EQ(e.e_spirits, 2 * c.L + c.L / 2);
    EXPECT_EQ(e.e_ailment, 0);
  }
}

TEST_F(Encounter, OrdinaryEnemyTakesEveryDrawInOrder) {
  g().my.lv = 6;
  g().area.area_tier = 2;  // L = 6 + 1 + 1 = 8; job range 6 / 2 + 2 = 5
  script({{9, 4}, {12, 8}, {226, 12}, {100, 5}, {8, 3}, {8, 7}, {5, 4}, {5, 2}, {8, 5}, {10, 1}});
  no_assist();
  battle::start_battle(g());
  const game::tenemy& e = g().units[1];
  EXPECT_TEXT(e.e_name, "名12");
  EXPECT_EQ(e.e_max_hp, 48);
  EXPECT_EQ(e.e_max_mp, 15);
  EXPECT_EQ(e.e_job, 4);
  EXPECT_EQ(e.e_attr, 2);
  EXPECT_EQ(e.e_spirits, 16 + 4 + 5);
  EXPECT_TEXT(e.e_spirit_name, "霊2");
  EXPECT_TRUE(f().e_state.visible()) << "its label shows";
  EXPECT_EQ(f().bak.canvas().image(), [&] {
    platform::Canvas c;
    c.load_bitmap(dir.cg("unit4.bmp"));
    return c.image();
  }());
  // The 64 pixel picture is stretched over a quarter of 100 pixels, so the middle at 50 shows
  // source pixel 32.
  EXPECT_EQ(pixel(50, 50), f().bak.canvas().pixel(32, 32)) << "the portrait fills its quarter";
}

TEST_F(Encounter, EnemiesStrikeFirstOneTimeInTen) {
  script({{9, 4}});
  ordinary(4, 5, 3);
  script({{10, 0}});
  script({{11, 0}, {2, 0}});  // job 0: でこぴん, a blow of 0 + (11 / 15 + 5) / 4 + 1 = 2, + 2 x area
  no_assist();
  battle::start_battle(g());
  EXPECT_EQ(said(), lines({"名0が現れた\r", "敵の先制攻撃", "名0の攻撃", "でこぴん>Lv1でこぴん",
                           "6のダメージを受けた", "ライズの攻撃"}));
  // The hero starts at 60: the blow is 2 plus 2 x area 2, which makes 6.
  EXPECT_EQ(g().my.hp, 54);
  EXPECT_EQ(g().units[1].e_spirits, 11) << "worn by one";
  EXPECT_EQ(g().acting_slot, 0);
  EXPECT_EQ(g().sel_target, 0);
  EXPECT_TRUE(f().battle_box.visible());
}

TEST_F(Encounter, BossBattleNamesTheBossFirstAndPausesForItsLine) {
  struct Case {
    int area, units;
  };
  for (Case c : {Case{2, 2}, Case{3, 3}, Case{4, 4}, Case{7, 4}}) {
    SCOPED_TRACE(c.area);
    g().area.area_no = c.area;
    // Each unit needs a block of draws, the boss in slot 1 included; the area's boss data then
    // stand in that slot instead of the drawn numbers.
    for (int k = 0; k < c.units; ++k) escort(5, 3);
    script({{10, 1}});
    no_assist();
    battle::start_boss_battle(g());
    EXPECT_EQ(filled(), c.units);
    std::string announcement = "ボスが現れた\r";
    for (int k = 1; k < c.units; ++k) announcement += "名0が現れた\r";
    EXPECT_EQ(said(), lines({announcement, "「よく来たな」", "ライズの攻撃"}));
    const game::tenemy& boss = g().units[1];
    EXPECT_EQ(boss.e_lv, 9);
    EXPECT_EQ(boss.e_hp, 90);
    EXPECT_EQ(boss.e_max_hp, 90);
    EXPECT_EQ(boss.e_mp, 30);
    EXPECT_EQ(boss.e_attr, 3);
    EXPECT_EQ(boss.e_job, 4);
    EXPECT_EQ(boss.e_spirits, 44);
    EXPECT_TEXT(boss.e_spirit_name, "ボス霊");
    EXPECT_EQ(g().units[2].e_max_hp, 4 * 5 + 5) << "escorts are weaker in hit points";
    EXPECT_EQ(g().units[2].e_spirits, 15);
  }
}

TEST_F(Encounter, BossPauses300And400Milliseconds) {
  // With the message wait at 0, the clock counts just the typing and the two fixed pauses.
  g().my.msg_wait = 0;
  escort(5, 3);
  escort(5, 3);
  script({{10, 1}});
  no_assist();
  battle::start_boss_battle(g());
  // The announcement (13 + 12 bytes: 14 steps of 10 ms), 300 ms, the line (14 bytes: 8 steps),
  // 400 ms, the prompt (12 bytes: 7 steps).
  EXPECT_EQ(host.clock, 140 + 300 + 80 + 400 + 70);
}

TEST_F(Encounter, CatBossUsesTheFallbackPictureAndLabel) {
  g().area.boss_job = 26;
  escort(5, 3);
  escort(5, 3);
  script({{10, 1}});
  no_assist();
  battle::start_boss_battle(g());
  platform::Canvas cat;
  ASSERT_TRUE(cat.load_bitmap(dir.cg("unit19.bmp")));
  EXPECT_EQ(f().bak.canvas().image(), cat.image());
  EXPECT_NE(f().e_state.caption().find("キャット"), std::string::npos);
}

// Neither the job's picture nor the fallback: the holder keeps its picture and the battle goes on.
TEST_F(Encounter, MissingPicturesLeaveTheHolderAsItWas) {
  dir.remove("cg/unit3.bmp");
  dir.remove("cg/unit19.bmp");
  const auto before = f().bak.canvas().image();
  script({{9, 4}});
  ordinary(4, 5, 3, 2);  // job 2 still has its picture
  script({{10, 1}});
  no_assist();
  battle::start_battle(g());
  // Shows that a picture which exists does replace the holder's, so the unchanged image below
  // comes from the missing files.
  EXPECT_NE(f().bak.canvas().image(), before);
  ui::drawing_canvas(f().bak).fill_rect(0, 0, 64, 64, portrait_colour(1));
  const auto kept = f().bak.canvas().image();
  // Level 10 widens the job range to 6; at level 5 it is 3, and job 3 could not be drawn.
  g().my.lv = 10;  // job range 10 / 2 + 1
  script({{9, 4}});
  ordinary(4, 10, 6, 3);
  script({{10, 1}});
  no_assist();
  battle::start_battle(g());
  EXPECT_EQ(f().bak.canvas().image(), kept);
  EXPECT_EQ(said().back(), u8("ライズの攻撃"));
}

TEST_F(Encounter, RandomNamesComeFromTheTableOrFromFourSyllables) {
  script({{226, 7}, {100, 0}});
  EXPECT_TEXT(battle::make_random_name(g()), "名7");
  script({{226, 7}, {100, 99}});
  EXPECT_TEXT(battle::make_random_name(g()), "名7");
  // A second roll of 1 builds the name from syllables, though the table index is drawn first all
  // the same. Each of the four syllables takes two bytes, as one full-width or two half-width
  // characters, hence the size of 8.
  script({{226, 7}, {100, 1}, {92, 0}, {92, 66}, {92, 65}, {92, 91}});
  const std::string made = battle::make_random_name(g());
  EXPECT_TEXT(made, "アﾁｬポﾐｰ");
  EXPECT_EQ(made.size(), 8u);
}

TEST_F(Encounter, PickRandomEnemyFindsTheLivingOrGivesUp) {
  enemy(3, "生存", 5);
  enemy(1, "倒れた", 5).e_hp = 0;
  // A draw of r means slot r + 1: slot 1 has fallen, 2 and 4 are empty, and 3 is alive.
  script({{4, 0}, {4, 1}, {4, 3}, {4, 2}});
  EXPECT_EQ(battle::pick_random_enemy(g()), 3);
  g().units[3].e_hp = -4;
  // After 150 failed tries the result is 0, which is no enemy's slot.
  for (int i = 0; i < 150; ++i) rng.expect(4, i % 4);
  EXPECT_EQ(battle::pick_random_enemy(g()), 0);
}

// The spirit-name table has 256 lines: counts of 2560 and more take its last name.
TEST_F(Encounter, SpiritNamesOfHugeCountsTakeTheLastLine) {
  struct Case {
    int spirits;
    const char* name;
  };
  // The line is the count / 10, held within 0 to 255, so a negative count takes the first name.
  const Case cases[] = {{0, "霊0"},      {29, "霊2"},        {2559, "霊255"},
                        {2560, "霊255"}, {1000000, "霊255"}, {-15, "霊0"}};
  for (const Case& c : cases) EXPECT_TEXT(battle::spirit_name_for(g(), c.spirits), c.name) << c.spirits;
}
