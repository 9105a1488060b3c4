#include "town/pet.h"

#include <gtest/gtest.h>

#include "support/game_fixture.h"
#include "text/cp932.h"

namespace {

struct Pet : GameFixture {
  Pet() {
    f().start_box.set_visible(false);
    f().map_box.set_visible(true);
    g().my.msg_wait = 700;
    for (int i = 0; i < game::name_count; ++i) g().tables.name_table[i] = "名" + text::dec(i);
  }
  void give_pet(int friendship, int str = 3, int wis = 1, int life = 10) {
    game::tmy& my = g().my;
    my.item_count[town::pet_item] = 1;
    my.pet_name = "ポチ";
    my.pet_friendship = friendship;
    my.pet_str = str;
    my.pet_wis = wis;
    my.pet_life = life;
  }
  void tick() { f().Timer3.on_timer(); }
  const std::string& text() { return f().home.p_state_l.caption(); }
  // Which built pet picture the panel shows, by its pixels; empty when none. The pictures are
  // read once, before any test takes one away.
  std::vector<std::pair<const char*, QImage>> built = [this] {
    std::vector<std::pair<const char*, QImage>> out;
    for (const char* n : {"jau", "jau2", "jau3"}) {
      platform::Canvas c;
      EXPECT_TRUE(c.load_bitmap(dir.cg(std::string(n) + ".bmp"))) << n;
      out.emplace_back(n, c.image());
    }
    return out;
  }();
  std::string showing() {
    for (const auto& [n, image] : built)
      if (image == f().jau_cg.canvas().image()) return n;
    return "";
  }
};

struct Made {
  const char* why;
  std::vector<std::pair<int, int>> draws;
  int friendship, str, life;
  const char* name;
};

TEST_F(Pet, MakingAPetDrawsItsValuesInOrder) {
  // friendship, strength, the name (a line, then the made-up chance), life.
  const Made cases[] = {
      {"lowest", {{10, 0}, {5, 0}, {226, 0}, {100, 0}, {5, 0}}, 0, 1, 8, "名0"},
      {"highest", {{10, 9}, {5, 4}, {226, 225}, {100, 99}, {5, 4}}, 9, 5, 12, "名225"},
      {"made-up name",
       {{10, 3}, {5, 2}, {226, 7}, {100, 1}, {92, 0}, {92, 91}, {92, 45}, {92, 66}, {5, 1}},
       3,
       3,
       9,
       "アﾐｰゴﾁｬ"},
  };
  for (const Made& c : cases) {
    SCOPED_TRACE(c.why);
    auto fresh = make();
    game.swap(fresh);
    for (int i = 0; i < game::name_count; ++i) g().tables.name_table[i] = "名" + text::dec(i);
    host.sounds.clear();
    host.messages.clear();
    g().my.item_count[town::keepsake_item] = 1;  // a keepsake of an earlier pet stays
    g().my.pet_wis = 7;
    for (auto [n, r] : c.draws) rng.expect(n, r);
    f().bokujyo_b.on_click();
    EXPECT_TRUE(rng.done());
    const game::tmy& my = g().my;
    EXPECT_EQ(host.sounds, std::vector<std::string>{"on1.wav"});
    ASSERT_EQ(host.messages.size(), 1u);
    EXPECT_TEXT(host.messages[0], "ペットができた！！");
    EXPECT_EQ(my.item_count[town::pet_item], 1);
    EXPECT_EQ(my.item_count[town::keepsake_item], 1);
    EXPECT_EQ(my.pet_friendship, c.friendship);
    EXPECT_EQ(my.pet_str, c.str);
    EXPECT_EQ(my.pet_wis, 1);
    EXPECT_EQ(my.pet_life, c.life);
    EXPECT_TEXT(my.pet_name, c.name);
  }
}

TEST_F(Pet, ASecondPetIsRefusedAndNothingChanges) {
  give_pet(12, 4, 6, 15);
  const game::tmy before = g().my;
  f().bokujyo_b.on_click();  // no draws: the scripted generator fails on any
  EXPECT_EQ(host.sounds, std::vector<std::string>{"off1.wav"});
  ASSERT_EQ(host.messages.size(), 1u);
  EXPECT_TEXT(host.messages[0], "既にペットがいます。");
  EXPECT_TRUE(g().my == before);
}

TEST_F(Pet, ThePanelRefusesWithoutAPetAndHidesItself) {
  f().p_box.set_visible(true);  // left open when the pet was still alive
  f().BitBtn5.on_click();
  EXPECT_EQ(host.sounds, std::vector<std::string>{"off1.wav"});
  ASSERT_EQ(host.messages.size(), 1u);
  EXPECT_TEXT(host.messages[0], "今はペットがいません");
  EXPECT_FALSE(f().p_box.visible());
}

TEST_F(Pet, AfterItsDeathThePanelRefusesAndTheRoomMakesAFreshPet) {
  give_pet(25, 5, 10, 1);
  f().BitBtn5.on_click();
  ASSERT_TRUE(f().p_box.visible());
  town::pet_passes_away(g());
  EXPECT_FALSE(town::has_pet(g()));
  EXPECT_EQ(g().my.item_count[town::keepsake_item], 1);
  EXPECT_EQ(g().my.pet_str, 5);  // its strength stays behind until a new pet comes

  f().BitBtn5.on_click();
  EXPECT_FALSE(f().p_box.visible());
  EXPECT_TEXT(host.messages.back(), "今はペットがいません");

  for (auto [n, r] : {std::pair{10, 4}, {5, 1}, {226, 3}, {100, 50}, {5, 2}}) rng.expect(n, r);
  f().bokujyo_b.on_click();
  EXPECT_TRUE(town::has_pet(g()));
  EXPECT_EQ(g().my.item_count[town::keepsake_item], 1);
  EXPECT_EQ(g().my.pet_friendship, 4);
  EXPECT_EQ(g().my.pet_str, 2);
  EXPECT_EQ(g().my.pet_wis, 1);
  EXPECT_EQ(g().my.pet_life, 10);
  EXPECT_TEXT(g().my.pet_name, "名3");
}

TEST_F(Pet, ThePanelShowsThePictureOfTheCurrentFriendship) {
  // The built pictures must differ, or this test could not tell them apart.
  ASSERT_NE(built[0].second, built[1].second);
  ASSERT_NE(built[1].second, built[2].second);
  ASSERT_NE(built[0].second, built[2].second);
  const std::pair<int, const char*> cases[] = {{-4, "jau"},  {0, "jau"},   {14, "jau"},  {15, "jau2"},
                                               {29, "jau2"}, {30, "jau3"}, {45, "jau3"}, {3, "jau"}};
  give_pet(0);
  for (auto [friendship, picture] : cases) {
    g().my.pet_friendship = friendship;
    f().BitBtn5.on_click();
    ASSERT_TRUE(f().p_box.visible());
    EXPECT_EQ(showing(), picture) << friendship;
    f().home.BitBtn6.on_click();  // 閉じる
    EXPECT_FALSE(f().p_box.visible());
  }
  // Opening and closing is silent and tells nothing.
  EXPECT_TRUE(host.sounds.empty());
  EXPECT_TRUE(host.messages.empty());
}

TEST_F(Pet, AMissingPetPictureLeavesTheOneShown) {
  give_pet(20);
  f().BitBtn5.on_click();
  ASSERT_EQ(showing(), "jau2");
  f().BitBtn5.on_click();

  // At 30 the middle picture comes first: without it the loading stops there.
  dir.remove("cg/jau2.bmp");
  g().my.pet_friendship = 30;
  f().BitBtn5.on_click();
  EXPECT_EQ(showing(), "jau2");
  f().BitBtn5.on_click();
  g().my.pet_friendship = 10;
  dir.remove("cg/jau.bmp");
  f().BitBtn5.on_click();
  EXPECT_EQ(showing(), "jau2");
  EXPECT_TRUE(f().p_box.visible());
  EXPECT_TRUE(host.errors.empty());
}

TEST_F(Pet, TheTimerWritesThePanelThenHoldsTheLimits) {
  EXPECT_EQ(f().Timer3.interval(), 50);
  give_pet(12, 4, 11, 21);
  tick();
  // What stood at the tick is shown; the limits apply after it.
  EXPECT_TEXT(text(),
              "▼ポチちゃん-----------------\r友情：12\r強さ：4\r賢さ：11\r生命：21\r\rニコニコしている");
  EXPECT_EQ(g().my.pet_wis, 10);
  EXPECT_EQ(g().my.pet_life, 20);
  tick();
  EXPECT_TEXT(text(),
              "▼ポチちゃん-----------------\r友情：12\r強さ：4\r賢さ：10\r生命：20\r\rニコニコしている");

  struct Limit {
    int friendship, wis, life;
    int friendship_after, wis_after, life_after;
  };
  const Limit limits[] = {
      {30, 10, 20, 30, 10, 20}, {31, 9, 19, 30, 9, 19},      {1000, -5, 0, 30, -5, 0},
      {-3, 1, -1, -3, 1, -1},   {29, 100, 2000, 29, 10, 20},
  };
  for (const Limit& l : limits) {
    give_pet(l.friendship, 2, l.wis, l.life);
    tick();
    EXPECT_EQ(g().my.pet_friendship, l.friendship_after) << l.friendship;
    EXPECT_EQ(g().my.pet_wis, l.wis_after) << l.wis;
    EXPECT_EQ(g().my.pet_life, l.life_after) << l.life;
  }
  EXPECT_EQ(g().my.pet_str, 2);  // strength has no limit of its own
}

TEST_F(Pet, TheMoodFollowsFriendship) {
  const std::pair<int, const char*> moods[] = {
      {-1, ""},
      {0, "ご機嫌斜めのようだ"},
      {4, "ご機嫌斜めのようだ"},
      {5, "あまりなついていない"},
      {9, "あまりなついていない"},
      {10, "ニコニコしている"},
      {14, "ニコニコしている"},
      {15, "擦り寄ってくる。"},
      {19, "擦り寄ってくる。"},
      {20, "とても君のことが好きみたい"},
      {24, "とても君のことが好きみたい"},
      {25, "目がハートマーク♪"},
      {30, "目がハートマーク♪"},
      {31, ""},
  };
  for (auto [friendship, mood] : moods) EXPECT_TEXT(town::pet_mood(friendship), mood) << friendship;
  // Above 30 the tick shows an empty mood once, and the limit brings the hearts back.
  give_pet(31);
  tick();
  EXPECT_EQ(text().substr(text().size() - 2), "\r\r");
  tick();
  EXPECT_TEXT(text().substr(text().rfind('\r') + 1), "目がハートマーク♪");
}

TEST_F(Pet, TheTimerRunsWithoutAPetToo) {
  g().my.pet_friendship = 40;  // left from a new game or a pet long gone
  tick();
  EXPECT_TEXT(text(), "▼ちゃん-----------------\r友情：40\r強さ：0\r賢さ：0\r生命：0\r\r");
  EXPECT_EQ(g().my.pet_friendship, 30);
  EXPECT_FALSE(f().p_box.visible());
}

}  // namespace
