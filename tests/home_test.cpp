#include "town/home.h"

#include <gtest/gtest.h>

#include <climits>

#include "support/game_fixture.h"
#include "text/cp932.h"

namespace {

// The texts of the podium and the title, each at the edges of its band and just outside.
struct Edge {
  int value;
  const char* text;
};

// clang-format off
const Edge trophy_edges[] = {
    {INT_MIN, "なし"}, {-1, "なし"}, {1, "なし"}, {49, "なし"},
    {50,   "【ｷｰﾎﾙﾀﾞｰ】\r　　　　(Lv50達成)"},       {99,   "【ｷｰﾎﾙﾀﾞｰ】\r　　　　(Lv50達成)"},
    {100,  "【名前入り鉛筆】\r　　　　(Lv100達成)"},  {149,  "【名前入り鉛筆】\r　　　　(Lv100達成)"},
    {150,  "【くろい立て】\r　　　　(Lv150達成)"},    {199,  "【くろい立て】\r　　　　(Lv150達成)"},
    {200,  "【立派な彰状】\r　　　　(Lv200達成)"},    {249,  "【立派な彰状】\r　　　　(Lv200達成)"},
    {250,  "【金トロフィー】\r　　　　(Lv250達成)"},  {299,  "【金トロフィー】\r　　　　(Lv250達成)"},
    {300,  "【きみの銅像】\r　　　　(Lv300達成)"},    {349,  "【きみの銅像】\r　　　　(Lv300達成)"},
    {350,  "【英雄の言い伝え】\r　　　　(Lv350達成)"}, {399,  "【英雄の言い伝え】\r　　　　(Lv350達成)"},
    {400,  "【星の名残..】\r　　　　(Lv400以上達成)"}, {999,  "【星の名残..】\r　　　　(Lv400以上達成)"},
    {1000, "【幻となった..】\r　　　　(Lv1000以上達成!!)"}, {9999, "【幻となった..】\r　　　　(Lv1000以上達成!!)"},
    {10000, "なし"}, {INT_MAX, "なし"},
};

const Edge title_edges[] = {
    {INT_MIN, "なし"}, {-1, "なし"}, {0, "なし"}, {49, "なし"},
    {50,    "【探検家】\r　　　　(☆50達成)"},          {99,    "【探検家】\r　　　　(☆50達成)"},
    {100,   "【コレクター】\r　　　　(☆100達成)"},     {499,   "【コレクター】\r　　　　(☆100達成)"},
    {500,   "【マニアック】\r　　　　(☆500達成)"},     {999,   "【マニアック】\r　　　　(☆500達成)"},
    {1000,  "【星士】\r　　　　(☆1000達成)"},          {1999,  "【星士】\r　　　　(☆1000達成)"},
    {2000,  "【ｽﾍﾟｼｬﾘｽﾄ】\r　　　　(☆2000達成)"},      {2999,  "【ｽﾍﾟｼｬﾘｽﾄ】\r　　　　(☆2000達成)"},
    {3000,  "【ミサイリスト】\r　　　　(☆3000達成)"},  {3999,  "【ミサイリスト】\r　　　　(☆3000達成)"},
    {4000,  "【天帝】\r　　　　(☆4000達成)"},          {4999,  "【天帝】\r　　　　(☆4000達成)"},
    {5000,  "【幻の創世として..】\r　　　　(☆5000以上達成)"}, {9999,  "【幻の創世として..】\r　　　　(☆5000以上達成)"},
    {10000, "【過去のこと..】\r　　　　(☆10000以上達成)"},    {99999, "【過去のこと..】\r　　　　(☆10000以上達成)"},
    {100000, "なし"}, {INT_MAX, "なし"},
};

const Edge plant_edges[] = {
    {INT_MIN, "hana5"}, {-1, "hana5"},
    {0, "hana1"}, {4, "hana1"}, {5, "hana2"}, {9, "hana2"}, {10, "hana3"}, {14, "hana3"},
    {15, "hana4"}, {19, "hana4"}, {20, "hana5"}, {24, "hana5"}, {1000, "hana5"}, {INT_MAX, "hana5"},
};
// clang-format on

TEST(RoomTables, TrophyTitleAndPlantAtTheEdgesOfEveryBand) {
  for (const Edge& e : trophy_edges) EXPECT_TEXT(town::level_trophy(e.value), e.text) << "lv " << e.value;
  for (const Edge& e : title_edges) EXPECT_TEXT(town::star_title(e.value), e.text) << "stars " << e.value;
  for (const Edge& e : plant_edges) EXPECT_STREQ(town::plant_picture(e.value), e.text) << "ticks " << e.value;
}

// The room of a hero back from a walk, with a small catalogue whose names tell the count.
struct Room : GameFixture {
  Room() {
    game::tmy& my = g().my;
    my.lv = 1;
    f().start_box.set_visible(false);
    f().map_box.set_visible(true);
    for (int i : {0, 5, 290, 768}) g().tables.item_table[i].name = "品" + text::dec(i);
  }
  void open() { f().Button23.on_click(); }
  // Which built plant picture the room shows, by its pixels; empty when none. The pictures are
  // read once, before any test takes one away.
  std::vector<std::pair<std::string, QImage>> built = [this] {
    std::vector<std::pair<std::string, QImage>> out;
    for (int i = 1; i <= 5; ++i) {
      const std::string n = "hana" + std::to_string(i);
      platform::Canvas c;
      EXPECT_TRUE(c.load_bitmap(dir.cg(n + ".bmp"))) << n;
      out.emplace_back(n, c.image());
    }
    return out;
  }();
  std::string plant() {
    for (const auto& [n, image] : built)
      if (image == f().home.hana.canvas().image()) return n;
    return "";
  }
};

// Where the room's and the pet panel's own components lie, by the names scripts use.
TEST_F(Room, ComponentsLieWhereTheWindowDeclaresThem) {
  struct Place {
    const char* name;
    const char* parent;
    int left, top, width, height;  // 0 x 0: sized by its text
    bool visible;
    const char* caption;
  };
  // clang-format off
  const Place places[] = {
      {"Label41",   "my_box", 8,   17,  0,   0,   true,  "▼ここには、きみの買ったおもちゃが並ぶよ"},
      {"hana",      "my_box", 224, 184, 137, 137, true,  ""},
      {"Label74",   "my_box", 223, 324, 0,   0,   true,  "▼家のそとに落ちてた手袋だよ"},
      {"state_my",  "my_box", 364, 184, 181, 133, true,  ""},
      {"bokujyo_b", "my_box", 372, 328, 81,  25,  false, "ペット"},
      {"Button24",  "my_box", 460, 328, 75,  25,  true,  "出る"},
      {"p_state_l", "p_box",  4,   20,  145, 149, true,  ""},
      {"jau_cg",    "p_box",  6,   172, 140, 140, true,  ""},
      {"BitBtn6",   "p_box",  68,  320, 75,  25,  true,  "閉じる"},
  };
  // clang-format on
  for (const Place& p : places) {
    SCOPED_TRACE(p.name);
    ui::Component* c = f().find(p.name);
    ASSERT_NE(c, nullptr);
    ASSERT_NE(c->parent(), nullptr);
    EXPECT_EQ(c->parent()->name(), p.parent);
    EXPECT_EQ(c->left(), p.left);
    EXPECT_EQ(c->top(), p.top);
    EXPECT_EQ(c->width(), p.width);
    EXPECT_EQ(c->height(), p.height);
    EXPECT_EQ(c->visible(), p.visible);
    EXPECT_TEXT(c->caption(), p.caption);
  }
  EXPECT_TRUE(f().home.hana.stretch());
  EXPECT_TRUE(f().jau_cg.stretch());
  EXPECT_TRUE(f().home.state_my.wrap());
  EXPECT_TRUE(f().home.p_state_l.wrap());
  EXPECT_EQ(f().home.state_my.font_color(), platform::colors::white);
  EXPECT_TRUE(f().home.state_my.font().bold);
  EXPECT_EQ(f().home.p_state_l.font_color(), platform::colors::white);
  EXPECT_TRUE(f().home.p_state_l.font().bold);
}

TEST_F(Room, ANewGameShowsAnEmptyRoomTheSeedlingAndNoHonours) {
  open();
  EXPECT_EQ(host.sounds, std::vector<std::string>{"1.wav"});
  EXPECT_FALSE(f().map_box.visible());
  EXPECT_TRUE(f().my_box.visible());
  for (int i = 1; i <= 16; ++i) EXPECT_FALSE(f().image(i).visible()) << i;
  EXPECT_EQ(plant(), "hana1");
  EXPECT_TEXT(f().home.state_my.caption(), "アイテム取得\r達成率：0/4\r\r表彰台：なし\r　称号：なし");
  EXPECT_TRUE(host.messages.empty());

  f().home.Button24.on_click();
  EXPECT_EQ(host.sounds.back(), "1.wav");
  EXPECT_FALSE(f().my_box.visible());
  EXPECT_TRUE(f().map_box.visible());
}

TEST_F(Room, TheStatusCountsEveryItemEverOwnedAndShowsTheHonours) {
  game::tmy& my = g().my;
  my.lv = 250;
  my.stars = 100;
  my.item_flags[290] = 1;  // owned once, long ago
  my.item_count[5] = 1;    // owned now, never listed yet
  my.item_flags[400] = 1;  // a record with no catalogue entry still counts as collected
  open();
  EXPECT_TEXT(f().home.state_my.caption(),
              "アイテム取得\r達成率：3/4\r\r表彰台：【金トロフィー】\r　　　　(Lv250達成)\r"
              "　称号：【コレクター】\r　　　　(☆100達成)");
  EXPECT_EQ(my.item_flags[5], 1);

  // Gone from the bag, still in the collection.
  my.item_count[5] = 0;
  f().home.Button24.on_click();
  open();
  EXPECT_NE(f().home.state_my.caption().find("達成率：3/4"), std::string::npos)
      << u8(f().home.state_my.caption());
}

TEST_F(Room, FiguresStayOnTheirShelvesOnceBought) {
  game::tmy& my = g().my;
  my.toys[0] = my.toys[9] = my.toys[15] = 1;
  my.toys[16] = 1;  // no shelf for it
  open();
  for (int i = 1; i <= 16; ++i) EXPECT_EQ(f().image(i).visible(), i == 1 || i == 10 || i == 16) << i;

  f().home.Button24.on_click();
  my.toys[12] = 1;  // bought since
  my.toys[0] = 0;   // and a figure that is no longer recorded keeps its place all the same
  open();
  for (int i = 1; i <= 16; ++i)
    EXPECT_EQ(f().image(i).visible(), i == 1 || i == 10 || i == 13 || i == 16) << i;
}

TEST_F(Room, ThePlantGrowsWithPlayTime) {
  // The built pictures must differ, or this test could not tell them apart.
  for (size_t i = 0; i < built.size(); ++i)
    for (size_t j = i + 1; j < built.size(); ++j)
      ASSERT_NE(built[i].second, built[j].second) << i << " " << j;
  for (int ticks : {3, 7, 12, 19, 24, 5000, -3}) {
    g().my.play_ticks = ticks;
    open();
    EXPECT_EQ(plant(), town::plant_picture(ticks)) << ticks;
    f().home.Button24.on_click();
  }
}

TEST_F(Room, AMissingPlantFallsBackToTheSeedlingAndThenStaysAsItWas) {
  g().my.play_ticks = 7;
  open();
  ASSERT_EQ(plant(), "hana2");

  dir.remove("cg/hana3.bmp");
  g().my.play_ticks = 12;
  open();
  EXPECT_EQ(plant(), "hana1");

  // Neither the grown stage nor the seedling: the plant keeps what it showed.
  dir.remove("cg/hana1.bmp");
  g().my.play_ticks = 7;
  open();
  ASSERT_EQ(plant(), "hana2");
  g().my.play_ticks = 12;
  open();
  EXPECT_EQ(plant(), "hana2");
  EXPECT_TRUE(host.errors.empty());
  EXPECT_TRUE(f().my_box.visible());
}

TEST(RoomPicture, ARoomWithNoPlantPictureAtAllStaysBlank) {
  ProgramDir dir;
  dir.remove("cg/hana1.bmp");
  dir.remove("cg/hana4.bmp");
  platform::HeadlessHost host(dir.path());
  ScriptedRandom rng;
  ui::Game g(host, rng);
  wiring::wire_game(g);
  g.my.play_ticks = 16;
  g.form.Button23.on_click();
  EXPECT_TRUE(g.form.home.hana.canvas().empty());
  EXPECT_TRUE(g.form.my_box.visible());
}

}  // namespace
