/*
 * Starts and closes the game in a scratch program folder, then compares the save on disk, the hero
 * in memory and the host's record of errors, questions and sounds. A start reads the save, then
 * the data tables, and only after both come the 100 yen and the placement of the panels. A failure
 * stops it where it happens, and the tests tell how far it got by what is still untouched. The
 * picture tests run start_placement alone, on a game they build themselves.
 */
#include <gtest/gtest.h>

#include <filesystem>

#include "game/save.h"
#include "support/game_fixture.h"
#include "ui/lifecycle.h"
#include "ui/status.h"

namespace {

game::tmy saved_hero() {
  game::tmy my;
  my.hero_name = "ライズ";
  my.spirit_name = "ｽﾀｰﾀﾞﾝｽ";
  my.hp = 40;
  my.max_hp = 60;
  my.mp = 3;
  my.max_mp = 10;
  my.money = 250;
  my.lv = 7;
  my.life = 120;
  my.skill_lv[1] = 4;
  my.msg_wait = 500;
  my.pet_str = 9;
  my.play_ticks = 12;
  return my;
}

using Lifecycle = GameFixture;

}  // namespace

TEST_F(Lifecycle, StartAddsAHundredYenAndClearsTheAilment) {
  dir.write("dat/my.dat", game::serialize_save(saved_hero()));
  // Set by hand so that the 0 expected below must come from the start and not from a fresh hero.
  g().my.hero_state = 3;
  ui::FormCreate(g());
  EXPECT_EQ(g().my.money, 350);
  EXPECT_EQ(g().my.hero_state, 0);
  EXPECT_EQ(g().my.lv, 7);
  EXPECT_TRUE(host.errors.empty());
  EXPECT_EQ(host.opened, std::vector<std::string>{"1.wav"});
  // The tables came after the save.
  EXPECT_FALSE(g().tables.item_table[0].name.empty());
  EXPECT_EQ(f().start_box.left(), 0);
  EXPECT_EQ(f().start_box.top(), 0);
  EXPECT_TRUE(f().start_box.visible());
}

TEST_F(Lifecycle, ALoadedSaveWrittenBackDiffersOnlyInMoney) {
  game::tmy hero = saved_hero();
  // The last byte, 0x82, is the first half of a two-byte character in CP932. The name has to
  // travel as raw bytes, since a conversion on the way could change it.
  hero.hero_name = std::string("\x81\xff\x01 \x82", 5);  // bytes that are no text at all
  const std::string original = game::serialize_save(hero);
  dir.write("dat/my.dat", original);
  ui::FormCreate(g());
  ASSERT_TRUE(ui::FormClose(g()));
  std::string expected = original;
  expected.replace(expected.find("\r\n250\r\n"), 7, "\r\n350\r\n");
  EXPECT_EQ(dir.read("dat/my.dat"), expected);
}

TEST_F(Lifecycle, AMalformedSaveStopsTheStartAndIsNeverOverwritten) {
  std::string bytes = game::serialize_save(saved_hero());
  // The replacement has the same length and keeps the line ends, so the number is the only thing
  // wrong and the line count still holds.
  bytes.replace(bytes.find("\r\n120\r\n"), 7, "\r\n1x0\r\n");  // life, line 12
  dir.write("dat/my.dat", bytes);
  ui::FormCreate(g());
  ASSERT_EQ(host.errors.size(), 1u);
  const std::string& error = host.errors[0];
  EXPECT_NE(error.find(dir.dat("my.dat")), std::string::npos) << u8(error);
  EXPECT_NE(error.find("12行目"), std::string::npos) << u8(error);
  // What follows the failure is skipped: the tables, the 100 yen, the placement.
  EXPECT_TRUE(g().tables.item_table[0].name.empty());
  EXPECT_EQ(g().my.money, 250);
  // A finished start puts the box at 0, so another value shows that the placement was not reached.
  EXPECT_NE(f().start_box.top(), 0);
  // Closing still succeeds, but the file must keep its bytes: writing the half-loaded hero would
  // destroy what the player could still repair.
  EXPECT_TRUE(ui::FormClose(g()));
  EXPECT_EQ(dir.read("dat/my.dat"), bytes);
}

TEST_F(Lifecycle, AMissingSaveStartsANewHero) {
  rng.expect(30, 9);   // lifespan
  rng.expect(100, 5);  // pocket money
  ui::FormCreate(g());
  EXPECT_TRUE(host.errors.empty());
  EXPECT_TEXT(g().my.hero_name, "ライズ");
  // The life is 100 plus the draw of 9. The money is the draw of 5 plus the 100 yen, which a new
  // hero gets at the start too.
  EXPECT_EQ(g().my.life, 109);
  EXPECT_EQ(g().my.money, 105);
  f().Button39.on_click();
  EXPECT_TRUE(f().map_box.visible());
  ASSERT_TRUE(ui::FormClose(g()));
  game::tmy back;
  // parse_save returns an error if there is one, so an empty result means the file was read.
  ASSERT_FALSE(game::parse_save(dir.read("dat/my.dat"), back).has_value());
  EXPECT_EQ(back.money, 105);
}

TEST_F(Lifecycle, AMissingTableStopsTheStartAfterTheSave) {
  dir.write("dat/my.dat", game::serialize_save(saved_hero()));
  dir.remove("dat/aiko.dat");
  ui::FormCreate(g());
  ASSERT_EQ(host.errors.size(), 1u);
  EXPECT_NE(u8(host.errors[0]).find("aiko.dat"), std::string::npos);
  EXPECT_FALSE(g().tables.job_table[0].empty());   // read before it
  EXPECT_TRUE(g().tables.item_table[0].name.empty());  // after it
  // Still the saved amount: the yen is added only once the tables are in.
  EXPECT_EQ(g().my.money, 250);
}

TEST_F(Lifecycle, NewGameSetsTheValuesOfANewHeroAndKeepsThePetStats) {
  dir.write("dat/my.dat", game::serialize_save(saved_hero()));
  ui::FormCreate(g());
  // Dirty values, so that the zeros below prove a reset.
  g().my.item_count[300] = 1;
  g().my.toys[3] = 1;
  g().my.stars = 50;
  rng.expect(30, 29);
  rng.expect(100, 99);
  f().Button1.on_click();
  const game::tmy& m = g().my;
  EXPECT_EQ(m.hp, 60);
  EXPECT_EQ(m.max_hp, 60);
  EXPECT_EQ(m.mp, 10);
  EXPECT_EQ(m.max_mp, 10);
  EXPECT_EQ(m.life, 129);
  // The draw replaces the 350 from the start. No yen is added here, because that belongs to
  // FormCreate, which has already run.
  EXPECT_EQ(m.money, 99);
  EXPECT_EQ(m.lv, 1);
  EXPECT_EQ(m.spirits, 15);
  EXPECT_TEXT(m.spirit_name, "ｽﾀｰﾀﾞﾝｽ");
  EXPECT_TEXT(m.hero_name, "ライズ");
  EXPECT_EQ(m.skill_lv[1], 1);
  EXPECT_EQ(m.skill_lv[2], 0);
  EXPECT_EQ(m.stars, 0);
  EXPECT_EQ(m.item_count[300], 0);
  EXPECT_EQ(m.toys[3], 0);
  EXPECT_EQ(m.pet_name, "");
  EXPECT_EQ(m.pet_str, 9);  // left as loaded
  EXPECT_EQ(m.pet_friendship, 1);
  EXPECT_EQ(m.play_ticks, 0);
  EXPECT_EQ(m.msg_wait, 700);
  EXPECT_FALSE(f().start_box.visible());
  EXPECT_TRUE(f().map_box.visible());
  EXPECT_EQ(host.sounds, std::vector<std::string>{"1.wav"});
}

TEST_F(Lifecycle, AFailedSaveAsksWhetherToEndWithoutSavingAndNoTriesAgainAtTheNextClose) {
  dir.write("dat/my.dat", game::serialize_save(saved_hero()));
  ui::FormCreate(g());
  const std::string dat = dir.path() + "/dat";
  // The folder gives way to a plain file, so nothing can be written inside it.
  std::filesystem::rename(dat, dir.path() + "/dat-away");
  dir.write("dat", "not a folder");
  // The answer No to the question keeps the game open, so FormClose returns false.
  host.answers = {false};
  EXPECT_FALSE(ui::FormClose(g()));
  ASSERT_EQ(host.questions.size(), 1u);
  const std::string& q = host.questions[0];
  EXPECT_NE(q.find("書き込めませんでした"), std::string::npos) << u8(q);
  const std::string tail = "保存せずに終了しますか？";
  EXPECT_EQ(q.substr(q.size() - tail.size()), tail) << u8(q);
  EXPECT_TRUE(host.errors.empty());
  std::filesystem::remove(dat);
  std::filesystem::rename(dir.path() + "/dat-away", dat);
  // With the folder back, the same close writes the file and asks nothing, so the count of
  // questions stays at one.
  EXPECT_TRUE(ui::FormClose(g()));
  EXPECT_EQ(host.questions.size(), 1u);
  game::tmy back;
  ASSERT_FALSE(game::parse_save(dir.read("dat/my.dat"), back).has_value());
  EXPECT_EQ(back.money, 350);
}

TEST_F(Lifecycle, PlayTimeCountsInFiveMinuteTicks) {
  g().my.play_ticks = 4;
  EXPECT_EQ(f().Timer5.interval(), 300000);
  // Calls the handler directly, so the test does not wait for the interval.
  f().Timer5.on_timer();
  EXPECT_EQ(g().my.play_ticks, 5);
}

TEST(StartPictures, AMissingEnemyPictureEmptiesItsGroupsOnly) {
  ProgramDir dir;
  // Removed before the placement, which is when the pictures are loaded.
  dir.remove("cg/unit19.bmp");
  platform::HeadlessHost host(dir.path());
  ScriptedRandom rng;
  ui::Game g(host, rng);
  ui::start_placement(g);
  ui::Form& f = g.form;
  for (ui::Component* c : {&f.bak, &f.bak2, &f.bak3, &f.bak4, &f.bak5, &f.jau_cg, &f.end_cg})
    EXPECT_TRUE(c->canvas().empty()) << c->name();
  for (int i = 11; i <= 16; ++i) EXPECT_TRUE(f.image(i).canvas().empty()) << i;
  // The backgrounds are 200 wide and the strip f_bak 640. The width of room is left open; the
  // check after the loop asks only that it has a picture.
  for (ui::Component* c : {&f.cg, &f.cg_bak, &f.bakmap, &f.f_bak, &f.room})
    EXPECT_EQ(c->canvas().width(), c == &f.f_bak ? 640 : (c == &f.room ? c->canvas().width() : 200)) << c->name();
  EXPECT_FALSE(f.room.canvas().empty());
  // The strip is cut all the same: figure 1 shows the first cell of the strip.
  ASSERT_FALSE(f.image(1).canvas().empty());
  EXPECT_EQ(f.image(1).canvas().pixel(10, 10), f.f_bak.canvas().pixel(10, 10));
  // Cells are 64 wide, so figure 10 starts at 9 * 64 = 576 and its pixel 10 is the strip's 586.
  // Ten cells fill the 640.
  EXPECT_EQ(f.image(10).canvas().pixel(10, 10), f.f_bak.canvas().pixel(9 * 64 + 10, 10));
}

TEST(StartPictures, TheToyShopFrameIsPaintedTeal) {
  ProgramDir dir;
  platform::HeadlessHost host(dir.path());
  ScriptedRandom rng;
  ui::Game g(host, rng);
  ui::start_placement(g);
  EXPECT_EQ(g.form.cg_f.width(), 160);
  // The far corner of the 160 by 160 picture, so the paint must reach its last pixel.
  EXPECT_EQ(g.form.cg_f.canvas().pixel(159, 159), platform::colors::teal);
  // The marks wait outside the window until they are needed.
  EXPECT_EQ(g.form.mark.left(), -100);
  EXPECT_EQ(g.form.mark2.top(), -100);
}
