// A keyboard-only recording of a new hero (tests/replays/keyboard_new_hero.txt): replayed without
// a window it wins its battle, sleeps at the inn and buys at the tool shop; replayed in the real
// window it plays the same game, so the focus follows the boxes alike in both.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>

#include "game/save.h"
#include "script/events.h"
#include "script/headless_run.h"
#include "script/source.h"
#include "support/program_dir.h"
#include "support/story.h"

namespace {

std::string read_file(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  std::ostringstream s;
  s << in.rdbuf();
  return s.str();
}

const std::string kReplay = std::string(LUMINACLE3_SOURCE_DIR) + "/tests/replays/keyboard_new_hero.txt";

}  // namespace

TEST(KeyboardReplay, ANewHeroWinsABattleSleepsAtTheInnAndShopsByKeysAlone) {
  const std::string script = read_file(kReplay);
  ASSERT_FALSE(script.empty()) << kReplay;
  for (const char* mouse : {"\nclick", "\nhover", "\npick", "\ntrack"})
    EXPECT_EQ(script.find(mouse), std::string::npos) << "not keys alone: " << mouse;

  ProgramDir headless;
  headless.remove("dat/my.dat");  // a new hero, as recorded
  script::Script s = script::parse_script(script);
  ASSERT_TRUE(s.error.empty()) << s.error;
  script::Source source(std::move(s.events));
  script::HeadlessOptions o;
  o.program_dir = headless.path();
  o.seed = 7;
  o.transcript = headless.path() + "/headless.jsonl";
  ASSERT_EQ(script::run_headless(o, source), 0);
  const std::string transcript = headless.read("headless.jsonl");
  EXPECT_EQ(transcript.find("\"refused\""), std::string::npos) << "every key was taken";
  for (const char* seen : {"経験値を得た", "Hpが完全回復した", "【ｽﾃｨｯｸﾊﾟﾝ】を購入した"})
    EXPECT_NE(transcript.find(seen), std::string::npos) << seen;
  game::tmy hero;
  ASSERT_FALSE(game::parse_save(headless.read("dat/my.dat"), hero).has_value());
  EXPECT_EQ(hero.item_count[0], 1) << "the ｽﾃｨｯｸﾊﾟﾝ";
  EXPECT_GT(hero.exp + hero.lv, 1);

  // The real window, offscreen, from the same nothing.
  ProgramDir window;
  window.remove("dat/my.dat");
  window.add_program();
  const std::string cmd = "cd '" + window.path() + "' && XDG_CONFIG_HOME='" + window.path() +
                          "/config' QT_QPA_PLATFORM=offscreen SDL_AUDIODRIVER=dummy ./luminacle3 --seed 7 --input '" +
                          kReplay + "' --transcript window.jsonl > out.txt 2> err.txt";
  ASSERT_EQ(std::system(cmd.c_str()), 0) << window.read("err.txt");
  EXPECT_EQ(story(window.read("window.jsonl")), story(transcript));
}
