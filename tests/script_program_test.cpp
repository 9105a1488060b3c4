// The built program driven from outside: flags, scripts that do not parse, and a program playing
// a headless game through standard input, event by event.
#include <gtest/gtest.h>
#include <fcntl.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <filesystem>
#include <string>
#include <vector>

#include "game/save.h"
#include "support/program_dir.h"

namespace {

// The parent's ends of the three pipes: it writes to in and reads from out and err. The value -1
// means not open.
struct Child {
  pid_t pid = -1;
  int in = -1, out = -1, err = -1;
};

// Starts the program of `dir` with `args`, without a display, its standard streams on pipes.
Child spawn(const ProgramDir& dir, const std::vector<std::string>& args) {
  // Only the first start in a folder copies the program. Later ones reuse the copy, even while an
  // earlier child is still running from it.
  const std::string exe = dir.path() + "/luminacle3";
  if (!std::filesystem::exists(exe)) std::filesystem::copy_file(std::string(LUMINACLE3_BUILD_DIR) + "/luminacle3", exe);
  int pin[2], pout[2], perr[2];
  EXPECT_EQ(pipe(pin), 0);
  EXPECT_EQ(pipe(pout), 0);
  EXPECT_EQ(pipe(perr), 0);
  Child c;
  c.pid = fork();
  if (c.pid == 0) {
    dup2(pin[0], 0);
    dup2(pout[1], 1);
    dup2(perr[1], 2);
    // The streams 0 to 2 are now duplicates, so the originals go. If the child kept pin[1], it
    // would hold its own input open and never see its end.
    for (int fd : {pin[0], pin[1], pout[0], pout[1], perr[0], perr[1]}) close(fd);
    unsetenv("DISPLAY");
    unsetenv("WAYLAND_DISPLAY");
    setenv("QT_QPA_PLATFORM", "xcb", 1);  // a window would fail here: nothing may need one
    // Drops settings inherited from the shell that runs the tests, so they cannot change the
    // outcome.
    unsetenv("LUMINACLE3_SEED");
    unsetenv("LUMINACLE3_TRANSCRIPT");
    unsetenv("LUMINACLE3_INPUT");
    unsetenv("LUMINACLE3_RECORD");
    // execv wants mutable pointers and a null at the end. The pointers borrow from exe and args,
    // which stay alive until the call.
    std::vector<char*> argv{const_cast<char*>(exe.c_str())};
    for (const auto& a : args) argv.push_back(const_cast<char*>(a.c_str()));
    argv.push_back(nullptr);
    execv(exe.c_str(), argv.data());
    // Reached only if execv fails. _exit skips the exit handlers and buffered output copied from
    // the test process, and finish then reports 127.
    _exit(127);
  }
  // The parent must give up the child's ends. While it held pout[1] or perr[1] open, read_all
  // would never reach the end of the stream.
  close(pin[0]);
  close(pout[1]);
  close(perr[1]);
  c.in = pin[1];
  c.out = pout[0];
  c.err = perr[0];
  return c;
}

// Blocks until all write ends of the pipe are closed, which normally means until the child exits.
std::string read_all(int fd) {
  std::string s;
  char buf[4096];
  ssize_t n;
  while ((n = read(fd, buf, sizeof buf)) > 0) s.append(buf, static_cast<std::size_t>(n));
  return s;
}

// Reads one line, waiting up to 20 s.
std::string read_line(int fd) {
  std::string s;
  char c;
  for (int waited = 0; waited < 20000;) {
    // Takes one byte at a time so that nothing after the line end is consumed and the next call
    // starts exactly there.
    ssize_t n = read(fd, &c, 1);
    if (n == 1) {
      if (c == '\n') return s;
      s += c;
    } else if (n == 0) {
      // At the end of the stream the unfinished line is returned. An empty result can therefore
      // mean an empty line or no more output.
      return s;
    }
  }
  return s;
}

// Closes the child's input first, so a program reading from it sees the end, then drains the
// output and only then waits: a child blocked on a full pipe would never exit. The descriptors are
// closed here, so call it once per Child.
int finish(Child& c, std::string* out = nullptr, std::string* err = nullptr) {
  if (c.in >= 0) close(c.in);
  std::string o = read_all(c.out), e = read_all(c.err);
  close(c.out);
  close(c.err);
  int status = 0;
  waitpid(c.pid, &status, 0);
  if (out) *out = o;
  if (err) *err = e;
  // Death by a signal is reported as 128 plus its number, as shells do: signal 9 gives 137, which
  // the expected codes 0, 1 and 2 cannot be confused with.
  return WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
}

TEST(Program, FlagsWorkWithoutADisplayAndAWrongOneStopsBeforeAnythingIsTouched) {
  ProgramDir dir;
  game::tmy hero;
  hero.money = 5;
  dir.write("dat/my.dat", game::serialize_save(hero));
  // Kept for the comparison at the end, which shows that none of the runs in between changed the
  // save.
  const std::string save = dir.read("dat/my.dat");
  std::string out, err;

  Child c = spawn(dir, {"--help"});
  EXPECT_EQ(finish(c, &out, &err), 0) << err;
  EXPECT_NE(out.find("--input FILE"), std::string::npos);
  EXPECT_NE(out.find("--headless"), std::string::npos);

  c = spawn(dir, {"--version"});
  EXPECT_EQ(finish(c, &out, &err), 0) << err;
  // Searching backwards from position 0 can match only there, so this tests for a prefix.
  EXPECT_EQ(out.rfind("luminacle3 ", 0), 0u) << out;

  struct Bad {
    std::vector<std::string> args;
  };
  // Covers unknown flags, missing or malformed values, values out of range, a value given to a
  // plain switch, two conflicting tasks and a stray argument. All must exit with 2, print nothing
  // on standard output and show the usage on standard error.
  for (const auto& args : std::vector<std::vector<std::string>>{{"--frobnicate"},
                                                                {"--seed"},
                                                                {"--seed", "12x"},
                                                                {"--seed=-1"},
                                                                {"--headless=yes"},
                                                                {"--zoom", "5"},
                                                                {"--zoom", "0"},
                                                                {"--lang"},
                                                                {"--lang", "EN"},
                                                                {"--lang", "english"},
                                                                {"--import"},
                                                                {"--import", "a", "--check-data", "b"},
                                                                {"extra"}}) {
    SCOPED_TRACE(args[0]);
    c = spawn(dir, args);
    EXPECT_EQ(finish(c, &out, &err), 2);
    EXPECT_TRUE(out.empty()) << out;
    EXPECT_NE(err.find("usage"), std::string::npos) << err;
  }
  // The flags are well formed here but the script does not exist, so the message has to name the
  // file.
  c = spawn(dir, {"--headless", "--input", dir.path() + "/none.txt"});
  EXPECT_EQ(finish(c, &out, &err), 2);
  EXPECT_NE(err.find("none.txt"), std::string::npos) << err;
  EXPECT_EQ(dir.read("dat/my.dat"), save);
}

// --lang shows a headless run in another language: its transcript records what was shown. A
// language without its catalogue is Japanese, said on standard error.
TEST(Program, TheLanguageFlagShowsAHeadlessRunInEnglish) {
  ProgramDir dir;
  std::filesystem::copy(std::string(LUMINACLE3_BUILD_DIR) + "/locale", dir.path() + "/locale",
                        std::filesystem::copy_options::recursive);
  dir.write("inn.txt", "click Button1\nclick Button14\nclick Button19\nclick Button29\n");
  std::string out, err;
  Child c = spawn(dir, {"--headless", "--seed", "1", "--lang", "en", "--input", dir.path() + "/inn.txt",
                        "--transcript", "-"});
  EXPECT_EQ(finish(c, &out, &err), 0) << err;
  // The transcript is JSON, so the line break inside the message appears as a backslash and an r,
  // not as a control character.
  EXPECT_NE(out.find("\"text\":\"Hp fully restored\\rMp fully restored\""), std::string::npos) << out;
  EXPECT_TRUE(err.empty()) << err;
  // Removes any save from the first run, so the second starts from the same state with the same
  // seed.
  dir.remove("dat/my.dat");
  c = spawn(dir, {"--headless", "--seed", "1", "--lang", "fr", "--input", dir.path() + "/inn.txt", "--transcript", "-"});
  EXPECT_EQ(finish(c, &out, &err), 0) << err;
  EXPECT_EQ(out.find("Hp fully restored"), std::string::npos) << out;
  // The untranslated message also begins with Hp. This shows that the message did appear, while
  // the check above shows that it was not in English.
  EXPECT_NE(out.find("\"text\":\"Hp"), std::string::npos) << out;
  EXPECT_NE(err.find("no catalogue for the language \"fr\""), std::string::npos) << err;
}

TEST(Program, AScriptLineThatDoesNotParseStopsTheStartNamingFileAndLine) {
  ProgramDir dir;
  game::tmy hero;
  dir.write("dat/my.dat", game::serialize_save(hero));
  const std::string save = dir.read("dat/my.dat");
  dir.write("bad.txt", "# fine so far\nclick Button39\n\nhover map2 map3\nclose\n");
  const std::string script = dir.path() + "/bad.txt";
  const std::string transcript = dir.path() + "/t.jsonl";
  Child c = spawn(dir, {"--headless", "--input", script, "--transcript", transcript});
  std::string err;
  EXPECT_EQ(finish(c, nullptr, &err), 2);
  // The message must begin with the path and line, in the form path:4: and a space.
  EXPECT_EQ(err.rfind(script + ":4: ", 0), 0u) << err;
  EXPECT_EQ(dir.read("dat/my.dat"), save);
  EXPECT_FALSE(std::filesystem::exists(transcript)) << "nothing is written before the script is read";
}

TEST(Program, AProgramPlaysAHeadlessGameEventByEventThroughStandardInput) {
  ProgramDir dir;
  game::tmy hero;
  hero.hero_name = "ライズ";
  hero.money = 10;
  hero.msg_wait = 700;
  dir.write("dat/my.dat", game::serialize_save(hero));
  Child c = spawn(dir, {"--headless", "--seed", "3", "--input", "-", "--transcript", "-"});
  // Writes straight to the pipe, with no buffer to flush. A failed ASSERT leaves only this lambda,
  // not the test.
  auto send = [&](const std::string& line) {
    std::string l = line + "\n";
    ASSERT_EQ(write(c.in, l.data(), l.size()), static_cast<ssize_t>(l.size()));
  };
  // Reads the reply to one line: everything up to and including its idle line.
  auto reply = [&] {
    std::vector<std::string> lines;
    // The bound and the stop on an empty line keep a program that exits early or never goes idle
    // from looping here forever.
    for (int i = 0; i < 1000; ++i) {
      std::string l = read_line(c.out);
      if (l.empty()) break;
      lines.push_back(l);
      if (l.find("\"idle\":true") != std::string::npos) break;
    }
    return lines;
  };
  send("click Button39");
  auto r = reply();
  ASSERT_FALSE(r.empty());
  EXPECT_NE(r.front().find("\"input\":\"click Button39\""), std::string::npos) << r.front();
  EXPECT_NE(r.back().find("idle"), std::string::npos);

  send("click map3");  // hidden: refused, and answered all the same
  r = reply();
  // A refusal is two lines, the refusal itself and the idle line, so a driver waiting for idle is
  // never left hanging.
  ASSERT_EQ(r.size(), 2u);
  EXPECT_NE(r[0].find("\"refused\":\"click map3\""), std::string::npos) << r[0];

  // An unreadable line on standard input is refused and play goes on, unlike in a script file,
  // where it stops the start.
  send("this is not an event");
  r = reply();
  ASSERT_EQ(r.size(), 2u);
  EXPECT_NE(r[0].find("refused"), std::string::npos) << r[0];

  send("snapshot");
  r = reply();
  ASSERT_EQ(r.size(), 3u);
  // The hero began with 10, and the click on Button39 is the only event accepted so far, so it
  // brought the other 100.
  EXPECT_NE(r[1].find("\"money\":110"), std::string::npos);

  send("click Button14");
  r = reply();
  ASSERT_GE(r.size(), 2u);
  EXPECT_NE(r[1].find("\"sound\":\"1.wav\""), std::string::npos) << r[1];

  // Ends the game normally. The save read below must then hold the same 110 that the snapshot
  // showed.
  send("close");
  std::string out, err;
  EXPECT_EQ(finish(c, &out, &err), 0) << err;
  game::tmy back;
  ASSERT_FALSE(game::parse_save(dir.read("dat/my.dat"), back).has_value());
  EXPECT_EQ(back.money, 110);
}

}  // namespace

namespace {

TEST(Program, AnImportWhileTheGameRunsOnTheSaveIsRefused) {
  ProgramDir dir;
  game::tmy hero;
  hero.money = 7;
  dir.write("dat/my.dat", game::serialize_save(hero));
  game::tmy other;
  other.money = 12345;
  dir.write("other.dat", game::serialize_save(other));
  // Its input stays open, so this game keeps running while the import is tried.
  Child running = spawn(dir, {"--headless", "--input", "-", "--transcript", "-"});
  const std::string line = "snapshot\n";
  ASSERT_EQ(write(running.in, line.data(), line.size()), static_cast<ssize_t>(line.size()));
  // Waits for the idle line, at most five lines, so that the game is known to be up. Without this
  // the import could start first and succeed.
  for (int i = 0; i < 5 && read_line(running.out).find("idle") == std::string::npos; ++i) {
  }
  const std::string before = dir.read("dat/my.dat");
  Child import = spawn(dir, {"--import", dir.path() + "/other.dat"});
  std::string err;
  // A refused import exits with 1, unlike the 2 for wrong arguments, and leaves the save as it
  // was.
  EXPECT_EQ(finish(import, nullptr, &err), 1);
  EXPECT_NE(err.find("running"), std::string::npos) << err;
  EXPECT_EQ(dir.read("dat/my.dat"), before);
  const std::string close = "close\n";
  ASSERT_EQ(write(running.in, close.data(), close.size()), static_cast<ssize_t>(close.size()));
  EXPECT_EQ(finish(running), 0);

  // The same import works once the game has ended, so the refusal came from the running game and
  // not from the file. The 12345 of other.dat then replaces the old save.
  Child again = spawn(dir, {"--import", dir.path() + "/other.dat"});
  EXPECT_EQ(finish(again, nullptr, &err), 0) << err;
  game::tmy back;
  ASSERT_FALSE(game::parse_save(dir.read("dat/my.dat"), back).has_value());
  EXPECT_EQ(back.money, 12345);
}

}  // namespace
