#include <gtest/gtest.h>

#include "battle/effects.h"
#include "battle/ops.h"
#include "support/battle_builders.h"

namespace {

using platform::Color;
using platform::rgb;
constexpr Color red = rgb(255, 0, 0), green = rgb(0, 255, 0), blue = rgb(0, 0, 255),
                white = rgb(255, 255, 255), magenta = rgb(255, 0, 255), black = rgb(0, 0, 0);

struct Blows : BattleFixture {
  Blows() {
    auto& my = g().my;
    my.attr_sun = 1;
    my.attr_water = 2;
    my.attr_magic = 3;
    my.attr_angel = 4;
    my.atk = 10;
    my.mag = 20;
  }
};

struct Effects : BattleFixture {
  // The picture at the moment of each repaint of an effect, sampled at a few points.
  std::vector<std::vector<Color>> frames;
  std::vector<std::pair<int, int>> points;
  void sample(std::vector<std::pair<int, int>> at) {
    points = std::move(at);
    host.on_repaint = [this] {
      std::vector<Color> c;
      for (auto [x, y] : points) c.push_back(pixel(x, y));
      frames.push_back(c);
    };
  }
};

}  // namespace

// The hero's blow: the attribute bonus against the target's attribute, the family bonus of the
// selected skill, and the total typed as it was dealt.
TEST_F(Blows, DamageEnemyAddsAttributeAndFamilyBonuses) {
  struct Case {
    int attr, skill, amount, total;
  };
  const Case cases[] = {
      {0, 1, 7, 7 + 20},       // 無: no attribute bonus; attack: 2 x atk
      {1, 1, 7, 7 + 4 + 20},   // 太陽 is struck by water
      {2, 9, 7, 7 + 2 + 40},   // 水 by sun; magic: 2 x mag
      {3, 16, 7, 7 + 8 + 40},  // 魔 by angel
      {4, 8, 7, 7 + 6 + 20},   // 天使 by magic
      {0, 17, 7, 7},           // a special skill adds nothing
      {0, 0, 7, 7},            // no skill selected: nothing
      {0, 1, -30, -10},        // a negative total heals, and says so
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << "attr " << c.attr << " skill " << c.skill);
    enemy(2, "スライム", 100, c.attr).e_hp = 50;
    g().sel_target = 2;
    g().sel_skill = static_cast<game::byte>(c.skill);
    battle::damage_enemy(g(), c.amount);
    EXPECT_EQ(g().units[2].e_hp, 50 - c.total);
    EXPECT_EQ(said(), lines({text::dec(c.total) + "ダメージ与えた"}));
  }
}

TEST_F(Blows, DamageHeroSubtractsGuardAndDealsAtLeastOne) {
  struct Case {
    int attr, def, amount, dealt;
  };
  g().area.area_no = 3;  // +6
  const Case cases[] = {
      {0, 0, 10, 16},   {1, 0, 10, 14},                                // 太陽 is guarded by the hero's sun
      {2, 0, 10, 12},   {3, 0, 10, 10}, {4, 0, 10, 8}, {0, 5, 10, 6},  // 2 x def
      {0, 8, 10, 1},                                                   // exactly 0 left: 1
      {0, 1000, 10, 1},                                                // a large defence still deals 1
      {0, 0, -100, 1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << "attr " << c.attr << " def " << c.def << " amount " << c.amount);
    g().my.hp = 60;
    g().my.def = c.def;
    g().my.attr_sun = 1, g().my.attr_water = 2, g().my.attr_magic = 3, g().my.attr_angel = 4;
    enemy(1, "ゴブリン", 10, c.attr);
    g().sel_target = 1;
    host.moves.clear();
    battle::damage_hero(g(), c.amount);
    EXPECT_EQ(g().my.hp, 60 - c.dealt);
    EXPECT_EQ(host.moves.size(), 10u) << "the window shakes";
    EXPECT_EQ(said(), lines({text::dec(c.dealt) + "のダメージを受けた"}));
  }
}

// Four rounds of colour and redraw, 10 ms each half; no colour without a skill.
TEST_F(Effects, FlashUnitShowsTheFamilyColourInItsQuarter) {
  struct Case {
    int skill;
    Color colour;
  };
  const Case cases[] = {{1, red},      {8, red},      {9, white},  {16, white},
                        {17, magenta}, {24, magenta}, {0, Color{}}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.skill);
    frames.clear();
    g().sel_skill = static_cast<game::byte>(c.skill);
    sample({{150, 150}, {50, 50}, {99, 150}});  // inside slot 4, slot 1, just left of slot 4
    const auto t0 = host.clock;
    battle::flash_unit(g(), 4);
    ASSERT_EQ(frames.size(), 8u);
    EXPECT_EQ(host.clock - t0, 80);
    const Color first = c.skill == 0 ? portrait_colour(4) : c.colour;
    EXPECT_EQ(frames[0][0], first);
    EXPECT_EQ(frames[1][0], portrait_colour(4));
    EXPECT_EQ(frames[6][0], first);
    EXPECT_EQ(frames[7][0], portrait_colour(4));
    EXPECT_EQ(frames[0][1], black) << "other quarters are untouched";
    EXPECT_EQ(frames[0][2], black);
  }
  frames.clear();
  battle::flash_unit(g(), 0);
  battle::flash_unit(g(), 5);
  EXPECT_TRUE(frames.empty()) << "a slot outside 1..4 draws nothing";
}

TEST_F(Effects, SweepsAndPulsesDrawTheirFramesAndLeaveThePictureAsItWas) {
  sample({{5, 200 - 8}, {5, 0}, {5, 12}, {105, 100 + 96}, {105, 0}, {110, 110}, {150, 150}, {10, 10}});
  const auto before = f().cg.canvas().image();
  struct Case {
    const char* what;
    void (*effect)(ui::Game&);
    int target;
    std::size_t count;
    // Frames and the sample point (index into the points above) with the colour expected.
    std::vector<std::tuple<std::size_t, std::size_t, Color>> checks;
  };
  const Case cases[] = {
      // The band rises: n = 25 first (y 200..225, off the picture), then 24 (192..217).
      {"white up",
       battle::sweep_white_up,
       0,
       26,
       {{0, 0, black}, {1, 0, white}, {25, 1, white}, {25, 2, white}}},
      {"white down",
       battle::sweep_white_down,
       0,
       26,
       {{0, 1, white}, {0, 2, white}, {24, 0, white}, {25, 0, black}}},
      {"blue, whole", battle::sweep_blue, 0, 25, {{0, 0, blue}, {24, 1, blue}, {24, 0, black}}},
      // Slot 4's quarter: a 12-pixel band from 4n below its top; n = 24 first (y 196..208).
      {"blue, slot 4",
       battle::sweep_blue,
       4,
       25,
       {{0, 3, blue}, {0, 0, black}, {24, 4, black}, {24, 6, black}}},
      {"red pulse, slot 4", battle::pulse_red, 4, 26, {{0, 5, red}, {3, 5, black}, {0, 7, black}}},
      // The whole-picture pulse shrinks to nothing at i = 12.5 and grows back.
      {"green pulse, whole",
       battle::pulse_green,
       0,
       26,
       {{0, 7, green}, {1, 7, green}, {2, 7, black}, {25, 7, green}}},
      {"green pulse, nobody", battle::pulse_green, 7, 26, {{0, 7, black}, {0, 6, black}}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    frames.clear();
    g().sel_target = c.target;
    const auto t0 = host.clock;
    c.effect(g());
    ASSERT_EQ(frames.size(), c.count);
    EXPECT_EQ(host.clock - t0, static_cast<long long>(c.count)) << "1 ms a frame";
    for (auto [frame, point, colour] : c.checks)
      EXPECT_EQ(frames[frame][point], colour) << "frame " << frame << " point " << point;
    EXPECT_EQ(f().cg.canvas().image(), before) << "the picture is restored";
  }
}

TEST_F(Effects, RiseCaptionTakesItsDesignedTimeAndRestoresThePicture) {
  const auto before = f().cg.canvas().image();
  const auto t0 = host.clock;
  const int r0 = host.repaints;
  battle::rise_caption(g(), "☆");
  EXPECT_EQ(host.repaints - r0, 51);
  EXPECT_EQ(host.clock - t0, 51 * 2 + 400);
  EXPECT_EQ(f().cg.canvas().image(), before);
}

TEST_F(Effects, ActorEffectsFollowTheActingSlot) {
  g().acting_slot = 2;
  battle::redraw_slot(g(), 2);
  sample({{150, 50}, {150, 4 * 25 - 1}, {50, 50}});
  battle::flash_actor(g());
  ASSERT_EQ(frames.size(), 8u);
  EXPECT_EQ(frames[0][0], white);
  EXPECT_EQ(frames[1][0], portrait_colour(2));
  EXPECT_EQ(frames[0][2], black);
  frames.clear();
  battle::sweep_red_actor(g());
  ASSERT_EQ(frames.size(), 26u);
  EXPECT_EQ(frames[0][1], portrait_colour(2)) << "n = 25 lies below the quarter";
  EXPECT_EQ(frames[1][1], red) << "n = 24: rows 96..107 of the quarter";
  EXPECT_EQ(pixel(150, 50), portrait_colour(2));
  frames.clear();
  sample({{10, 199}, {10, 0}});
  const auto t0 = host.clock;
  battle::sweep_red_up(g());
  ASSERT_EQ(frames.size(), 26u);
  EXPECT_EQ(host.clock, t0) << "no pause";
  EXPECT_EQ(frames[1][0], red);
  EXPECT_EQ(frames[25][1], red);
  EXPECT_EQ(pixel(10, 0), black);
}

TEST_F(Effects, PortraitZoomGrowsFromTheCentre) {
  sample({{150, 150}, {101, 101}});
  battle::zoom_into_slot(g(), 4, f().bak4);
  ASSERT_EQ(frames.size(), 26u);
  EXPECT_EQ(frames[0][0], black) << "step 0 draws an empty rectangle";
  EXPECT_EQ(frames[1][0], portrait_colour(4));
  EXPECT_EQ(frames[24][1], black);
  EXPECT_EQ(frames[25][1], portrait_colour(4));
}

struct UnownedItemPick : BattleFixture {
  void name_items(int first, int last) {
    for (int i = first; i <= last; ++i) g().tables.item_table[i].name = "品" + text::dec(i);
  }
};

TEST_F(UnownedItemPick, PickUnownedItemRedrawsUnnamedAndHeldItems) {
  name_items(0, 252);
  for (int i = 10; i <= 12; ++i) g().tables.item_table[i].name.clear();
  g().my.item_count[20] = 1;
  g().my.item_count[30] = 2;  // held twice: accepted at once
  script({{252, 10}, {253, 20}, {253, 11}, {253, 30}});
  EXPECT_EQ(battle::pick_unowned_item(g()), 30);
  script({{252, 40}});
  EXPECT_EQ(battle::pick_unowned_item(g()), 40);
}

TEST_F(UnownedItemPick, PickUnownedItemAcceptsAHeldItemAfter254Redraws) {
  name_items(0, 252);
  for (int i = 0; i <= 252; ++i) g().my.item_count[i] = 1;
  rng.expect(252, 0);
  for (int i = 0; i < 254; ++i) rng.expect(253, i % 253);
  EXPECT_EQ(battle::pick_unowned_item(g()), 253 % 253);
}

// A broken catalogue without any named item in 0..252 must not hang the game.
TEST_F(UnownedItemPick, PickUnownedItemEndsOnACatalogueWithoutNames) {
  for (auto& item : g().tables.item_table) item.name.clear();
  rng.expect(252, 5);
  for (int i = 0; i < battle::item_redraws; ++i) rng.expect(253, 7);
  const int i = battle::pick_unowned_item(g());
  EXPECT_EQ(i, 7);
  EXPECT_TRUE(g().tables.item_table[i].name.empty());
}
