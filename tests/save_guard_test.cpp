// Only a whole save is played on or kept: what an empty, cut-short or overwritten my.dat does at
// the start, the backup generations, and the smaller outside files (settings, deep folders).
#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <memory>
#include <vector>

#include "app/check_data.h"
#include "game/backups.h"
#include "game/save.h"
#include "platform/paths.h"
#include "platform/settings.h"
#include "support/hero_builder.h"
#include "support/start.h"
#include "ui/lifecycle.h"

namespace fs = std::filesystem;

namespace {

bool contains(const std::string& haystack, const std::string& needle) {
  return haystack.find(needle) != std::string::npos;
}

std::string lines(int n, const std::string& each) {
  std::string out;
  for (int i = 0; i < n; ++i) out += each;
  return out;
}

// Each pass steps just past the next CR LF, so the result is n whole lines with the last line end
// kept; n = 0 gives an empty string. n must not exceed the line ends in the save: a failed find
// returns npos, and npos + 2 wraps round to 1.
std::string first_lines(const std::string& save, int n) {
  std::size_t at = 0;
  for (int i = 0; i < n; ++i) at = save.find("\r\n", at) + 2;
  return save.substr(0, at);
}

// Which of a few saves a file holds, for short failure messages.
std::string which(const std::string& bytes) {
  // An amount compared through this helper has to be in this list, or its file shows up as "other"
  // with a size.
  for (int money : {1, 2, 3, 4, 5, 100, 250})
    if (bytes == save_of(money)) return "save_of(" + std::to_string(money) + ")";
  return bytes.empty() ? "empty" : "other (" + std::to_string(bytes.size()) + " bytes)";
}


}  // namespace

TEST(WholeSave, OnlyTheSaveTheGameWritesIsWhole) {
  const std::string good = save_of(250);
  std::string lf_only = good;
  // Each pass drops the CR of the first pair found and leaves its LF, so the loop ends once no
  // pair is left.
  for (std::size_t at; (at = lf_only.find("\r\n")) != std::string::npos;) lf_only.erase(at, 1);
  std::string lone_cr = good;
  lone_cr.insert(lone_cr.find("\r\n"), "\r");  // inside the hero's name
  struct Case {
    const char* what;
    std::string bytes;
    game::ReadError::Why why;
    int line;  // 0 with no error: whole
  };
  using W = game::ReadError::Why;
  // clang-format off
  const std::vector<Case> cases = {
      {"the save as written",           good,                            W::missing,   0},
      {"an empty file",                 "",                              W::cut_short, 0},
      {"its first 1189 lines",          first_lines(good, 1189),         W::cut_short, 1189},
      {"cut in the middle of a line",   good.substr(0, good.size() - 1), W::cut_short, 1966},
      {"1966 blank lines",              lines(1966, "\r\n"),             W::not_whole, 3},
      {"LF line ends",                  lf_only,                         W::not_whole, 1},
      {"a lone CR in the name",         lone_cr,                         W::not_whole, 1},
      {"a line beyond the end",         good + "0\r\n",                  W::not_whole, 1967},
      {"a recording written over it",   "click Button1\nclose\n",        W::not_whole, 1},
  };
  // clang-format on
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    auto err = game::check_whole(c.bytes);
    ASSERT_EQ(err.has_value(), c.line != 0 || c.why != W::missing);
    if (!err) continue;
    EXPECT_EQ(err->why, c.why);
    EXPECT_EQ(err->line, c.line);
    game::tmy my;
    // The reader has to refuse whatever the check refuses, so that a caller who goes straight to
    // read_save gets no hero from such bytes.
    EXPECT_TRUE(game::read_save(c.bytes, my).has_value());
  }
}

// Runs a full start and close for each bad save, once with a whole backup beside it and once
// without. The two paths differ in what the player sees (a question or an error box) and in
// whether the close may write.
TEST(WholeSave, ASaveThatIsNotWholeIsNeverPlayedOnNorKeptAsTheBackup) {
  HangGuard guard;
  struct Case {
    const char* what;
    std::string save;
    const char* says;
  };
  const std::vector<Case> cases = {
      {"an empty save", "", "は空です"},
      {"a cut save", save_of(250).substr(0, 3000), "行目で切れています"},
      {"a recording over the save", "click Button1\n", "1行目がセーブの形になっていません"},
  };
  for (const auto& c : cases)
    for (const bool with_backup : {true, false}) {
      SCOPED_TRACE(std::string(c.what) + (with_backup ? ", a backup" : ", no backup"));
      Start s;
      s.dir.write("dat/my.dat", c.save);
      // The backup's hero has a name of his own, so the bytes written at close show which hero was
      // played as well as his money.
      if (with_backup) s.dir.write("dat/my.dat.bak", save_of(40, "バック"));
      s.host.answers = {true};
      ui::FormCreate(s.g());
      if (with_backup) {
        // Offered as for an unreadable save; Yes plays on the backup's hero.
        ASSERT_EQ(s.host.questions.size(), 1u);
        EXPECT_TRUE(contains(s.host.questions[0], c.says)) << u8(s.host.questions[0]);
        // A start adds 100 to the hero's money: 40 in the backup becomes 140. The other money
        // checks after a start follow the same sum.
        EXPECT_EQ(s.g().my.money, 140);
      } else {
        // With nothing to offer, the start reports the fault in a box and blocks saving, so the
        // close below leaves the bad bytes as they were.
        ASSERT_EQ(s.host.errors.size(), 1u);
        EXPECT_TRUE(contains(s.host.errors[0], c.says)) << u8(s.host.errors[0]);
        EXPECT_TRUE(s.g().save_blocked);
      }
      EXPECT_TRUE(ui::FormClose(s.g()));
      if (with_backup) {
        EXPECT_EQ(s.dir.read("dat/my.dat"), save_of(140, "バック"));
        // The backup was never replaced by the save that was not whole.
        EXPECT_EQ(s.dir.read("dat/my.dat.bak"), save_of(40, "バック"));
      } else {
        EXPECT_EQ(s.dir.read("dat/my.dat"), c.save);
        EXPECT_FALSE(fs::exists(s.dir.dat("my.dat.bak")));
      }
    }
}

TEST(BackupGenerations, ThreeWholeSavesAreKeptAndOnlyWholeOnesMoveDown) {
  Start s;
  s.dir.write("dat/my.dat", save_of(100));
  ui::FormCreate(s.g());
  // Each save pushes the file it replaces down one step. After amounts 1 to 4 the save holds 4 and
  // the backups 3, 2 and 1; the save_of(100) from the start has dropped off the end.
  for (int money : {1, 2, 3, 4}) {
    s.g().my.money = money;
    ASSERT_FALSE(ui::save_game(s.g()));
  }
  EXPECT_EQ(which(s.dir.read("dat/my.dat")), "save_of(4)");
  EXPECT_EQ(which(s.dir.read("dat/my.dat.bak")), "save_of(3)");
  EXPECT_EQ(which(s.dir.read("dat/my.dat.bak2")), "save_of(2)");
  EXPECT_EQ(which(s.dir.read("dat/my.dat.bak3")), "save_of(1)");
  // The same save kept twice (a close tried again after its write failed) moves nothing: the
  // generations stay distinct.
  ASSERT_FALSE(game::keep_backup(s.dir.dat("my.dat"), save_of(5)));
  // The first call moved 3 and 2 down and dropped 1. If this repeat moved things again, the
  // backups would read 5, 5, 3 and a distinct older save would be lost.
  ASSERT_FALSE(game::keep_backup(s.dir.dat("my.dat"), save_of(5)));
  EXPECT_EQ(which(s.dir.read("dat/my.dat.bak")), "save_of(5)");
  EXPECT_EQ(which(s.dir.read("dat/my.dat.bak2")), "save_of(3)");
  EXPECT_EQ(which(s.dir.read("dat/my.dat.bak3")), "save_of(2)");

  // A backup that is not whole is written over, but never moved down over a whole one; a save
  // that is not whole moves nothing.
  s.dir.write("dat/my.dat.bak", "");
  // Refusing to keep a cut save isn't reported as an error; the call just leaves the generations
  // alone.
  ASSERT_FALSE(game::keep_backup(s.dir.dat("my.dat"), first_lines(save_of(1), 100)));
  EXPECT_EQ(which(s.dir.read("dat/my.dat.bak")), "empty");
  // The money is still 4 and my.dat holds save_of(4), so that is what goes into the emptied first
  // backup. The 3 and 2 below it stay put, since the empty file isn't worth a step down.
  ASSERT_FALSE(ui::save_game(s.g()));
  EXPECT_EQ(which(s.dir.read("dat/my.dat.bak")), "save_of(4)");
  EXPECT_EQ(which(s.dir.read("dat/my.dat.bak2")), "save_of(3)");
  EXPECT_EQ(which(s.dir.read("dat/my.dat.bak3")), "save_of(2)");
}

// The first backup is cut at 100 bytes, so the search has to go on to the second and stop there,
// though the third is whole too. The money tells them apart: 20 + 100 = 120, where the third would
// give 130.
TEST(BackupGenerations, TheStartOffersTheNewestWholeBackup) {
  Start s;
  s.dir.write("dat/my.dat", "");
  s.dir.write("dat/my.dat.bak", save_of(250).substr(0, 100));
  s.dir.write("dat/my.dat.bak2", save_of(20, "ふたつめ"));
  s.dir.write("dat/my.dat.bak3", save_of(30, "みっつめ"));
  s.host.answers = {true};
  ui::FormCreate(s.g());
  ASSERT_EQ(s.host.questions.size(), 1u);
  EXPECT_TEXT(s.g().my.hero_name, "ふたつめ");
  EXPECT_EQ(s.g().my.money, 120);
}

TEST(BackupGenerations, ABackupHasTheModeOfTheSave) {
  Start s;
  s.dir.write("dat/my.dat", save_of(250));
  fs::permissions(s.dir.dat("my.dat"), fs::perms::owner_read | fs::perms::owner_write);
  s.dir.write("dat/my.dat.bak", save_of(10));  // made by a looser umask once
  fs::permissions(s.dir.dat("my.dat.bak"), fs::perms::owner_read | fs::perms::owner_write | fs::perms::others_read);
  ui::FormCreate(s.g());
  ASSERT_TRUE(ui::FormClose(s.g()));
  // The close puts the old save in the first backup and moves save_of(10) to the second. Both must
  // end up readable by the owner alone, including the one that began with a wider mode.
  for (const char* f : {"my.dat.bak", "my.dat.bak2"})
    EXPECT_EQ(fs::status(s.dir.dat(f)).permissions(), fs::perms::owner_read | fs::perms::owner_write) << f;
}

TEST(Settings, ReadBoundedNeverBlockingAndWrittenInTheirOldForm) {
  HangGuard guard;
  ProgramDir dir(false);
  const std::string path = dir.path() + "/config/luminacle3/settings.ini";
  // What QSettings wrote, with a key of someone else's.
  fs::create_directories(dir.path() + "/config/luminacle3");
  dir.write("config/luminacle3/settings.ini", "[General]\nother=kept\n\n[window]\nzoom=3\n");
  platform::Settings s = platform::load_settings(path);
  // The arguments after the key are the lowest value, the highest value and the fallback.
  EXPECT_EQ(s.integer("window", "zoom", 1, 4, 1), 3);
  s.set("window", "zoom", "2");
  ASSERT_FALSE(platform::save_settings(path, s));
  EXPECT_EQ(dir.read("config/luminacle3/settings.ini"), "[General]\nother=kept\n\n[window]\nzoom=2\n");

  struct Case {
    const char* what;
    // Puts the hostile thing at the settings path. The last row ignores its argument and writes
    // through dir, which reaches the same file.
    std::function<void(const std::string&)> make;
  };
  const std::vector<Case> hostile = {
      {"a FIFO", [](const std::string& p) { ASSERT_EQ(::mkfifo(p.c_str(), 0644), 0); }},
      {"a link to /dev/zero", [](const std::string& p) { fs::create_symlink("/dev/zero", p); }},
      {"a folder", [](const std::string& p) { fs::create_directory(p); }},
      {"a zoom out of range", [&](const std::string&) { dir.write("config/luminacle3/settings.ini", "[window]\nzoom=9\n"); }},
  };
  for (const auto& c : hostile) {
    SCOPED_TRACE(c.what);
    // remove_all clears a folder as well as a file, and takes away a link without touching what it
    // points to.
    fs::remove_all(path);
    c.make(path);
    // Every row falls back to 1. The zoom of 9 isn't pulled down to the upper limit of 4. A plain
    // open of a FIFO waits for a writer and /dev/zero has no end, so the loader has to turn both
    // away before reading.
    EXPECT_EQ(platform::load_settings(path).integer("window", "zoom", 1, 4, 1), 1);
  }
  // Written the atomic way: something that is no file in the way is left alone.
  fs::remove_all(path);
  ASSERT_EQ(::mkfifo(path.c_str(), 0644), 0);
  EXPECT_TRUE(platform::save_settings(path, s).has_value());
  EXPECT_TRUE(fs::is_fifo(path));
}

TEST(MakeDirs, AnyDepthWithoutRecursionAndThePathTheSystemRefusesWithItsReason) {
  ProgramDir dir(false);
  // The doubled slash counts as one separator. The result is 0 or the errno value of the refusal,
  // and folders that already exist count as success.
  EXPECT_EQ(platform::make_dirs(dir.path() + "/a/b//c/d"), 0);
  EXPECT_TRUE(fs::is_directory(dir.path() + "/a/b/c/d"));
  EXPECT_EQ(platform::make_dirs(dir.path() + "/a/b"), 0);
  dir.write("file", "x");
  EXPECT_EQ(platform::make_dirs(dir.path() + "/file/below"), ENOTDIR);
  // 60,000 parts: far beyond what the system takes in one path.
  std::string deep = dir.path();
  // Each part is one letter, so it is the length of the whole path, some 120,000 bytes, that the
  // system refuses.
  for (int i = 0; i < 60000; ++i) deep += "/d";
  EXPECT_EQ(platform::make_dirs(deep), ENAMETOOLONG);
}

TEST(WholeSave, TheDataCheckNamesASaveThatIsNotWhole) {
  struct Case {
    std::string save, says;
  };
  const std::vector<Case> cases = {
      {first_lines(save_of(250), 1000), "my.dat:1000: the save ends here, but a save holds 1966 lines"},
      {lines(1966, "\r\n"), "my.dat:3: no line of a whole save looks like this one"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.says);
    ProgramDir dir;
    dir.write("dat/my.dat", c.save);
    const std::string out = app::format_problems(app::check_data(dir.path()));
    EXPECT_TRUE(contains(out, c.says)) << out;
  }
}
