// Where the save lives: beside the tables when their folder is writable, in the player's data
// folder when it is not; taking in a save from elsewhere; checking a data folder.
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <filesystem>
#include <functional>
#include <map>

#include "app/check_data.h"
#include "app/save_import.h"
#include "game/save.h"
#include "platform/files.h"
#include "platform/paths.h"
#include "support/game_fixture.h"
#include "ui/lifecycle.h"

namespace fs = std::filesystem;

namespace {

struct FakeEnv {
  std::map<std::string, std::string> vars;
  platform::Env env() const {
    // The function holds a pointer to this object, so the FakeEnv must outlive it. The text it
    // returns belongs to the map and lasts until that entry changes; an unset name gives null, as
    // getenv does.
    return [this](const char* n) -> const char* {
      auto it = vars.find(n);
      return it == vars.end() ? nullptr : it->second.c_str();
    };
  }
};

void make_read_only(const std::string& dir) {
  // Replaces the whole mode with 0555. The execute bits have to stay, because without them the
  // files in the folder couldn't be opened even for reading.
  fs::permissions(dir, fs::perms::owner_read | fs::perms::owner_exec | fs::perms::group_read |
                           fs::perms::group_exec | fs::perms::others_read | fs::perms::others_exec);
}

game::tmy hero(int lv, int money) {
  game::tmy my;
  my.hero_name = "ライズ";
  my.lv = lv;
  my.money = money;
  my.msg_wait = 500;
  return my;
}

// Breaks one numeric line of a save (1-based).
std::string with_bad_line(std::string save, int line) {
  std::size_t at = 0;
  for (int i = 1; i < line; ++i) at = save.find("\r\n", at) + 2;
  // The line end is left in place, so the number of lines doesn't change and the fault is in one
  // number alone. "12x" starts with digits to catch a reader that stops at the first letter and
  // accepts 12.
  save.replace(at, save.find("\r\n", at) - at, "12x");
  return save;
}

}  // namespace

TEST(SaveLocation, FollowsTheFolderAndTheEnvironment) {
  ProgramDir writable, read_only;
  make_read_only(read_only.path() + "/dat");
  struct Case {
    const char* what;
    const ProgramDir* dir;
    std::map<std::string, std::string> vars;
    // file is where the save is written. first_start is the shipped save to begin from while the
    // player has none of his own; it is empty when both are the same file.
    std::string file, first_start;  // "" = none; "@" stands for the folder's dat/, "~" for a scratch home
  };
  // The rows go from the first choice to the last resort. With a read-only dat/ and no variables
  // at all, the save stays at its usual place in dat/, since no other folder can be named.
  const Case cases[] = {
      {"a writable dat/ keeps the save",
       &writable,
       {{"XDG_DATA_HOME", "~/x"}, {"HOME", "~/h"}},
       "@/my.dat",
       ""},
      {"a read-only one sends it to XDG_DATA_HOME",
       &read_only,
       {{"XDG_DATA_HOME", "~/x"}, {"HOME", "~/h"}},
       "~/x/luminacle3/my.dat",
       "@/my.dat"},
      {"~/.local/share by default",
       &read_only,
       {{"HOME", "~/h"}},
       "~/h/.local/share/luminacle3/my.dat",
       "@/my.dat"},
      {"a relative XDG_DATA_HOME is ignored",
       &read_only,
       {{"XDG_DATA_HOME", "rel"}, {"HOME", "~/h"}},
       "~/h/.local/share/luminacle3/my.dat",
       "@/my.dat"},
      {"nowhere else to go", &read_only, {}, "@/my.dat", ""},
  };
  ProgramDir home(false);
  for (const Case& c : cases) {
    // Only a mark at the front is replaced, so "rel" and the empty string come through unchanged.
    // "~" is this test's own shorthand: the code under test sees full paths.
    auto expand = [&](std::string s) {
      if (s.rfind("@", 0) == 0) s.replace(0, 1, c.dir->path() + "/dat");
      if (s.rfind("~", 0) == 0) s.replace(0, 1, home.path());
      return s;
    };
    FakeEnv env;
    for (const auto& [k, v] : c.vars) env.vars[k] = expand(v);
    platform::SaveLocation where = platform::save_location(c.dir->path(), env.env());
    EXPECT_EQ(where.file, expand(c.file)) << c.what;
    EXPECT_EQ(where.first_start, expand(c.first_start)) << c.what;
  }
}

TEST(SaveLocation, AnInstalledDataFolderIsNeverWrittenEvenWhenItsModeAllowsIt) {
  ProgramDir installed;
  // The dat/ folder here is still writable, so it is this note in the program folder that sends
  // the save to the home folder.
  installed.write("installed", "the note an install leaves\n");
  FakeEnv env;
  ProgramDir home(false);
  env.vars["HOME"] = home.path();
  platform::SaveLocation where = platform::save_location(installed.path(), env.env());
  EXPECT_EQ(where.file, home.path() + "/.local/share/luminacle3/my.dat");
  EXPECT_EQ(where.first_start, installed.dat("my.dat"));
}

TEST(SaveLocation, TheInstalledDataFolderIsFoundFromTheProgram) {
  ProgramDir beside;
  // When the data lies beside the program, that folder wins and the second argument isn't used.
  // Otherwise a relative second argument is taken from the program's folder, so /opt/game/bin with
  // ../share becomes /opt/game/share, and an absolute one is used as it stands.
  EXPECT_EQ(platform::data_dir(beside.path(), "../share/luminacle3"), beside.path());
  EXPECT_EQ(platform::data_dir("/opt/game/bin", "../share/luminacle3"), "/opt/game/share/luminacle3");
  EXPECT_EQ(platform::data_dir("/usr/games", "/usr/share/games/luminacle3"), "/usr/share/games/luminacle3");
}

struct ReadOnlyInstall : GameFixture {
  // XDG_DATA_HOME must be set before this fixture is built, as a std::string can't be made from
  // null.
  std::string user = std::string(std::getenv("XDG_DATA_HOME")) + "/luminacle3";
  // Cleared before the test as well as after it: a save left by a run that broke off would be read
  // in place of the shipped one.
  void SetUp() override { fs::remove_all(user); }
  void TearDown() override { fs::remove_all(user); }
  // Takes the result without a check, so the file must exist.
  std::string read(const std::string& p) { return *platform::read_file(p); }
};

TEST_F(ReadOnlyInstall, TheFirstStartBeginsFromTheShippedSaveAndTheCloseWritesTheUsersOwn) {
  // The shipped save has to be written before the folder is made read-only.
  dir.write("dat/my.dat", game::serialize_save(hero(9, 50)));
  const std::string shipped = dir.read("dat/my.dat");
  make_read_only(dir.path() + "/dat");
  ui::FormCreate(g());
  EXPECT_EQ(g().my.lv, 9);
  // 50 in the shipped save plus 100 for the start. The close writes this 150 to the player's
  // folder and leaves the shipped bytes alone.
  EXPECT_EQ(g().my.money, 150);
  ASSERT_TRUE(ui::FormClose(g()));
  EXPECT_EQ(dir.read("dat/my.dat"), shipped);
  game::tmy back;
  ASSERT_FALSE(game::parse_save(read(user + "/my.dat"), back));
  EXPECT_EQ(back.money, 150);

  // The next start reads the player's save, not the shipped one (the first game has ended and
  // let go of the save's lock).
  game.reset();
  auto next = make();
  ui::FormCreate(*next);
  // 150 from the player's own save plus 100. Had the shipped save been read again, this would be
  // 150.
  EXPECT_EQ(next->my.money, 250);
  EXPECT_TRUE(host.errors.empty());
}

TEST_F(ReadOnlyInstall, WithoutAShippedSaveANewHeroStarts) {
  make_read_only(dir.path() + "/dat");
  // Both draws are set up before FormCreate, because the new hero is rolled during the start.
  rng.expect(30, 9);   // lifespan
  rng.expect(100, 5);  // pocket money
  ui::FormCreate(g());
  EXPECT_TRUE(host.errors.empty());
  EXPECT_TEXT(g().my.hero_name, "ライズ");
  ASSERT_TRUE(ui::FormClose(g()));
  EXPECT_TRUE(fs::exists(user + "/my.dat"));
  // A new hero mustn't leave a save in the read-only folder either; his first save goes straight
  // to the player's folder.
  EXPECT_FALSE(fs::exists(dir.dat("my.dat")));
}

// Runs import_save against a program folder of its own, with the incoming file in a second folder,
// so a change to either side can be seen separately.
struct Import : ::testing::Test {
  ProgramDir dir;
  ProgramDir elsewhere{false};
  FakeEnv env;
  // While dat/ is writable the save stays there and this variable has no effect; it matters once a
  // test makes dat/ read-only.
  void SetUp() override { env.vars["XDG_DATA_HOME"] = dir.path() + "/xdg"; }
  app::ImportOutcome take(const std::string& file) { return app::import_save(file, dir.path(), env.env()); }
};

TEST_F(Import, AGoodSaveReplacesTheCurrentOneWhichBecomesTheBackup) {
  const std::string current = game::serialize_save(hero(3, 10));
  const std::string incoming = game::serialize_save(hero(40, 99999));
  dir.write("dat/my.dat", current);
  elsewhere.write("my.dat", incoming);
  // Taken before the import and compared afterwards, as equal bytes alone wouldn't show that the
  // source had been written again.
  const auto before = fs::last_write_time(elsewhere.path() + "/my.dat");
  app::ImportOutcome r = take(elsewhere.path() + "/my.dat");
  ASSERT_TRUE(r.ok) << r.message;
  EXPECT_EQ(dir.read("dat/my.dat"), incoming);
  EXPECT_EQ(dir.read("dat/my.dat.bak"), current);
  EXPECT_EQ(elsewhere.read("my.dat"), incoming);
  EXPECT_EQ(fs::last_write_time(elsewhere.path() + "/my.dat"), before);
}

TEST_F(Import, AFileThatDoesNotReadIsRefusedWithItsLineAndNothingChanges) {
  const std::string current = game::serialize_save(hero(3, 10));
  dir.write("dat/my.dat", current);
  const std::string good = game::serialize_save(hero(40, 99999));
  struct Case {
    const char* what;
    std::string bytes;
    std::string says;
  };
  // The refusal names the first line that fails: 7 for the damaged number, 3 for the blank lines,
  // and 0 for an empty file, which has no line to name.
  const Case cases[] = {
      {"a number that does not read", with_bad_line(good, 7), "my.dat:7:"},
      {"a file cut short", good.substr(0, good.size() / 2), "a save holds 1966 lines"},
      {"an empty file", "", "my.dat:0:"},
      {"1966 blank lines", [] {
         std::string blank;
         for (int i = 0; i < game::save_lines; ++i) blank += "\r\n";
         return blank;
       }(), "my.dat:3: this line is blank"},
  };
  // The rows share one program folder, so each refusal must leave the current save as it was for
  // the next row.
  for (const Case& c : cases) {
    elsewhere.write("my.dat", c.bytes);
    app::ImportOutcome r = take(elsewhere.path() + "/my.dat");
    EXPECT_FALSE(r.ok) << c.what;
    EXPECT_NE(r.message.find(c.says), std::string::npos) << c.what << ": " << r.message;
    EXPECT_EQ(dir.read("dat/my.dat"), current) << c.what;
    // The incoming bytes have to be checked before the current save is copied to the backup, or a
    // refused import would leave a .bak behind.
    EXPECT_FALSE(fs::exists(dir.dat("my.dat.bak"))) << c.what;
    EXPECT_EQ(elsewhere.read("my.dat"), c.bytes) << c.what;
  }
  app::ImportOutcome missing = take(elsewhere.path() + "/none.dat");
  EXPECT_FALSE(missing.ok);
  EXPECT_NE(missing.message.find("none.dat: there is no such file; nothing was changed"), std::string::npos)
      << missing.message;
  // The original game's folder instead of its save: named as what it is, with the save inside.
  fs::create_directories(elsewhere.path() + "/game");
  elsewhere.write("game/my.dat", good);
  app::ImportOutcome folder = take(elsewhere.path() + "/game");
  EXPECT_FALSE(folder.ok);
  // The whole message is compared, since it has to give both the folder the player named and the
  // path he probably meant.
  EXPECT_EQ(folder.message, elsewhere.path() + "/game: is a folder, not a file (the save in it is " +
                                elsewhere.path() + "/game/my.dat); nothing was changed");
  EXPECT_EQ(dir.read("dat/my.dat"), current);
}

TEST_F(Import, IntoAReadOnlyInstallTheShippedSaveBecomesTheBackupAndIsNotWritten) {
  const std::string shipped = game::serialize_save(hero(1, 0));
  dir.write("dat/my.dat", shipped);
  make_read_only(dir.path() + "/dat");
  const std::string incoming = game::serialize_save(hero(40, 99999));
  elsewhere.write("my.dat", incoming);
  app::ImportOutcome r = take(elsewhere.path() + "/my.dat");
  ASSERT_TRUE(r.ok) << r.message;
  EXPECT_EQ(r.saved_to, dir.path() + "/xdg/luminacle3/my.dat");
  EXPECT_EQ(*platform::read_file(r.saved_to), incoming);
  // The player has no save of his own yet, so the shipped one counts as the current save. Its
  // backup goes beside the new save, as dat/ can't take it.
  EXPECT_EQ(*platform::read_file(r.saved_to + ".bak"), shipped);
  EXPECT_EQ(dir.read("dat/my.dat"), shipped);
  EXPECT_FALSE(fs::exists(dir.dat("my.dat.bak")));
}

TEST(CheckData, TheBuiltDataFolderIsWell) {
  ProgramDir dir;
  dir.write("dat/my.dat", game::serialize_save(hero(3, 10)));
  app::DataCheck c = app::check_data(dir.path());
  EXPECT_TRUE(c.problems.empty()) << app::format_problems(c);
  // A check that opened no files would report no problems either, so the count shows that the
  // tables and pictures were looked at.
  EXPECT_GT(c.files, 20);
}

TEST(CheckData, EachProblemIsNamedWithItsFileAndLine) {
  ProgramDir dir;
  std::string items = dir.read("dat/item.dat");
  // The third line is the first item's kind, a number.
  std::size_t a = items.find("\r\n") + 2;
  a = items.find("\r\n", a) + 2;
  items.replace(a, items.find("\r\n", a) - a, "x1");
  dir.write("dat/item.dat", items);
  dir.remove("dat/f.dat");
  const std::string names = dir.read("dat/name.dat");
  // The + 2 keeps the line end, so what is left is one complete line and the report is about the
  // missing lines alone.
  dir.write("dat/name.dat", names.substr(0, names.find("\r\n") + 2));  // one name left
  dir.write("dat/my.dat", with_bad_line(game::serialize_save(hero(3, 10)), 12));
  // Starts with the two letters of a bitmap file, so looking at those alone isn't enough to refuse
  // it.
  dir.write("cg/unit3.bmp", "BM not a bitmap at all, only words");
  dir.remove("cg/map.bmp");
  const std::string out = app::format_problems(app::check_data(dir.path()));
  for (const std::string& expected :
       {dir.dat("item.dat") + ":3: the number on this line does not read\n", dir.dat("f.dat") + ": missing\n",
        dir.dat("name.dat") + ":1: the table ends here, but it holds 226 lines; "
                              "the game leaves the rest empty\n",
        dir.dat("my.dat") + ":12: the number on this line does not read\n",
        dir.cg("unit3.bmp") + ": is not a Windows bitmap the game can read\n",
        dir.cg("map.bmp") + ": missing (the game starts without it)\n"})
    EXPECT_NE(out.find(expected), std::string::npos) << expected << "\nin:\n" << out;
  // One line for each problem. A seventh would mean that one fault had set off a second report.
  EXPECT_EQ(std::count(out.begin(), out.end(), '\n'), 6) << out;
}

TEST(CheckData, ExtraLinesAndBytesThatAreNoTextAreNamed) {
  struct Case {
    const char* what;
    const char* file;
    std::function<std::string(std::string)> change;
    std::string says;  // after "FILE:"
  };
  // Bytes in a line are counted from 1, so the pair inserted at offset 2 is reported at byte 3.
  // 0x82 opens a two-byte character but 0x20 can't close one, so both bytes are shown. The 0x88
  // goes in just before the line end, and its expected text stops before the position, which
  // depends on the length of that line.
  const Case cases[] = {
      {"an empty line after the last name", "name.dat", [](std::string b) { return b + "\r\n"; },
       "227: a line more than the table's 226"},
      {"a name more", "name.dat", [](std::string b) { return b + "ライズ\r\n"; }, "227: a line more"},
      {"a lone byte that is no character", "magic.dat",
       [](std::string b) { return b.replace(b.find("\r\n", b.find("\r\n") + 2) + 2, 0, "\x80"); },
       "3: not code page 932 text: 0x80 at byte 1"},
      {"a lead byte with no second byte of a character", "magic.dat",
       [](std::string b) { return b.insert(2, "\x82\x20"); }, "1: not code page 932 text: 0x82 0x20 at byte 3"},
      {"a lead byte at the end of a line", "aiko.dat",
       [](std::string b) { return b.insert(b.find("\r\n"), "\x88"); }, "1: not code page 932 text: 0x88 at byte"},
  };
  for (const Case& c : cases) {
    ProgramDir dir;
    dir.write(std::string("dat/") + c.file, c.change(dir.read(std::string("dat/") + c.file)));
    const std::string out = app::format_problems(app::check_data(dir.path()));
    const std::string expected = dir.dat(c.file) + ":" + c.says;
    EXPECT_NE(out.find(expected), std::string::npos) << c.what << ": " << expected << "\nin:\n" << out;
    // The added bytes mustn't bring a second report, such as one about the number of lines.
    EXPECT_EQ(std::count(out.begin(), out.end(), '\n'), 1) << c.what << ": one problem\n" << out;
  }
}

TEST(CheckData, AFolderWithoutDataIsOneProblemEach) {
  ProgramDir dir(false);
  fs::remove_all(dir.path() + "/dat");
  app::DataCheck c = app::check_data(dir.path());
  ASSERT_FALSE(c.problems.empty());
  // The missing folder itself comes first in the list, ahead of anything reported about its
  // contents.
  EXPECT_EQ(c.problems[0].file, dir.path() + "/dat");
}
