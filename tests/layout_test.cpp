/*
 * Pins how the form looks and stacks: place, size, caption, font and colour per component, then
 * sibling order, the help page and the timers. The table test writes a save, runs FormCreate and
 * walks the rows, finding each component by its name and comparing only what the row states. The
 * other tests skip FormCreate and read the form as the fixture hands it over, so they hold before
 * a start has run.
 */
#include <gtest/gtest.h>

#include <optional>

#include "support/game_fixture.h"
#include "game/save.h"
#include "ui/lifecycle.h"

namespace {

using platform::Color;
using platform::rgb;
namespace colors = platform::colors;

// One row: where a component sits in its parent and how it looks. The members from caption on have
// defaults that mean "not compared", so a row can stop early. Name, parent and visibility have no
// such escape and are compared in each row.
struct Expect {
  const char* name;
  const char* parent;
  // Places are relative to the parent: map2 at 4, 12 lies in map_box, which is itself at 360, 52.
  // A negative left or top skips that comparison too, which the shop buttons use to leave their
  // top open.
  int left, top, width, height;  // width/height -1: sized by the text
  bool visible;
  const char* caption = nullptr;  // nullptr: not checked
  // A null face skips the whole font check, so px and bold count only in a row that names a face.
  const char* face = nullptr;
  int px = 0;
  bool bold = false;
  std::optional<Color> fg = std::nullopt;
  // A colour here also demands that the label is opaque, so a row must not set both this and
  // transparent: the two checks contradict each other and one would fail.
  std::optional<Color> bg = std::nullopt;  // a label's own colour; nullopt with transparent
  // Only true is compared. False claims nothing about the component, which lets buttons and panels
  // leave it out.
  bool transparent = false;
};

// Short names for the faces the rows expect. PG is the proportional Gothic and G the fixed-pitch
// one, so swapping them changes how wide a text runs, not just its look.
const char* const PG = "ＭＳ Ｐゴシック";
const char* const G = "ＭＳ ゴシック";
const char* const M = "ＭＳ 明朝";

// The window after the start placement, as a player sees it on the start panel.
const Expect layout[] = {
    {"cg", "Form1", 157, 4, 200, 200, true},
    {"d_state", "Form1", 160, 172, 193, 33, false, nullptr, G, 12, true, colors::yellow, std::nullopt, true},
    {"e_state", "Form1", 2, 4, 152, 84, false, nullptr, G, 12, true, colors::yellow, std::nullopt, true},
    {"e_state2", "Form1", 2, 92, 152, 84, false, nullptr, G, 12, true, colors::yellow, std::nullopt, true},
    {"e_state3", "Form1", 2, 180, 152, 84, false, nullptr, G, 12, true, colors::yellow, std::nullopt, true},
    {"e_state4", "Form1", 2, 268, 152, 84, false, nullptr, G, 12, true, colors::yellow, std::nullopt, true},
    {"moji_l", "Form1", 156, 208, 201, 157, true, "どこへ行きますか？", M, 16, true, colors::teal, colors::white},
    {"moji_l2", "Form1", 156, 352, 201, 13, false, nullptr, PG, 12, true, colors::navy, rgb(255, 128, 255)},
    {"state_l", "Form1", 360, 208, 189, 145, true, nullptr, G, 13, true, colors::white, colors::black},
    {"star_l", "Form1", 460, 208, 89, 13, true, nullptr, PG, 13, true, colors::yellow, std::nullopt, true},
    {"hp_l", "Form1", 388, 247, 157, 13, true},
    {"mp_l", "Form1", 388, 272, 157, 13, true},
    {"state_state", "Form1", 360, 324, -1, -1, true, nullptr, PG, 13, true, colors::red, std::nullopt, true},
    {"z_l", "Form1", 360, 352, 189, 13, true, nullptr, G, 12, true, colors::aqua, rgb(0, 0, 103)},
    {"Label16", "Form1", 552, 348, -1, -1, true, "お金：", G, 15, true, colors::white, std::nullopt, true},
    {"state_l2", "Form1", 600, 348, 105, 17, true, nullptr, G, 15, true, colors::white, std::nullopt, true},
    {"Shape1", "Form1", 552, 348, 153, 17, true},
    {"about_box", "Form1", 552, 204, 153, 141, true},
    {"BitBtn3", "Form1", 360, 4, 57, 49, true, "ＡVＯＵＴ"},
    {"BitBtn5", "Form1", 416, 4, 65, 49, true, "ペット"},
    {"BitBtn1", "Form1", 480, 4, 69, 49, true, "アイテム"},
    {"danjyon_box", "Form1", 360, 52, 189, 153, false, "DANJYON", PG, 12, true},
    {"map_box", "Form1", 360, 52, 189, 153, false, "MAP", PG, 12, true},
    {"battle_box", "Form1", 360, 52, 189, 153, false, "BATTLE", PG, 12, true},
    {"w_box", "Form1", 552, 0, 153, 213, false, "こうげき", PG, 12, true},
    {"m_box", "Form1", 552, 0, 153, 213, false, "まほう", PG, 12, true},
    {"t_box", "Form1", 552, 0, 153, 213, false, "とくしゅ", PG, 12, true},
    {"e_who_box", "Form1", 552, 0, 153, 213, false, "ＷＨＯ", PG, 12, true},
    {"shop_box", "Form1", 552, 0, 153, 213, false, "しょっぷ", PG, 12, true},
    {"p_box", "Form1", 0, 0, 153, 365, false, "FRIEND JAU", PG, 12, true},
    {"yado_box", "Form1", 156, 0, 201, 205, false, "やどや", PG, 12, true},
    {"toy_box", "Form1", 156, 0, 549, 205, false, "おもちゃ屋さん", PG, 12, true},
    {"star_box", "Form1", 0, 0, 549, 205, false, "星屋", PG, 12, true},
    {"dougu_box", "Form1", 156, 0, 201, 205, false, "こびとのどうぐや", PG, 12, true},
    {"ken_box", "Form1", 156, 0, 201, 205, false, "SWORD SHOP", PG, 12, true},
    {"card_box", "Form1", 156, 0, 201, 205, false, "CARD SHOP", PG, 12, true},
    {"start_box", "Form1", 0, 0, 705, 365, true, "STARTER", PG, 12, true},
    {"my_box", "Form1", 156, 0, 549, 365, false, "おうち", PG, 12, true},
    {"end_box", "Form1", 0, 0, 705, 365, false, ""},
    {"item_box", "Form1", 360, 0, 345, 205, false, "アイテム", PG, 12, true},
    {"help_box", "Form1", 0, 0, 705, 365, false, "ＡＶＯＵＴ", PG, 12, true},
    // The start panel.
    {"Label40", "start_box", 310, 12, 82, 161, true, "3", PG, 160, true, colors::blue, std::nullopt, true},
    {"Label22", "start_box", 257, 92, -1, -1, true, "ルミナクル", PG, 24, true, colors::white, std::nullopt, true},
    {"Label23", "start_box", 346, 72, -1, -1, true, "↑", PG, 16, true, colors::white, std::nullopt, true},
    {"Label24", "start_box", 346, 52, -1, -1, true, "↑", PG, 16, true, colors::white, std::nullopt, true},
    {"Label25", "start_box", 346, 32, -1, -1, true, "↑", PG, 16, true, colors::white, std::nullopt, true},
    {"Label27", "start_box", 138, 116, 429, 13, true, nullptr, PG, 12, true, colors::white, std::nullopt, true},
    {"Button39", "start_box", 242, 160, 225, 25, true, "コンティニュー"},
    {"Label30", "start_box", 230, 188, 241, -1, true,
     "続きからプレーする場合はコレを選んでね。（ソフトを閉じると自動的にセーブします）", PG, 12, true, colors::white,
     std::nullopt, true},
    {"Button1", "start_box", 242, 216, 225, 25, true, "初期化して最初からプレイ"},
    {"Label31", "start_box", 234, 244, 233, 25, true, "はじめてプレーする時はこれを選んでね。全てのデータが初期化されます。",
     PG, 12, true, colors::white, std::nullopt, true},
    {"Label26", "start_box", 146, 284, 429, 29, true,
     "（※WINDOWSの画面プロパティのフォント設定が「大きいフォント」になっている場合正常に表示されません。「小さいフォ"
     "ント」を選択しプレーして下さい。）",
     PG, 12, true, colors::silver, std::nullopt, true},
    {"Label28", "start_box", 138, 320, 429, 13, true, nullptr, PG, 12, false, colors::white, std::nullopt, true},
    {"Label29", "start_box", 130, -1, 429, 13, true, nullptr, PG, 12, false, colors::white, std::nullopt, true},
    // The map panel.
    {"map2", "map_box", 4, 12, 89, 25, true, "ゆめの国", PG, 12, true},
    {"map3", "map_box", 96, 12, 89, 25, false, "よるの国"},
    {"map4", "map_box", 4, 40, 89, 25, false, "太陽の国"},
    {"map5", "map_box", 96, 40, 89, 25, false, "うちゅう"},
    {"map6", "map_box", 4, 68, 89, 25, false, "天使の国"},
    {"map7", "map_box", 96, 68, 89, 25, false, "闇の塔"},
    {"map0", "map_box", 4, 96, 89, 25, false, "星屋見習い"},
    {"map1", "map_box", 4, 96, 89, 25, false, "新・星屋☆"},
    {"map8", "map_box", 96, 96, 89, 25, false, "地球塔地下"},
    {"Button23", "map_box", 4, 124, 89, 25, true, "おうち"},
    {"Button14", "map_box", 96, 124, 89, 25, true, "ショップ", PG, 12, true, colors::navy},
    {"map9", "map_box", 4, 12, 89, 25, false, "ｽﾍﾟｼｬﾘｽﾄ１"},
    {"map10", "map_box", 96, 12, 89, 25, false, "ｽﾍﾟｼｬﾘｽﾄ2"},
    {"map11", "map_box", 4, 40, 89, 25, false, "ｽﾍﾟｼｬﾘｽﾄ3"},
    {"map12", "map_box", 96, 40, 89, 25, false, "ｽﾍﾟｼｬﾘｽﾄ4"},
    // The shop list.
    {"Button19", "shop_box", 4, -1, 145, 25, true, "やどや"},
    {"Button21", "shop_box", 4, -1, 145, 25, true, "こびとのどうぐや"},
    {"card_b", "shop_box", 4, -1, 145, 25, false, "ｃａｒｄショップ"},
    {"ken_b", "shop_box", 4, -1, 145, 25, false, "ｓｗｏｒｄショップ"},
    {"toy_b", "shop_box", 4, -1, 145, 25, false, "おもちゃ屋"},
    {"Button15", "shop_box", 4, -1, 145, 25, true, "出る"},
    // Pictures of other panels that the start loads.
    {"jau_cg", "p_box", 6, 172, 140, 140, true},
    {"cg_f", "toy_box", 384, 12, 160, 160, true},
    {"room", "my_box", 376, 12, 160, 160, true},
    {"end_cg", "end_box", 8, 8, 537, 353, true},
    {"Image17", "end_box", 548, 8, 153, 261, true},
    {"Image1", "my_box", 8, 40, 64, 64, false},
    {"Image10", "my_box", 296, 112, 64, 64, false},
    {"Image16", "my_box", 152, 256, 64, 64, false},
    {"BitBtn2", "help_box", -1, -1, -1, -1, true, "とじる"},
    {"e_sp_l", "help_box", -1, -1, -1, -1, true},
};

using Layout = GameFixture;

}  // namespace

// Covers the state right after a start that found a save: start_box is visible, while the map,
// battle and shop panels are placed but still hidden.
TEST_F(Layout, TheWindowAfterTheStartPlacement) {
  // With a save on disk the start takes the loading path. Without one it would create a new hero
  // and draw random numbers, which this test does not script.
  dir.write("dat/my.dat", game::serialize_save(game::tmy{}));
  ui::FormCreate(g());
  EXPECT_EQ(f().window.width(), 707);
  EXPECT_EQ(f().window.height(), 368);
  EXPECT_EQ(f().window.color(), colors::teal);
  // Searching backwards from position 0 can match only at the very start, so this is a prefix
  // test. The next check wants something after the prefix without pinning what it is.
  EXPECT_EQ(f().window.caption().rfind("ルミナクル３　　", 0), 0u);
  EXPECT_GT(f().window.caption().size(), std::string("ルミナクル３　　").size());
  for (const Expect& e : layout) {
    // Adds the component's name to a failure below, which would otherwise show only two numbers
    // with no hint of the row.
    SCOPED_TRACE(e.name);
    ui::Component* c = f().find(e.name);
    // The pointer is used from here on, so a missing component ends the whole test and the rows
    // after it are not reached.
    ASSERT_NE(c, nullptr);
    ASSERT_NE(c->parent(), nullptr);
    // The coordinates mean something only inside the right box, so the parent is compared along
    // with them.
    EXPECT_EQ(c->parent()->name(), e.parent);
    // Each number is skipped on its own. Button19 has 4, -1, 145, 25: its left, width and height
    // are compared and its top is not.
    if (e.left >= 0) { EXPECT_EQ(c->left(), e.left); }
    if (e.top >= 0) { EXPECT_EQ(c->top(), e.top); }
    if (e.width >= 0) { EXPECT_EQ(c->width(), e.width); }
    if (e.height >= 0) { EXPECT_EQ(c->height(), e.height); }
    EXPECT_EQ(c->visible(), e.visible);
    if (e.caption) { EXPECT_TEXT(c->caption(), e.caption); }
    if (e.face) {
      EXPECT_TEXT(c->font().face, e.face);
      EXPECT_EQ(c->font().px, e.px);
      EXPECT_EQ(c->font().bold, e.bold);
    }
    if (e.fg) { EXPECT_EQ(c->font_color(), *e.fg); }
    // For moji_l this means an opaque white ground under the teal text. The opacity matters
    // because a transparent label could carry the right colour without showing it.
    if (e.bg) {
      EXPECT_FALSE(c->transparent());
      EXPECT_EQ(c->color(), *e.bg);
    }
    if (e.transparent) { EXPECT_TRUE(c->transparent()); }
  }
}

// Later siblings lie above earlier ones: the panels keep the order of the window's table, and a
// visible arena button covers the area button below it.
TEST_F(Layout, PanelsAndButtonsStackInTheirOrder) {
  // Keeps only the listed names, in the order the parent holds its children, and compares that
  // with the list. Children outside the list may lie anywhere between. If map9 came before map2,
  // seen would hold them in that order and fail; a listed name the parent lacks makes seen too
  // short and fails as well.
  auto order = [&](const char* parent, std::vector<std::string> names) {
    ui::Component* p = f().find(parent);
    std::vector<std::string> seen;
    for (ui::Component* c : p->children())
      if (std::find(names.begin(), names.end(), c->name()) != names.end()) seen.push_back(c->name());
    EXPECT_EQ(seen, names) << parent;
  };
  // The order matters because these boxes overlap. The five from w_box to shop_box share one
  // rectangle at 552, 0, and start_box fills 705 by 365, so a box meant to show above it has to
  // come later.
  order("Form1", {"danjyon_box", "map_box", "battle_box", "w_box", "m_box", "t_box", "e_who_box", "shop_box",
                  "p_box", "yado_box", "toy_box", "star_box", "dougu_box", "ken_box", "card_box", "start_box",
                  "my_box", "end_box", "item_box", "help_box"});
  // The last four share their places with earlier buttons: map9 sits at 4, 12 like map2, and map12
  // at 96, 40 like map5. Likewise map1 lies at 4, 96 on top of map0.
  order("map_box", {"map2", "map3", "map4", "map5", "map6", "map7", "map0", "map1", "map8", "Button23", "Button14",
                    "map9", "map10", "map11", "map12"});
}

// Checks that the topics are present and that the texts stay inside the page; their order and
// exact places are left free.
TEST_F(Layout, TheHelpPageHoldsEveryTopic) {
  const char* headings[] = {"ｍａｐ移動", "ダンジョンの中", "戦闘", "属性と攻撃力・魔力・防御", "技の修得",
                            "特殊技", "カード、剣の交換", "星のひみつ", "ペット"};
  for (const char* h : headings) {
    bool found = false;
    // One exact match among the help texts is enough. A heading that is merely part of a longer
    // caption does not count.
    for (ui::Component* c : f().help_texts) found = found || c->caption() == h;
    EXPECT_TRUE(found) << u8(h);
  }
  for (ui::Component* c : f().help_texts) {
    EXPECT_GE(c->left(), 0);
    // 705 by 365 is the size of help_box. A text may touch the edge but not cross it: one that
    // starts at 500 can be at most 205 wide.
    EXPECT_LE(c->left() + c->width(), 705) << c->name();
    EXPECT_LE(c->top() + c->height(), 365) << c->name();
  }
  // Eleven positions, with the fast end at the left. The keyboard tests expect a message wait of
  // max * 100 + 200, so 10 stands for 1200.
  EXPECT_EQ(f().e_sp_l.min(), 0);
  EXPECT_EQ(f().e_sp_l.max(), 10);
  EXPECT_TEXT(f().help_fast.caption(), "はやい");
  EXPECT_TEXT(f().help_slow.caption(), "おそい");
  // The captions must stand on the matching sides of the bar, or the player would read the speed
  // the wrong way round.
  EXPECT_LT(f().help_fast.left(), f().e_sp_l.left());
  EXPECT_GT(f().help_slow.left(), f().e_sp_l.left());
}

TEST_F(Layout, TimersRunAtTheirIntervals) {
  // Intervals are in milliseconds, so the 300000 of Timer5 is five minutes, the unit in which play
  // time is counted.
  const std::pair<const char*, int> timers[] = {
      {"Timer1", 75}, {"Timer2", 10}, {"Timer3", 50}, {"Timer4", 50}, {"Timer5", 300000}};
  for (auto [name, ms] : timers) {
    ui::Component* t = f().find(name);
    ASSERT_NE(t, nullptr) << name;
    EXPECT_EQ(t->interval(), ms) << name;
    // A right interval alone proves little: without a handler the timer would fire and change
    // nothing.
    EXPECT_TRUE(t->on_timer) << name;
  }
}
