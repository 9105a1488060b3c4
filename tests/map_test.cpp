/*
 * Checks how an area is entered from the map panel and how that panel's buttons are stacked. The
 * fixture opens the map panel, and a table of expected rows drives clicks on the buttons. The
 * outcome is read from the shared area record, the panels' visibility and the host's recorded
 * messages, sounds and clock. Entering runs the zoom and types an announcement, and both add to
 * that clock. The other tests call the entry or the zoom directly, or compare only the buttons'
 * places and order.
 */
#include "world/map.h"

#include <gtest/gtest.h>

#include "support/game_fixture.h"
#include "support/walker.h"
#include "text/cp932.h"

namespace {

using platform::rgb;
namespace colors = platform::colors;

struct Map : GameFixture {
  Map() {
    give_walker(g().my);
    f().start_box.set_visible(false);
    f().map_box.set_visible(true);
  }
};

// One expected area: the component name to click, then the values the click must leave in the area
// record. km is checked against area_length, and the fields from lv on against the boss's figures.
struct AreaCase {
  const char* button;
  int no;
  const char* name;
  int km, tier;
  const char* boss;
  const char* spirit;
  const char* line;
  int lv, hp, mp, attr, job, spirits;
};

// clang-format off
const AreaCase area_cases[] = {
  {"map2",  2,  "ゆめの国",   30, 0, "聖戦士・滅びの人", "滅びの人", "君はだれだ・・・・", 10, 100, 10, 4, 6, 44},
  {"map3",  3,  "よるの国",   60, 1, "亡霊ロマンシア", "戦士", "君は俺の妹を知っているかい？", 20, 200, 10, 3, 3, 45},
  {"map4",  4,  "太陽の国",   40, 2, "カンフー", "司令杖", "タキオン王子は素晴らしい御方です", 30, 400, 20, 0, 11, 56},
  {"map5",  5,  "うちゅう",   50, 2, "猫人形", "生物の魂", "にゃあああああああああ", 40, 500, 20, 3, 13, 33},
  {"map6",  6,  "天使の国",   40, 3, "バンバ・エンヤ", "七賢者", "木星の人、リンダをさがしています・・・・", 50, 777, 30, 2, 19, 99},
  {"map7",  7,  "闇の塔",     50, 3, "メフィスト", "パイプ", "我が冥王の称号、偽り無し！", 60, 1999, 40, 3, 20, 150},
  {"map8",  8,  "地球塔地下", 199, 4, "ビンタ・キング", "Mの形見", "宇宙の技、ビンタを極めろ！！", 99, 9999, 999, 0, 24, 199},
  {"map9",  9,  "幻の試合場・ｽﾍﾟｼｬﾘｽﾄ1", 2, 4, "スターダスト", "ｵｸﾀﾋﾞｰ1",
   "我が名はスターダスト、３３人いると言うのスペシャリストの１人なり", 100, 3000, 999, 1, 20, 199},
  {"map10", 10, "幻の試合場・ｽﾍﾟｼｬﾘｽﾄ2", 2, 4, "ｳﾞｧﾝﾊﾟｲｱ･ｳﾞﾗｯﾃﾞｨ･ｽﾀｰ", "ｵｸﾀﾋﾞｰ2",
   "我が名はｳﾞｧﾝﾊﾟｲｱ･ｳﾞﾗｯﾃﾞｨ･ｽﾀｰ、３３人いると言うのスペシャリストの１人なり", 150, 6000, 999, 2, 20, 199},
  {"map11", 11, "幻の試合場・ｽﾍﾟｼｬﾘｽﾄ3", 2, 4, "ｼｭｰﾃｨﾝｸﾞ･ﾌﾗﾜｰ", "ｵｸﾀﾋﾞｰ3",
   "我が名はｼｭｰﾃｨﾝｸﾞ･ﾌﾗﾜｰ、３３人いると言うのスペシャリストの１人なり", 200, 9000, 999, 3, 20, 199},
  {"map12", 12, "幻の試合場・ｽﾍﾟｼｬﾘｽﾄ4", 2, 4, "スターダンス", "ｵｸﾀﾋﾞｰ4",
   "我が名はスターダンス、３３人いると言うのスペシャリストの１人なり", 300, 15000, 999, 4, 20, 199},
};
// clang-format on

}  // namespace

// Each button fills the area record from its own row, starts at km 1, announces the entry
// without a pause and opens the dungeon panel. Entering again starts afresh.
TEST_F(Map, EveryAreaButtonEntersItsRow) {
  // The second round enters each area again after all the others, so a value left over from
  // another row would show up as a mismatch.
  for (int round = 0; round < 2; ++round) {
    for (const AreaCase& c : area_cases) {
      SCOPED_TRACE(c.button);
      g().area.area_pos = 17;  // wherever the last walk ended
      g().area.boss_hp = 1;    // a boss worn down last time
      // The previous entry left the dungeon panel open and the map closed; without putting them
      // back, the visibility checks below would pass even if a click changed nothing.
      f().danjyon_box.set_visible(false);
      f().d_state.set_visible(false);
      f().map_box.set_visible(true);
      host.messages.clear();
      host.sounds.clear();
      const auto t0 = host.clock;

      f().find(c.button)->on_click();

      const game::td& a = g().area;
      EXPECT_EQ(a.area_no, c.no);
      EXPECT_TEXT(a.area_name, c.name);
      EXPECT_EQ(a.area_length, c.km);
      EXPECT_EQ(a.area_pos, 1);
      EXPECT_EQ(a.area_tier, c.tier);
      EXPECT_TEXT(a.boss_name, c.boss);
      EXPECT_TEXT(a.boss_spirit_name, c.spirit);
      EXPECT_TEXT(a.boss_line, c.line);
      EXPECT_EQ(a.boss_lv, c.lv);
      EXPECT_EQ(a.boss_hp, c.hp);
      EXPECT_EQ(a.boss_mp, c.mp);
      EXPECT_EQ(a.boss_attr, c.attr);
      EXPECT_EQ(a.boss_job, c.job);
      EXPECT_EQ(a.boss_spirits, c.spirits);

      EXPECT_EQ(host.sounds, std::vector<std::string>{"walk.wav"});
      ASSERT_EQ(host.messages.size(), 1u);
      // The text is CP932, so its size counts two bytes for a full-width character and one for a
      // half-width dot. For map2 that is 30 bytes: 16 steps of 10 ms, and 186 ms with the zoom.
      const std::string said = "････ライズは" + std::string(c.name) + "に侵入した";
      EXPECT_TEXT(host.messages[0], said);
      // 26 zoom frames of 1 ms, the typing, and no pause after it.
      EXPECT_EQ(host.clock - t0, 26 + 10 * static_cast<long long>((said.size() + 1) / 2 + 1));
      // The announcement skips its pause, but that must not leak into the hero's own setting.
      EXPECT_EQ(g().my.msg_wait, 700);
      EXPECT_FALSE(f().map_box.visible());
      EXPECT_TRUE(f().danjyon_box.visible());
      EXPECT_TRUE(f().d_state.visible());
    }
  }
  EXPECT_TRUE(rng.done());
}

TEST_F(Map, AnUnknownAreaKeepsTheLastRowButStartsAtKmOne) {
  world::enter_area(g(), 3);
  g().area.area_pos = 40;
  // The table ends at 12, so no row matches 13. The number and position change, while the name and
  // length of area 3 stay, and the announcement uses that old name.
  world::enter_area(g(), 13);
  EXPECT_EQ(g().area.area_no, 13);
  EXPECT_EQ(g().area.area_pos, 1);
  EXPECT_TEXT(g().area.area_name, "よるの国");
  EXPECT_EQ(g().area.area_length, 60);
  EXPECT_TEXT(host.messages.back(), "････ライズはよるの国に侵入した");
}

// The black square grows from the centre: nothing at the first frame, the whole picture at the
// last, one frame a millisecond.
TEST_F(Map, TheZoomGrowsABlackSquareFromTheCentre) {
  const platform::Color map = rgb(0, 160, 0);
  paint(f().cg, map);
  std::vector<platform::Canvas> frames;
  host.on_repaint = [&] {
    // Frames are kept as they are drawn, since the zoom paints over the same canvas. The cap only
    // limits what is stored; extra repaints still fail the count below.
    if (frames.size() < 26) frames.push_back(f().cg.canvas());
  };
  const auto t0 = host.clock;
  world::zoom_in(g());
  EXPECT_EQ(host.clock - t0, 26);
  // Stops the test on a wrong count, so the fixed frame indexes below stay in range.
  ASSERT_EQ(host.repaints, 26);
  // In frame i the square runs from a = 100 - 4 * i to 199 - a on both axes. Frame 0 gives
  // 100..99, which is empty, and frame 25 gives 0..199.
  EXPECT_EQ(frames[0].pixel(100, 100), map);
  EXPECT_EQ(frames[1].pixel(96, 96), colors::black);  // a = 96: the square 96..103
  EXPECT_EQ(frames[1].pixel(103, 103), colors::black);
  EXPECT_EQ(frames[1].pixel(104, 104), map);
  EXPECT_EQ(frames[1].pixel(95, 100), map);
  EXPECT_EQ(frames[13].pixel(48, 48), colors::black);  // a = 48
  EXPECT_EQ(frames[13].pixel(151, 151), colors::black);
  EXPECT_EQ(frames[13].pixel(47, 100), map);
  EXPECT_EQ(frames[13].pixel(152, 100), map);
  EXPECT_EQ(frames[24].pixel(3, 3), map);  // a = 4
  EXPECT_EQ(frames[24].pixel(4, 4), colors::black);
  for (auto [x, y] : {std::pair{0, 0}, {199, 199}, {0, 199}, {100, 100}})
    EXPECT_EQ(frames[25].pixel(x, y), colors::black);
}

// A visible arena button lies above the area button at its place, and the new star shop above
// the apprentice's: same place, declared later.
TEST_F(Map, ArenaAndStarShopButtonsCoverTheButtonsBeneath) {
  const std::pair<const char*, const char*> pairs[] = {
      {"map9", "map2"}, {"map10", "map3"}, {"map11", "map4"}, {"map12", "map5"}, {"map1", "map0"}};
  const auto& order = f().map_box.children();
  auto index = [&](const char* name) {
    return std::find(order.begin(), order.end(), f().find(name)) - order.begin();
  };
  for (auto [over, under] : pairs) {
    SCOPED_TRACE(over);
    const ui::Component& a = *f().find(over);
    const ui::Component& b = *f().find(under);
    EXPECT_EQ(std::tuple(a.left(), a.top(), a.width(), a.height()),
              std::tuple(b.left(), b.top(), b.width(), b.height()));
    EXPECT_GT(index(over), index(under));
    // A button that is not a direct child of the map panel gets order.size() as its index, which
    // could pass the comparison above. This check rules that out.
    EXPECT_LT(index(over), static_cast<long>(order.size()));
  }
}
