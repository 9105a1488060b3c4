/*
 * Checks how a hero becomes the bytes of a save and is read back, and how a file on disk is
 * replaced whole or not at all. One sample hero feeds much of it: it is serialised, cut into
 * lines, changed in one line, joined again and parsed. Both parsing and atomic writing return an
 * optional error, so an empty result means success. The file tests look at the target's contents
 * after a write and at temporary files left beside it.
 */
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/resource.h>

#include <filesystem>
#include <random>

#include "game/save.h"
#include "platform/files.h"
#include "support/program_dir.h"

namespace {

// The lines of a save, for building test files line by line.
std::vector<std::string> lines_of(const std::string& bytes) {
  // Cuts at each CR LF pair. The pair ending the last line adds no empty line after it, and a last
  // line without one is still kept, so "a\r\nb\r\n" and "a\r\nb" both give a and b.
  std::vector<std::string> out;
  size_t start = 0;
  while (start < bytes.size()) {
    size_t end = bytes.find("\r\n", start);
    if (end == std::string::npos) end = bytes.size();
    out.push_back(bytes.substr(start, end - start));
    start = end + 2;
  }
  return out;
}

// Puts CR LF after the last line too, so joining the lines of a complete save gives back the same
// bytes.
std::string join(const std::vector<std::string>& lines) {
  std::string out;
  for (const auto& l : lines) out += l + "\r\n";
  return out;
}

// Uses negative, largest and smallest values and the ends of arrays, so that a shifted line or a
// narrowed type shows up. The expected lines and the reading cases below depend on these numbers.
game::tmy sample_hero() {
  game::tmy my;
  my.hero_name = "ライズ";
  my.spirit_name = "ｽﾀｰﾀﾞﾝｽ";
  my.hp = -5;
  my.mp = 10;
  my.max_hp = 60;
  my.max_mp = 10;
  my.spirits = 2147483647;
  // Written as a difference because 2147483648 does not fit a 32-bit int, so negating that literal
  // would start from a wider type.
  my.money = -2147483647 - 1;
  my.lv = 3;
  my.stars = 12;
  my.life = 115;
  for (int k = 0; k < 100; ++k) {
    // Wraps at 256: k = 99 gives 693, which is stored as 181.
    my.skill_lv[k] = static_cast<game::byte>(k * 7);
    my.skill_exp[k] = static_cast<game::byte>(255 - k);
  }
  my.area_flags[12] = 1;
  my.item_count[768] = 1;
  my.item_flags[0] = 1;
  my.def = 1000;
  my.toys[99] = 1;
  my.pet_name = "ヂャウ";
  my.pet_friendship = 31;
  my.play_ticks = 77;
  my.msg_wait = 700;
  my.escape_count = 100;
  return my;
}

}  // namespace

TEST(SaveFile, WritesTheFieldsInFileOrderWithCrLf) {
  game::tmy my = sample_hero();
  const std::string bytes = game::serialize_save(my);
  auto lines = lines_of(bytes);
  ASSERT_EQ(lines.size(), 1966u);
  EXPECT_EQ(bytes.find('\n') - 1, bytes.find('\r'));
  // lines_of also accepts a last line without its ending, so this count is what proves that the
  // last line is terminated.
  EXPECT_EQ(std::count(bytes.begin(), bytes.end(), '\n'), 1966);
  struct Line {
    int number;
    std::string text;
  };
  const Line expected[] = {
      {1, "ライズ"},     {2, "ｽﾀｰﾀﾞﾝｽ"}, {3, "-5"},       {7, "2147483647"}, {8, "-2147483648"},
      {14, "0"},         {15, "255"},     {16, "7"},        {17, "254"},       {213, "156"},
      {226, "1"},        {1082, "1"},     {1089, "1000"},   {1189, "1"},       {1190, "ヂャウ"},
      {1194, "31"},      {1195, "77"},    {1196, "1"},      {1965, "700"},     {1966, "100"},
  };
  for (const auto& e : expected) EXPECT_TEXT(lines[e.number - 1], e.text) << "line " << e.number;
}

TEST(SaveFile, RoundTripsByteForByteWhateverTheNamesHold) {
  // The fixed seed gives the same names in each run, so a failure can be repeated.
  std::mt19937 gen(7);
  for (int round = 0; round < 20; ++round) {
    game::tmy my = sample_hero();
    // Names may hold any bytes but the line end: broken double-byte characters, control bytes.
    auto name = [&] {
      std::string s;
      int n = static_cast<int>(gen() % 20);
      for (int i = 0; i < n; ++i) {
        char c = static_cast<char>(gen() % 256);
        if (c != '\r' && c != '\n') s += c;
      }
      return s;
    };
    my.hero_name = name();
    my.spirit_name = name();
    my.pet_name = name();
    const std::string first = game::serialize_save(my);
    game::tmy back;
    ASSERT_FALSE(game::parse_save(first, back).has_value());
    // Comparing bytes covers all written fields at once, but a field that serialize_save left out
    // would pass unnoticed.
    EXPECT_EQ(game::serialize_save(back), first);
  }
}

// Each case edits one line of a valid save and says what that does to the loaded hero.
TEST(SaveFile, ReadingRules) {
  const std::string base = game::serialize_save(sample_hero());
  struct Case {
    const char* what;
    std::function<std::string()> file;
    std::function<void(const game::tmy&)> check;
    int error_line;  // 0: loads without error
  };
  // Counts lines from 1 and edits a fresh copy, so no case affects another.
  auto edit = [&](int line, std::string text) {
    auto l = lines_of(base);
    l[line - 1] = std::move(text);
    return join(l);
  };
  // At most 32 characters of a number count: 30 zeros and 42 fit exactly and give 42, while 31
  // zeros and 42 lose the 2 and give 4. Byte fields wrap, but a value beyond 32 bits is an error.
  const Case cases[] = {
      {"blanks around a number", [&] { return edit(3, "  \t 42   ") ; },
       [](const game::tmy& m) { EXPECT_EQ(m.hp, 42); }, 0},
      {"the rest of a number's line is ignored", [&] { return edit(4, "17 mana and more"); },
       [](const game::tmy& m) { EXPECT_EQ(m.mp, 17); }, 0},
      {"a number of 32 characters", [&] { return edit(3, std::string(30, '0') + "42"); },
       [](const game::tmy& m) { EXPECT_EQ(m.hp, 42); }, 0},
      {"only the first 32 characters of a longer run count", [&] { return edit(3, std::string(31, '0') + "42"); },
       [](const game::tmy& m) { EXPECT_EQ(m.hp, 4); }, 0},
      {"a byte line of 256 keeps the low 8 bits", [&] { return edit(14, "256"); },
       [](const game::tmy& m) { EXPECT_EQ(m.skill_lv[0], 0); }, 0},
      {"a byte line of -1 keeps the low 8 bits", [&] { return edit(214, "-1"); },
       [](const game::tmy& m) { EXPECT_EQ(m.area_flags[0], 255); }, 0},
      {"an empty pet name reads as empty and the next number follows",
       [&] { return edit(1190, ""); },
       [](const game::tmy& m) {
         // The empty text still takes up its line. If it were skipped, pet_friendship would be
         // read one line late and become 77.
         EXPECT_EQ(m.pet_name, "");
         EXPECT_EQ(m.pet_str, 0);
         EXPECT_EQ(m.pet_friendship, 31);
       },
       0},
      {"a short file loads with zeros and empty texts for the tail",
       [&] {
         auto l = lines_of(base);
         // Keeps the lines up to toys[99] and drops everything from the pet name on.
         l.resize(1189);
         return join(l);
       },
       [](const game::tmy& m) {
         EXPECT_EQ(m.toys[98], 0);
         EXPECT_EQ(m.pet_name, "");
         EXPECT_EQ(m.msg_wait, 0);
         EXPECT_EQ(m.item_flags[0], 0);
         EXPECT_EQ(m.def, 1000);
       },
       0},
      {"an empty file is a hero of zeros", [] { return std::string(); },
       [](const game::tmy& m) {
         EXPECT_EQ(m.hero_name, "");
         EXPECT_EQ(m.max_hp, 0);
       },
       0},
      {"a number with an explicit plus sign", [&] { return edit(9, "+3"); },
       [](const game::tmy& m) { EXPECT_EQ(m.lv, 3); }, 0},
      {"a malformed number stops the load at its line", [&] { return edit(1083, "12x"); },
       [](const game::tmy& m) {
         EXPECT_EQ(m.area_flags[12], 1);  // read before the fault
         EXPECT_EQ(m.def, 99);            // not reached: left as it was
       },
       1083},
      {"a word where a byte belongs", [&] { return edit(400, "ひとつ"); }, [](const game::tmy&) {}, 400},
      {"a number beyond 32 bits", [&] { return edit(5, "2147483648"); }, [](const game::tmy&) {}, 5},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    game::tmy my;
    // These values differ from what a short file must give, so zeros prove that the missing tail
    // is written, and a def still at 99 proves that a failed load never got that far.
    my.def = 99;
    my.msg_wait = 5;
    my.pet_name = "x";
    my.item_flags[0] = 1;
    auto err = game::parse_save(c.file(), my);
    if (c.error_line == 0) {
      EXPECT_FALSE(err.has_value()) << "failed at line " << (err ? err->line : 0);
    } else {
      // Ends the whole test if the load succeeded, because reading through an empty optional is
      // undefined.
      ASSERT_TRUE(err.has_value());
      EXPECT_EQ(err->line, c.error_line);
      EXPECT_EQ(err->why, game::ReadError::Why::malformed_number);
    }
    // Runs after a failed load too, to look at what was filled in before the error.
    c.check(my);
  }
}

TEST(AtomicWrite, ReplacesTheFileWhole) {
  ProgramDir dir(false);
  const std::string path = dir.dat("my.dat");
  dir.write("dat/my.dat", "old");
  ASSERT_FALSE(platform::write_file_atomic(path, "new contents").has_value());
  EXPECT_EQ(dir.read("dat/my.dat"), "new contents");
  int others = 0;
  for (const auto& e : std::filesystem::directory_iterator(dir.path() + "/dat"))
    others += e.path().filename().string().find("my.dat.tmp") != std::string::npos;
  EXPECT_EQ(others, 0);
}

TEST(AtomicWrite, AWriteThatFailsHalfWayLeavesTheOldFileAndNoTemporary) {
  ProgramDir dir(false);
  const std::string path = dir.dat("my.dat");
  // Must be on disk before the limit is set: its 1966 line ends alone take 3932 bytes, more than
  // the 1000 allowed later.
  const std::string old_save = game::serialize_save(sample_hero());
  dir.write("dat/my.dat", old_save);
  // Limit the size any file may grow to, so the write of the new save stops half-way.
  rlimit saved{};
  getrlimit(RLIMIT_FSIZE, &saved);
  // By default this signal kills the process. Once ignored, the oversized write fails with EFBIG
  // instead, and the error can be returned.
  auto old_handler = signal(SIGXFSZ, SIG_IGN);
  rlimit small = saved;
  // Lowers only the soft limit. The hard limit stays, so an unprivileged process can raise the
  // soft one again.
  small.rlim_cur = 1000;
  ASSERT_EQ(setrlimit(RLIMIT_FSIZE, &small), 0);
  auto err = platform::write_file_atomic(path, std::string(5000, 'x'));
  // Limit and handler belong to the whole process, so both are restored before the checks, which
  // may leave the test early or write output.
  setrlimit(RLIMIT_FSIZE, &saved);
  signal(SIGXFSZ, old_handler);
  ASSERT_TRUE(err.has_value());
  EXPECT_EQ(err->code, EFBIG);
  EXPECT_EQ(dir.read("dat/my.dat"), old_save);
  for (const auto& e : std::filesystem::directory_iterator(dir.path() + "/dat"))
    EXPECT_EQ(e.path().filename().string().find(".tmp"), std::string::npos) << e.path();
}

TEST(AtomicWrite, ReportsAFolderItCannotWriteIn) {
  auto err = platform::write_file_atomic("/nonexistent-folder/my.dat", "x");
  ASSERT_TRUE(err.has_value());
  EXPECT_EQ(err->code, ENOENT);
}
