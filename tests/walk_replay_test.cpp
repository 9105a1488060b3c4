#include <gtest/gtest.h>

#include "platform/headless_host.h"
#include "platform/random.h"
#include "support/program_dir.h"
#include "text/cp932.h"
#include "ui/game.h"
#include "ui/lifecycle.h"
#include "ui/status.h"
#include "wiring/wiring.h"

// A whole walk through ゆめの国 with a seeded generator, as a player would click it: a new game,
// the area button, すすむ until the boss, every find searched and every trap box opened, every
// battle fled, and out to the map after the boss.
TEST(WalkReplay, DreamlandFromEntryToTheBossAndOut) {
  for (std::uint64_t seed : {7u, 2026u, 31337u}) {
    SCOPED_TRACE(seed);
    ProgramDir dir;
    platform::HeadlessHost host{dir.path()};
    platform::SeededRandom rng(seed);
    ui::Game g(host, rng);
    wiring::wire_game(g);
    ui::FormCreate(g);
    ASSERT_TRUE(host.errors.empty());
    ui::Form& f = g.form;
    ui::DungeonPanel& d = f.dungeon;
    f.Button1.on_click();
    ASSERT_TRUE(f.map_box.visible());
    f.map2.on_click();
    ASSERT_TRUE(f.danjyon_box.visible());
    const int life = g.my.life;

    int battles = 0, cues = 0, traps = 0, steps = 0, furthest = 1;
    bool boss = false;
    for (int click = 0; click < 1000 && !f.map_box.visible(); ++click) {
      ui::refresh_status(g);  // the 10 ms timer between two clicks
      if (f.battle_box.visible()) {
        ASSERT_FALSE(f.danjyon_box.visible());
        boss = boss || g.boss_battle;
        ++battles;
        f.battle.Button50.on_click();
        continue;
      }
      ASSERT_TRUE(f.danjyon_box.visible());
      ASSERT_TRUE(f.d_state.visible());
      const int km = g.area.area_pos;
      if (d.sira_b.visible()) {
        ++cues;
        d.sira_b.on_click();
      } else if (d.d_wana_b.visible()) {
        ++cues;
        d.d_wana_b.on_click();
      } else if (d.wana_b.visible()) {
        ++cues, ++traps;
        d.Button27.on_click();  // walked into: springs, and the hero stays
        EXPECT_EQ(g.area.area_pos, km);
      } else {
        ++steps;
        d.Button27.on_click();
        EXPECT_EQ(g.area.area_pos, km + 1);
      }
      furthest = std::max(furthest, g.area.area_pos);
    }

    EXPECT_TRUE(boss);
    EXPECT_EQ(steps, 29);
    EXPECT_EQ(furthest, 30);
    EXPECT_GE(battles, 2);  // one at least on the way, and the boss
    EXPECT_GE(cues, 1);
    EXPECT_TRUE(f.map_box.visible());
    EXPECT_FALSE(f.danjyon_box.visible());
    EXPECT_FALSE(f.battle_box.visible());
    EXPECT_FALSE(f.d_state.visible());
    EXPECT_FALSE(g.boss_battle);
    for (int s = 1; s <= 4; ++s) EXPECT_EQ(g.units[s].e_ailment, 9);
    ASSERT_FALSE(host.messages.empty());
    EXPECT_TEXT(host.messages.back(), "････" + g.my.hero_name + "はゆめの国から地上へ出た");
    EXPECT_EQ(g.my.life, std::max(0, life - 29));  // a year a km, none for a trap sprung
  }
}
