#include "world/dungeon.h"

#include <gtest/gtest.h>

#include "support/game_fixture.h"
#include "support/walker.h"
#include "text/cp932.h"
#include "world/battle_end.h"

namespace {

using platform::rgb;
namespace colors = platform::colors;

struct Dungeon : GameFixture {
  ui::DungeonPanel& d = f().dungeon;
  Dungeon() {
    give_walker(g().my);
    f().start_box.set_visible(false);
    stand_in_area(g(), 2, 10);
  }
  void advance() { d.Button27.on_click(); }
  void back() { d.Button16.on_click(); }
  std::vector<std::string> cues() {
    std::vector<std::string> out;
    for (ui::Component* c : {&d.sira_b, &d.wana_b, &d.d_wana_b})
      if (c->visible()) out.push_back(c->name());
    return out;
  }
};

}  // namespace

// Walking on past a red or yellow cue springs a trap instead of a step: one draw of Random(6),
// the window shaken unless dodged, one number cut, and one message after "トラップ！！".
TEST_F(Dungeon, TrapsOfBothColumns) {
  using world::Trap;
  struct Case {
    Trap column;
    int roll;
    int money_roll;  // -1: no second draw
    int hp, mp, exp, money, spirits;
    const char* said;
  };
  // The hero: hp 61, mp 31, exp 51, money 1000, spirits 47.
  // clang-format off
  const Case cases[] = {
    {Trap::ordinary, 0, -1, 30, 31, 51, 1000, 47, "ライズは足をケガした。\r↓\rHpが半分になってしまった"},
    {Trap::ordinary, 1, -1, 61, 15, 51, 1000, 47, "ライズは頭をケガした。\r↓\rMpが半分になってしまった"},
    {Trap::ordinary, 2, -1, 61, 31, 51, 1000, 47, "ライズは素早くかわした。"},
    {Trap::ordinary, 3, -1, 61, 31, 25, 1000, 47, "ライズは腕をケガした。\r↓\r経験値が半分になってしまった"},
    {Trap::ordinary, 4,  0, 61, 31, 51,  990, 47, "ライズはつまづいた。\r↓\rお金を10円落としてしまった"},
    {Trap::ordinary, 4, 89, 61, 31, 51,  901, 47, "ライズはつまづいた。\r↓\rお金を99円落としてしまった"},
    {Trap::ordinary, 5, -1, 61, 31, 51, 1000, 23, "ライズは胸をケガした。\r↓\r精霊達が半分減少した"},
    {Trap::box,      0, -1, 20, 31, 51, 1000, 47, "ライズは足を大ケガした。\r↓\rHpが1/3になってしまった"},
    {Trap::box,      1, -1, 61, 10, 51, 1000, 47, "ライズは頭を大ケガした。\r↓\rMpが1/3になってしまった"},
    {Trap::box,      2, -1, 61, 31, 51, 1000, 47, "ライズは素早くかわした。"},
    {Trap::box,      3, -1, 61, 31, 17, 1000, 47, "ライズは腕を大ケガした。\r↓\r経験値が1/3になってしまった"},
    {Trap::box,      4,  0, 61, 31, 51,  980, 47, "ライズはつまづいた。\r↓\rお金を20円落としてしまった"},
    {Trap::box,      4, 89, 61, 31, 51,  802, 47, "ライズはつまづいた。\r↓\rお金を198円落としてしまった"},
    {Trap::box,      5, -1, 61, 31, 51, 1000, 15, "ライズは胸を大ケガした。\r↓\r精霊達が2/3減少した"},
  };
  // clang-format on
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << (c.column == Trap::box ? "trap box " : "trap ") << c.roll << "/"
                                    << c.money_roll);
    give_walker(g().my);
    host.messages.clear();
    host.moves.clear();
    (c.column == Trap::box ? d.d_wana_b : d.wana_b).set_visible(true);
    rng.expect(6, c.roll);
    if (c.money_roll >= 0) rng.expect(90, c.money_roll);

    advance();

    EXPECT_TRUE(rng.done());
    EXPECT_EQ(g().my.hp, c.hp);
    EXPECT_EQ(g().my.mp, c.mp);
    EXPECT_EQ(g().my.exp, c.exp);
    EXPECT_EQ(g().my.money, c.money);
    EXPECT_EQ(g().my.spirits, c.spirits);
    ASSERT_EQ(host.messages.size(), 2u);
    EXPECT_TEXT(host.messages[0], "トラップ！！");
    EXPECT_TEXT(host.messages[1], c.said);
    EXPECT_EQ(host.moves.size(), c.roll == 2 ? 0u : 10u);
    EXPECT_EQ(g().area.area_pos, 10);  // no km walked
    EXPECT_EQ(g().my.life, 100);
    EXPECT_TRUE(cues().empty());
  }
}

TEST_F(Dungeon, TrapsCutToNothingWithoutAFloor) {
  g().my.hp = 1;
  d.wana_b.set_visible(true);
  rng.expect(6, 0);
  advance();
  EXPECT_EQ(g().my.hp, 0);

  // The refresh after the cut sets a debt to nothing.
  g().my.money = 15;
  d.d_wana_b.set_visible(true);
  rng.expect(6, 4);
  rng.expect(90, 50);
  advance();
  EXPECT_EQ(g().my.money, 0);
}

// Each step costs a year; with none left it costs a point of hp and of spirits, never below 1.
TEST_F(Dungeon, TheStepsLifespan) {
  struct Case {
    int life, hp, spirits;
    int life_after, hp_after, spirits_after;
    bool warned;
  };
  const Case cases[] = {
      {2, 61, 47, 1, 61, 47, false},  //
      {1, 61, 47, 0, 60, 46, true},   // the last year goes
      {0, 61, 47, 0, 60, 46, true},   // and every step after it
      {-5, 61, 47, 0, 60, 46, true},  //
      {0, 2, 2, 0, 1, 1, true},       //
      {0, 1, 0, 0, 1, 1, true},       // no spirits at all ends with one
      {0, -3, -3, 0, 1, 1, true},     //
  };
  for (bool forward : {true, false}) {
    for (const Case& c : cases) {
      SCOPED_TRACE(testing::Message()
                   << (forward ? "すすむ" : "さがる") << " life " << c.life << " hp " << c.hp);
      f().moji_l2.set_visible(!c.warned);  // the line shown or hidden before must not matter
      g().my.life = c.life;
      g().my.hp = c.hp;
      g().my.spirits = c.spirits;
      g().area.area_pos = 10;
      if (forward) {
        rng.expect(28, 27);
        advance();
      } else {
        back();
      }
      EXPECT_EQ(g().area.area_pos, forward ? 11 : 9);
      EXPECT_EQ(g().my.life, c.life_after);
      if (forward) {  // さがる refreshes, which would clamp hp 0 the same way; compare before it
        EXPECT_EQ(g().my.hp, c.hp_after);
        EXPECT_EQ(g().my.spirits, c.spirits_after);
      }
      EXPECT_EQ(f().moji_l2.visible(), c.warned);
      if (c.warned) {
        EXPECT_TEXT(f().moji_l2.caption(), "寿命が0です＞Hp,精霊-1");
      }
    }
  }
}

// Random(28) after every step short of the end: a battle 4 in 28, a white cue 2, a red and a
// yellow cue 1 each, and nothing the other 20 times.
TEST_F(Dungeon, TheEventOfAStep) {
  for (int roll = 0; roll < 28; ++roll) {
    SCOPED_TRACE(roll);
    auto fresh = make();
    game.swap(fresh);
    give_walker(g().my);
    stand_in_area(g(), 2, 10);
    ui::DungeonPanel& dp = f().dungeon;
    dp.sira_b.set_visible(true);  // an unsearched find is lost by walking on
    const int repaints = host.repaints;
    const auto t0 = host.clock;
    const std::size_t said = host.messages.size();
    const bool battle = roll == 0 || (roll >= 4 && roll <= 6);
    rng.expect(28, roll);
    if (battle) rng.then_free(5);  // the battle's own draws are its own tests' business

    dp.Button27.on_click();
    rng.checked_again();

    const char* cue = roll == 1 || roll == 7 ? "sira_b"
                      : roll == 2            ? "wana_b"
                      : roll == 3            ? "d_wana_b"
                                             : nullptr;
    EXPECT_EQ(g().area.area_pos, 11);
    EXPECT_EQ(f().battle_box.visible(), battle);
    EXPECT_EQ(f().danjyon_box.visible(), !battle);
    EXPECT_EQ(f().d_state.visible(), !battle);
    EXPECT_FALSE(g().boss_battle);
    if (battle) continue;  // the battle's pictures and messages follow the step
    std::vector<std::string> shown;
    for (ui::Component* c : {&dp.sira_b, &dp.wana_b, &dp.d_wana_b})
      if (c->visible()) shown.push_back(c->name());
    EXPECT_EQ(shown, cue ? std::vector<std::string>{cue} : std::vector<std::string>{});
    // The band takes 26 frames; a cue adds its flash of 22.
    EXPECT_EQ(host.repaints - repaints, cue ? 48 : 26);
    EXPECT_EQ(host.clock - t0, cue ? 48 : 26);
    EXPECT_EQ(host.messages.size(), said);
  }
}

// The last step reaches the boss: no event is drawn, the panel gives way to the boss battle,
// and the tower's end counts as reached whatever the fight brings.
TEST_F(Dungeon, TheBossWaitsAtTheEnd) {
  const std::pair<int, bool> cases[] = {{2, false}, {7, true}, {9, false}, {12, false}};
  for (auto [area, flag] : cases) {
    SCOPED_TRACE(area);
    auto fresh = make();
    game.swap(fresh);
    give_walker(g().my);
    world::enter_area(g(), static_cast<std::uint8_t>(area));
    for (int km = 1; km < g().area.area_length - 1; ++km) {
      rng.expect(28, 27);
      f().dungeon.Button27.on_click();
    }
    EXPECT_EQ(g().area.area_pos, g().area.area_length - 1);
    EXPECT_FALSE(f().battle_box.visible());

    rng.then_free(5);  // the boss battle's draws are its own tests' business
    const std::size_t before = rng.free_draws().size();
    f().dungeon.Button27.on_click();
    rng.checked_again();
    ASSERT_GT(rng.free_draws().size(), before);
    EXPECT_NE(rng.free_draws()[before], 28) << "no event is drawn at the end";

    EXPECT_EQ(g().area.area_pos, g().area.area_length);
    EXPECT_TRUE(g().boss_battle);
    EXPECT_TRUE(f().battle_box.visible());
    EXPECT_FALSE(f().danjyon_box.visible());
    EXPECT_FALSE(f().d_state.visible());
    EXPECT_EQ(g().my.area_flags[0], flag ? 1 : 0);
    EXPECT_TRUE(rng.done());
  }
}

// Back from km 1 the hero is out at once: the map opens from the centre and says so.
TEST_F(Dungeon, GoingBackToKmZeroLeaves) {
  g().area.area_pos = 2;
  back();
  EXPECT_EQ(g().area.area_pos, 1);
  EXPECT_TRUE(f().danjyon_box.visible());
  EXPECT_TRUE(host.messages.empty());

  d.d_wana_b.set_visible(true);
  host.messages.clear();
  back();
  EXPECT_EQ(g().area.area_pos, 0);
  EXPECT_EQ(g().my.life, 98);
  EXPECT_TRUE(f().map_box.visible());
  EXPECT_FALSE(f().danjyon_box.visible());
  EXPECT_FALSE(f().d_state.visible());
  EXPECT_TRUE(cues().empty());  // a trap box left behind stays behind
  ASSERT_EQ(host.messages.size(), 1u);
  EXPECT_TEXT(host.messages[0], "････ライズはゆめの国から地上へ出た");
  EXPECT_EQ(g().my.msg_wait, 700);

  // And the next area entered starts without it.
  world::enter_area(g(), 2);
  rng.expect(28, 27);
  advance();  // with a trap box pending this would spring a trap: here it is a plain step
  EXPECT_EQ(g().area.area_pos, 2);
}

TEST_F(Dungeon, LeavingOpensTheMapFromTheCentre) {
  const platform::Color map = rgb(0, 160, 0), dungeon = rgb(0, 0, 0);
  paint(f().bakmap, map);
  paint(f().cg, dungeon);
  std::vector<platform::Canvas> frames;
  host.on_repaint = [&] {
    if (frames.size() < 26) frames.push_back(f().cg.canvas());
  };
  g().my.msg_wait = 0;
  const auto t0 = host.clock;
  world::leave_dungeon(g());
  ASSERT_EQ(frames.size(), 26u);
  EXPECT_EQ(frames[0].pixel(100, 100), dungeon);
  EXPECT_EQ(frames[13].pixel(48, 48), map);
  EXPECT_EQ(frames[13].pixel(47, 48), dungeon);
  EXPECT_EQ(frames[25].pixel(0, 0), map);
  const std::string said = "････ライズはゆめの国から地上へ出た";
  EXPECT_EQ(host.clock - t0, 26 + 10 * static_cast<long long>((said.size() + 1) / 2 + 1));
}

// A red cue: さがる escapes it at the cost of a km and a year; すすむ springs it on the spot.
// A yellow cue outlasts さがる and springs the trap-box trap at the next すすむ.
TEST_F(Dungeon, WhatEachCueDoesWhenWalkedOn) {
  d.wana_b.set_visible(true);
  back();
  EXPECT_EQ(g().area.area_pos, 9);
  EXPECT_EQ(g().my.life, 99);
  EXPECT_TRUE(cues().empty());
  EXPECT_TRUE(host.messages.empty());

  d.sira_b.set_visible(true);
  back();
  EXPECT_TRUE(cues().empty());

  d.d_wana_b.set_visible(true);
  back();
  EXPECT_EQ(g().area.area_pos, 7);
  EXPECT_EQ(cues(), std::vector<std::string>{"d_wana_b"});
  rng.expect(6, 0);
  advance();
  EXPECT_EQ(g().area.area_pos, 7);
  EXPECT_EQ(g().my.hp, 20);  // a third of 61
  EXPECT_TRUE(cues().empty());
}

// The band: dark red with a black outline, 50 pixels wide at the top and the full width at the
// bottom, each frame wiped black after it is shown.
TEST_F(Dungeon, TheWalkingBand) {
  const platform::Color before = rgb(0, 0, 160);
  const platform::Color band = world::walk_band_color;
  paint(f().cg, before);
  std::vector<platform::Canvas> frames;
  host.on_repaint = [&] { frames.push_back(f().cg.canvas()); };
  const auto t0 = host.clock;
  world::walk_band(g());
  EXPECT_EQ(host.clock - t0, 26);
  ASSERT_EQ(frames.size(), 26u);
  // s = 0: (75, 0)-(125, 25)
  EXPECT_EQ(frames[0].pixel(100, 12), band);
  EXPECT_EQ(frames[0].pixel(75, 12), colors::black);
  EXPECT_EQ(frames[0].pixel(124, 24), colors::black);
  EXPECT_EQ(frames[0].pixel(74, 12), before);
  EXPECT_EQ(frames[0].pixel(100, 25), before);
  // s = 10: (45, 80)-(155, 105); the band of s = 9 is wiped black
  EXPECT_EQ(frames[10].pixel(100, 90), band);
  EXPECT_EQ(frames[10].pixel(46, 81), band);
  EXPECT_EQ(frames[10].pixel(45, 90), colors::black);
  EXPECT_EQ(frames[10].pixel(100, 75), colors::black);
  EXPECT_EQ(frames[10].pixel(44, 90), before);
  // s = 24: (3, 192)-(197, 217), cut by the picture's bottom
  EXPECT_EQ(frames[24].pixel(100, 195), band);
  EXPECT_EQ(frames[24].pixel(100, 192), colors::black);
  EXPECT_EQ(frames[24].pixel(1, 195), before);
  EXPECT_EQ(f().cg.canvas().pixel(100, 195), colors::black);
  EXPECT_EQ(f().cg.canvas().pixel(100, 100), colors::black);

  // Backwards the same bands run bottom to top, without pauses.
  frames.clear();
  paint(f().cg, before);
  const auto t1 = host.clock;
  world::walk_band_back(g());
  EXPECT_EQ(host.clock, t1);
  ASSERT_EQ(frames.size(), 26u);
  EXPECT_EQ(frames[1].pixel(100, 195), band);
  EXPECT_EQ(frames[25].pixel(100, 12), band);
  EXPECT_EQ(frames[25].pixel(100, 30), colors::black);
}

// The flash grows a square of its colour to (60, 60)-(140, 140) in 11 frames and shrinks it in
// 11 more, wiping the picture black after each of those.
TEST_F(Dungeon, TheCueFlash) {
  const platform::Color before = rgb(0, 0, 160);
  for (platform::Color c : {world::find_cue, world::trap_cue, world::box_cue}) {
    paint(f().cg, before);
    std::vector<platform::Canvas> frames;
    host.on_repaint = [&] { frames.push_back(f().cg.canvas()); };
    const auto t0 = host.clock;
    world::cue_flash(g(), c);
    EXPECT_EQ(host.clock - t0, 22);
    ASSERT_EQ(frames.size(), 22u);
    EXPECT_EQ(frames[0].pixel(100, 100), before);  // s = 0: an empty square
    EXPECT_EQ(frames[5].pixel(100, 100), c);       // s = 5: (80, 80)-(120, 120)
    EXPECT_EQ(frames[5].pixel(80, 100), colors::black);
    EXPECT_EQ(frames[5].pixel(79, 100), before);
    EXPECT_EQ(frames[10].pixel(61, 61), c);  // s = 10: (60, 60)-(140, 140)
    EXPECT_EQ(frames[10].pixel(139, 139), colors::black);
    EXPECT_EQ(frames[10].pixel(140, 140), before);
    EXPECT_EQ(frames[11].pixel(61, 61), c);    // shrinking from s = 10
    EXPECT_EQ(frames[16].pixel(100, 100), c);  // s = 5 again, on black
    EXPECT_EQ(frames[16].pixel(79, 100), colors::black);
    EXPECT_EQ(frames[16].pixel(0, 0), colors::black);
    EXPECT_EQ(frames[21].pixel(100, 100), colors::black);
    EXPECT_EQ(f().cg.canvas().pixel(100, 100), colors::black);
    host.on_repaint = nullptr;
  }
}
