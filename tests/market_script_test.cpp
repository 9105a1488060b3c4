// A whole visit to the star shop and the toy shop, played from an input script on the headless
// run, as a player's clicks land on the screen.
#include <gtest/gtest.h>

#include <cstdio>
#include <sstream>

#include "game/save.h"
#include "script/events.h"
#include "script/headless_run.h"
#include "script/source.h"
#include "support/program_dir.h"
#include "text/cp932.h"

namespace {

// The texts of a transcript (UTF-8 JSON lines), in order.
std::vector<std::string> texts_of(const std::string& transcript) {
  std::vector<std::string> out;
  std::istringstream in(transcript);
  const std::string key = "\"text\":\"";
  for (std::string l; std::getline(in, l);) {
    const size_t at = l.find(key);
    if (at == std::string::npos) continue;
    const size_t from = at + key.size();
    out.push_back(l.substr(from, l.find('"', from) - from));
  }
  return out;
}

// A hero back from the dark tower, with money to spend and `stars` stars.
game::tmy shopper(int stars) {
  game::tmy hero;
  hero.hero_name = "ライズ";
  hero.spirit_name = "ｽﾀｰﾀﾞﾝｽ";
  hero.hp = hero.max_hp = 60;
  hero.mp = hero.max_mp = 10;
  hero.lv = 12;
  hero.life = 100;
  hero.spirits = 15;
  hero.money = 20900;  // the start adds 100
  hero.stars = stars;
  hero.area_flags[0] = 1;
  hero.area_flags[7] = 1;
  hero.skill_lv[1] = 1;
  hero.msg_wait = 200;
  return hero;
}

// Runs a script on the headless run; the transcript it wrote.
std::string play(const ProgramDir& dir, const std::string& text) {
  script::Script s = script::parse_script(text);
  EXPECT_TRUE(s.error.empty()) << s.error;
  script::Source src(std::move(s.events));
  script::HeadlessOptions o;
  o.program_dir = dir.path();
  o.seed = 11;
  o.transcript = dir.path() + "/t.jsonl";
  std::FILE* err = std::tmpfile();
  EXPECT_EQ(script::run_headless(o, src, err), 0);
  std::fclose(err);
  return dir.read("t.jsonl");
}

}  // namespace

// Below 80 stars only the apprentice's shop opens, and its narrow cut leaves the figures off the
// screen.
TEST(MarketScript, TheApprenticeShowsNoFigures) {
  ProgramDir dir;
  dir.write("dat/my.dat", game::serialize_save(shopper(50)));
  const std::string transcript = play(dir, "click Button39\nclick map0\nclick Button9\nclick Button13\n");
  EXPECT_NE(transcript.find("\"refused\":\"click Button9\""), std::string::npos) << transcript;
  EXPECT_EQ(texts_of(transcript), std::vector<std::string>{u8("【星】を１つ購入した")});
  game::tmy saved;
  ASSERT_FALSE(game::parse_save(dir.read("dat/my.dat"), saved).has_value());
  EXPECT_EQ(saved.money, 21000 - 30);
  EXPECT_EQ(saved.toys[10], 0);
}

TEST(MarketScript, FromTheMapThroughTheStarShopAndTheToyShopAndBack) {
  ProgramDir dir;
  dir.write("dat/my.dat", game::serialize_save(shopper(85)));  // the new shop, and the hidden figures
  const std::string transcript = play(dir, R"(
click Button39      # continue
click map1          # 新・星屋☆, lying over 星屋見習い
click Button13      # a star
click Button52      # the machine M, which opens the fourth arena
click Button52      # owned already
click s_out
snapshot
click Button14      # the shop list
click toy_b
hover Button44
click Button44      # マクベス, who teaches 泣く
click Button48      # covered by the queen's version now
click Button42      # グーグー
click Button41
click Button15
snapshot
)");
  std::vector<std::string> expected;
  for (const char* t : {"【星】を１つ購入した", "【Ｍ・機械人間ｖｅｒ．】のフィギュアを購入した・・・・",
                        "【幻の試合場スペシャリスト４】が出現した・・・・", "それはもう持ってるよ",
                        "【マクベス】のＳＲフィギュアを購入した", "【泣く】の技を修得した！",
                        "【オクタビアン女王継承ver.】のＳＲフィギュアを購入した",
                        "【星を見上げる】の技を修得した！", "【グーグー】のＳＲフィギュアを購入した"})
    expected.push_back(u8(t));
  EXPECT_EQ(texts_of(transcript), expected);

  // Back on the map after the star shop, with the fourth arena's button there; and again at the end.
  std::vector<std::string> snapshots;
  std::istringstream in(transcript);
  for (std::string l; std::getline(in, l);)
    if (l.find("\"snapshot\":{") != std::string::npos) snapshots.push_back(l);
  ASSERT_EQ(snapshots.size(), 2u);
  for (const std::string& snap : snapshots) {
    EXPECT_NE(snap.find("\"map_box\""), std::string::npos);
    EXPECT_NE(snap.find("\"map12\""), std::string::npos);
    EXPECT_EQ(snap.find("\"star_box\""), std::string::npos);
    EXPECT_EQ(snap.find("\"toy_box\""), std::string::npos);
  }

  game::tmy saved;
  ASSERT_FALSE(game::parse_save(dir.read("dat/my.dat"), saved).has_value());
  EXPECT_EQ(saved.money, 21000 - 30 - 10000 - 500 - 9000 - 100);
  EXPECT_EQ(saved.stars, 86);
  EXPECT_EQ(saved.area_flags[12], 1);
  for (int i : {0, 3, 8, 14}) EXPECT_EQ(saved.toys[i], 1) << i;
  EXPECT_EQ(saved.toys[4], 0) << "its button lies under the queen's version";
  EXPECT_EQ(saved.skill_lv[21], 1);
  EXPECT_EQ(saved.skill_lv[24], 1);
}
