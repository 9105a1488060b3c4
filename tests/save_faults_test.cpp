// The built program's save under every fault its system calls can meet: each call on the save's
// files fails in turn (ENOSPC, EIO, EFBIG, EINTR) or the program is killed there, by a preloaded
// library of our own. And the program from outside: a second game on the same save, a headless
// run that cannot save, a signal that closes a game that cannot save.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <map>
#include <set>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "game/save.h"
#include "platform/files.h"
#include "support/hero_builder.h"
#include "support/program_dir.h"

namespace fs = std::filesystem;

namespace {

// A program folder with the built program in it (a hard link: it finds dat/ beside itself).
struct Folder {
  ProgramDir dir;
  Folder() {
    const std::string exe = dir.path() + "/luminacle3";
    std::error_code ec;
    fs::create_hard_link(std::string(LUMINACLE3_BUILD_DIR) + "/luminacle3", exe, ec);
    if (ec) fs::copy_file(std::string(LUMINACLE3_BUILD_DIR) + "/luminacle3", exe);
  }
  std::string exe() const { return dir.path() + "/luminacle3"; }
  std::string dat() const { return dir.path() + "/dat"; }
};

struct Launch {
  std::vector<std::string> args = {"--headless"};
  std::map<std::string, std::string> env;
  long max_file_size = -1;  // RLIMIT_FSIZE for the child
};

struct Child {
  pid_t pid = -1;
  int err = -1;  // its standard error
};

Child spawn(const Folder& f, const Launch& l) {
  int perr[2];
  if (pipe(perr) != 0) return {};
  Child c;
  c.pid = fork();
  if (c.pid == 0) {
    int null = open("/dev/null", O_RDWR);
    dup2(null, 0);
    dup2(null, 1);
    dup2(perr[1], 2);
    close(perr[0]);
    close(perr[1]);
    setenv("QT_QPA_PLATFORM", "offscreen", 1);
    setenv("SDL_AUDIODRIVER", "dummy", 1);
    setenv("LUMINACLE3_SEED", "42", 1);
    for (const char* n : {"LUMINACLE3_TRANSCRIPT", "LUMINACLE3_INPUT", "LUMINACLE3_RECORD"}) unsetenv(n);
    for (const auto& [k, v] : l.env) setenv(k.c_str(), v.c_str(), 1);
    if (l.max_file_size >= 0) {
      signal(SIGXFSZ, SIG_IGN);  // a write past the limit fails with EFBIG instead
      rlimit r{static_cast<rlim_t>(l.max_file_size), static_cast<rlim_t>(l.max_file_size)};
      setrlimit(RLIMIT_FSIZE, &r);
    }
    std::vector<char*> argv{const_cast<char*>("luminacle3")};
    for (const auto& a : l.args) argv.push_back(const_cast<char*>(a.c_str()));
    argv.push_back(nullptr);
    execv(f.exe().c_str(), argv.data());
    _exit(127);
  }
  close(perr[1]);
  c.err = perr[0];
  return c;
}

struct Ended {
  int status = -1;  // the exit status, or 128 + the signal
  std::string err;
};

Ended finish(Child c) {
  Ended e;
  char buf[4096];
  for (ssize_t n; (n = read(c.err, buf, sizeof buf)) > 0;) e.err.append(buf, static_cast<size_t>(n));
  close(c.err);
  int status = 0;
  waitpid(c.pid, &status, 0);
  e.status = WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
  return e;
}

Ended run(const Folder& f, const Launch& l = {}) { return finish(spawn(f, l)); }

std::vector<std::string> temporaries_in(const std::string& folder) {
  std::vector<std::string> out;
  for (const auto& e : fs::directory_iterator(folder))
    if (e.path().filename().string().find(".tmp-") != std::string::npos)
      out.push_back(e.path().filename().string());
  return out;
}

std::string read_or_none(const std::string& path) {
  if (!fs::exists(path)) return "<none>";
  std::ifstream in(path, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), {});
}

const std::string kOld = save_of(250);
const std::string kOlder = save_of(150);

void lay_out(const Folder& f) {
  f.dir.write("dat/my.dat", kOld);
  f.dir.write("dat/my.dat.bak", kOlder);
}

Launch with_shim(const Folder& f, const std::string& log, int at, const std::string& fault) {
  Launch l;
  l.env["LD_PRELOAD"] = LUMINACLE3_FAULT_SHIM;
  // The shim comes before the sanitizer's runtime, on purpose.
  l.env["ASAN_OPTIONS"] = "verify_asan_link_order=0:detect_leaks=0";
  l.env["LUMINACLE3_FAULT_DIR"] = f.dat();
  if (!log.empty()) l.env["LUMINACLE3_FAULT_LOG"] = log;
  if (at > 0) {
    l.env["LUMINACLE3_FAULT_AT"] = std::to_string(at);
    l.env["LUMINACLE3_FAULT"] = fault;
  }
  return l;
}

}  // namespace

TEST(SaveFaults, EveryCallFailingOrKilledLeavesTheOldOrTheNewSaveAndNoTemporary) {
  if (!fs::exists(LUMINACLE3_FAULT_SHIM)) GTEST_SKIP() << "no fault shim built";
  // A clean run first: it names the calls, in order, and gives the new save.
  Folder clean;
  lay_out(clean);
  const std::string log = clean.dir.path() + "/calls.log";
  Ended e = run(clean, with_shim(clean, log, 0, ""));
  ASSERT_EQ(e.status, 0) << e.err;
  const std::string fresh = clean.dir.read("dat/my.dat");
  game::tmy back;
  ASSERT_FALSE(game::parse_save(fresh, back).has_value());
  ASSERT_EQ(back.money, 350);
  ASSERT_EQ(clean.dir.read("dat/my.dat.bak"), kOld);
  std::vector<std::string> calls;
  {
    std::ifstream in(log);
    for (std::string line; std::getline(in, line);) calls.push_back(line);
  }
  // The start reads the save; the close backs it up and writes the new one, each the atomic way.
  for (const char* call : {"read", "mkstemp", "fchmod", "write", "fsync", "close", "rename"})
    EXPECT_TRUE(std::any_of(calls.begin(), calls.end(), [&](const std::string& c) {
      return c.rfind(call, 0) == 0;
    })) << call;
  ASSERT_GE(calls.size(), 20u);

  const std::vector<std::pair<std::string, std::string>> faults = {{"ENOSPC", std::to_string(ENOSPC)},
                                                                   {"EIO", std::to_string(EIO)},
                                                                   {"EFBIG", std::to_string(EFBIG)},
                                                                   {"EINTR", std::to_string(EINTR)},
                                                                   {"kill", "kill"}};
  struct Job {
    int at;
    std::string name, fault;
    std::unique_ptr<Folder> folder;
    Child child;
  };
  std::vector<Job> jobs;
  for (int at = 1; at <= static_cast<int>(calls.size()); ++at)
    for (const auto& [name, fault] : faults) jobs.push_back({at, name, fault, nullptr, {}});

  // The save's own folder sync, the last call of the close: a failure there is a failed save.
  int last_folder_sync = 0;
  for (int i = 0; i < static_cast<int>(calls.size()); ++i)
    if (calls[i].rfind("fsync ", 0) == 0 && calls[i].size() > 4 && calls[i].compare(calls[i].size() - 4, 4, "/dat") == 0)
      last_folder_sync = i + 1;
  ASSERT_GT(last_folder_sync, 0);

  int kept_old = 0, left_behind = 0;
  constexpr size_t kAtOnce = 8;
  for (size_t first = 0; first < jobs.size(); first += kAtOnce) {
    const size_t last = std::min(jobs.size(), first + kAtOnce);
    for (size_t j = first; j < last; ++j) {
      jobs[j].folder = std::make_unique<Folder>();
      lay_out(*jobs[j].folder);
      jobs[j].child = spawn(*jobs[j].folder, with_shim(*jobs[j].folder, "", jobs[j].at, jobs[j].fault));
    }
    for (size_t j = first; j < last; ++j) {
      Job& job = jobs[j];
      const Folder& f = *job.folder;
      SCOPED_TRACE(job.name + " at call " + std::to_string(job.at) + ": " + calls[job.at - 1]);
      Ended ended = finish(job.child);
      const std::string save = read_or_none(f.dat() + "/my.dat");
      const std::string backup = read_or_none(f.dat() + "/my.dat.bak");
      EXPECT_TRUE(save == kOld || save == fresh) << "the save is neither the old nor the new one";
      EXPECT_TRUE(backup == kOlder || backup == kOld) << "the backup is neither the older nor the old save";
      const std::string older = read_or_none(f.dat() + "/my.dat.bak2");
      EXPECT_TRUE(older == "<none>" || older == kOlder) << "the second backup is not the older save";
      // The folder's own calls: when the new save's folder cannot be synced, the new save is in
      // place but may not survive a power loss, and that is a failed save.
      const std::string& call = calls[job.at - 1];
      const bool on_folder = call.size() > 4 && call.compare(call.size() - 4, 4, "/dat") == 0;
      if (job.name == "kill") {
        EXPECT_EQ(ended.status, 128 + SIGKILL);
      } else {
        // Never a failure reported as success, nor the reverse.
        if (ended.status == 0) {
          EXPECT_EQ(save, fresh) << ended.err;
        } else if (on_folder && save == fresh) {
          EXPECT_NE(ended.err.find(u8("確かめられませんでした")), std::string::npos) << ended.err;
        } else {
          EXPECT_EQ(save, kOld) << ended.status << "\n" << ended.err;
        }
        EXPECT_TRUE(temporaries_in(f.dat()).empty());
        if (job.at == last_folder_sync && job.name != "EINTR") {
          EXPECT_NE(ended.status, 0) << "a save whose folder could not be synced was reported done";
        }
      }
      if (job.name == "EINTR") {
        // An interrupted call is tried again: as if nothing had happened.
        EXPECT_EQ(ended.status, 0) << ended.err;
        EXPECT_EQ(backup, kOld);
      }
      kept_old += save == kOld;
      left_behind += !temporaries_in(f.dat()).empty();
      // The next start sweeps whatever the kill left, and saves cleanly.
      if (job.name == "kill") job.child = spawn(f, {});
    }
    for (size_t j = first; j < last; ++j) {
      Job& job = jobs[j];
      if (job.name == "kill") {
        SCOPED_TRACE(job.name + " at call " + std::to_string(job.at) + ", the next start");
        Ended next = finish(job.child);
        EXPECT_EQ(next.status, 0) << next.err;
        EXPECT_TRUE(temporaries_in(job.folder->dat()).empty());
      }
      job.folder.reset();
    }
  }
  EXPECT_GT(kept_old, 0);     // the faults did reach the save
  EXPECT_GT(left_behind, 0);  // and some kills left a temporary file for the next start
}

TEST(ProgramSave, ASecondGameOnTheSameSaveEndsAtOnceTouchingNothing) {
  Folder f;
  f.dir.write("dat/my.dat", kOld);
  platform::FolderLock first;
  ASSERT_EQ(first.acquire(f.dat()), platform::FolderLock::Result::locked);
  Ended e = run(f);
  EXPECT_EQ(e.status, 1);
  EXPECT_NE(e.err.find(u8("もう起動しています")), std::string::npos) << e.err;
  EXPECT_EQ(f.dir.read("dat/my.dat"), kOld);
  EXPECT_FALSE(fs::exists(f.dat() + "/my.dat.bak"));
  first.release();
  EXPECT_EQ(run(f).status, 0);
}

TEST(ProgramSave, AHeadlessRunThatCannotSaveSaysWhyAndFailsWithoutAsking) {
  Folder f;
  f.dir.write("dat/my.dat", kOld);
  Launch l;
  l.max_file_size = 1000;  // the save is some 6 KB
  Ended e = run(f, l);
  EXPECT_EQ(e.status, 1);
  EXPECT_NE(e.err.find(u8("書き込めませんでした")), std::string::npos) << e.err;
  EXPECT_EQ(e.err.find(u8("保存せずに終了しますか")), std::string::npos) << e.err;
  EXPECT_EQ(f.dir.read("dat/my.dat"), kOld);
  EXPECT_TRUE(temporaries_in(f.dat()).empty());
}

TEST(ProgramSave, ASignalClosingAGameThatCannotSaveEndsAndSaysWhy) {
  Folder f;
  f.dir.write("dat/my.dat", kOld);
  Launch l;
  l.args = {};
  Child c = spawn(f, l);
  sleep(3);  // on the start panel, idle
  // The folder gives way to a plain file: nothing can be written there any more.
  fs::rename(f.dat(), f.dir.path() + "/dat-away");
  f.dir.write("dat", "not a folder");
  kill(c.pid, SIGTERM);
  // It must end by itself; a kill after 20 s marks the failure.
  bool ended = false;
  for (int i = 0; i < 400 && !ended; ++i) {
    siginfo_t info{};
    ended = waitid(P_PID, static_cast<id_t>(c.pid), &info, WEXITED | WNOHANG | WNOWAIT) == 0 &&
            info.si_pid == c.pid;
    if (!ended) usleep(50000);
  }
  if (!ended) kill(c.pid, SIGKILL);
  Ended e = finish(c);
  EXPECT_TRUE(ended);
  EXPECT_EQ(e.status, 1) << "an unsaved end is no success";
  EXPECT_NE(e.err.find(u8("書き込めませんでした")), std::string::npos) << e.err;
  fs::remove(f.dat());
  fs::rename(f.dir.path() + "/dat-away", f.dat());
  EXPECT_EQ(f.dir.read("dat/my.dat"), kOld);
}

TEST(ProgramSave, TheWindowThatCannotSaveAsksAndNoKeepsItOpenUntilYes) {
  Folder f;
  f.dir.write("dat/my.dat", kOld);
  f.dir.write("input.txt", "close\nanswer no\nclose\nanswer yes\n");
  Launch l;
  l.args = {"--input", f.dir.path() + "/input.txt", "--record", f.dir.path() + "/record.txt"};
  l.max_file_size = 1000;  // room for the recording, none for a save
  Child c = spawn(f, l);
  bool ended = false;
  for (int i = 0; i < 600 && !ended; ++i) {
    siginfo_t info{};
    ended = waitid(P_PID, static_cast<id_t>(c.pid), &info, WEXITED | WNOHANG | WNOWAIT) == 0 &&
            info.si_pid == c.pid;
    if (!ended) usleep(50000);
  }
  if (!ended) kill(c.pid, SIGKILL);
  Ended e = finish(c);
  ASSERT_TRUE(ended) << "the window never closed";
  EXPECT_EQ(e.status, 0) << e.err;
  // Both closes asked; the first answer kept the window open.
  const std::string record = f.dir.read("record.txt");
  const auto no = record.find("answer no"), yes = record.find("answer yes");
  EXPECT_NE(no, std::string::npos) << record;
  EXPECT_NE(yes, std::string::npos) << record;
  EXPECT_LT(no, yes) << record;
  EXPECT_EQ(f.dir.read("dat/my.dat"), kOld);
  EXPECT_TRUE(temporaries_in(f.dat()).empty());
}

// --- every outside file bounded, every signal heard ---

namespace {

// Ends a child that does not end by itself within `seconds`: a hang is a failure, not a stuck
// suite. `hung` says whether it had to be killed.
struct Timed {
  Ended ended;
  bool hung = false;
};

Timed finish_within(Child c, int seconds) {
  bool done = false;
  for (int i = 0; i < seconds * 20 && !done; ++i) {
    siginfo_t info{};
    done = waitid(P_PID, static_cast<id_t>(c.pid), &info, WEXITED | WNOHANG | WNOWAIT) == 0 && info.si_pid == c.pid;
    if (!done) usleep(50000);
  }
  if (!done) kill(c.pid, SIGKILL);
  return {finish(c), !done};
}

bool says(const Ended& e, const std::string& what) { return e.err.find(what) != std::string::npos; }

}  // namespace

TEST(ProgramSave, AHeadlessRunWithoutALockSaysWhyAndFailsTouchingNothing) {
  Folder f;
  f.dir.write("dat/my.dat", kOld);
  fs::create_directory(f.dat() + "/.lock");
  Ended e = run(f);
  EXPECT_EQ(e.status, 1);
  EXPECT_TRUE(says(e, u8("鍵が作れません"))) << e.err;
  EXPECT_EQ(f.dir.read("dat/my.dat"), kOld);
  EXPECT_FALSE(fs::exists(f.dat() + "/my.dat.bak"));
}

TEST(ProgramSave, AnImportWithoutALockChangesNothing) {
  Folder f;
  f.dir.write("dat/my.dat", kOld);
  f.dir.write("other.dat", kOlder);
  fs::create_directory(f.dat() + "/.lock");
  Launch l;
  l.args = {"--import", f.dir.path() + "/other.dat"};
  Ended e = run(f, l);
  EXPECT_EQ(e.status, 1);
  EXPECT_TRUE(says(e, "cannot be locked")) << e.err;
  EXPECT_EQ(f.dir.read("dat/my.dat"), kOld);
  EXPECT_FALSE(fs::exists(f.dat() + "/my.dat.bak"));
}

TEST(ProgramSave, ALongDataHomeIsRefusedWithItsReason) {
  Folder f;
  f.dir.write("dat/my.dat", kOld);
  // A read-only dat/ sends the save to the player's data folder, which the system refuses.
  fs::permissions(f.dat(), fs::perms::owner_read | fs::perms::owner_exec);
  std::string deep = f.dir.path();
  for (int i = 0; i < 60000; ++i) deep += "/d";
  Launch l;
  l.env["XDG_DATA_HOME"] = deep;
  Ended e = run(f, l);
  fs::permissions(f.dat(), fs::perms::owner_all);
  EXPECT_EQ(e.status, 1) << e.err;
  EXPECT_TRUE(says(e, u8("名前が長すぎます"))) << e.err;
  EXPECT_EQ(f.dir.read("dat/my.dat"), kOld);
}

TEST(ProgramScript, AnInputThatIsNoFileOrPipeIsRefusedAndAPipeIsRead) {
  struct Case {
    const char* what;
    std::string input;  // "" for a folder made here
    std::string says;
  };
  const std::vector<Case> cases = {
      {"/dev/zero", "/dev/zero", "no regular file, pipe or FIFO"},
      {"a folder", "", "no regular file, pipe or FIFO"},
      {"a file too large", "huge", "larger than 16 MiB"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    Folder f;
    f.dir.write("dat/my.dat", kOld);
    std::string input = c.input;
    if (input.empty()) {
      input = f.dir.path() + "/script";
      fs::create_directory(input);
    } else if (input == "huge") {
      input = f.dir.path() + "/huge.txt";
      { std::ofstream(input) << "snapshot\n"; }
      fs::resize_file(input, (std::uintmax_t{16} << 20) + 1);
    }
    Launch l;
    l.args = {"--headless", "--input", input};
    Timed t = finish_within(spawn(f, l), 60);
    EXPECT_FALSE(t.hung);
    EXPECT_EQ(t.ended.status, 2) << t.ended.err;
    EXPECT_TRUE(says(t.ended, c.says)) << t.ended.err;
    EXPECT_EQ(f.dir.read("dat/my.dat"), kOld);
  }
  // A FIFO another program writes is a script like any other.
  Folder f;
  f.dir.write("dat/my.dat", kOld);
  const std::string fifo = f.dir.path() + "/script.fifo";
  ASSERT_EQ(mkfifo(fifo.c_str(), 0600), 0);
  Launch l;
  l.args = {"--headless", "--input", fifo};
  Child c = spawn(f, l);
  {
    std::ofstream(fifo) << "click Button39\nclose\n";
  }
  Timed t = finish_within(c, 60);
  EXPECT_EQ(t.ended.status, 0) << t.ended.err;
  game::tmy back;
  ASSERT_FALSE(game::read_save(f.dir.read("dat/my.dat"), back));
  EXPECT_EQ(back.money, 350);
}

TEST(ProgramScript, ATranscriptOrRecordingThatCannotBeWrittenIsAFailureAndNeverBlocks) {
  struct Case {
    const char* what;
    const char* flag;
    std::function<std::string(const Folder&)> target;
    int status;
    std::string says;
  };
  const auto fifo = [](const Folder& f) {
    const std::string p = f.dir.path() + "/out.fifo";
    mkfifo(p.c_str(), 0600);
    return p;
  };
  const std::vector<Case> cases = {
      {"a full device as the transcript", "--transcript", [](const Folder&) { return "/dev/full"; }, 1,
       "No space left on device"},
      {"a full device as the recording", "--record", [](const Folder&) { return "/dev/full"; }, 1,
       "No space left on device"},
      {"a FIFO nobody reads", "--transcript", fifo, 2, "No such device or address"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    Folder f;
    f.dir.write("dat/my.dat", kOld);
    f.dir.write("input.txt", "click Button39\nclose\n");
    Launch l;
    l.args = {"--headless", "--input", f.dir.path() + "/input.txt", c.flag, c.target(f)};
    Timed t = finish_within(spawn(f, l), 60);
    EXPECT_FALSE(t.hung);
    EXPECT_EQ(t.ended.status, c.status) << t.ended.err;
    EXPECT_TRUE(says(t.ended, c.says)) << t.ended.err;
  }

  {
    SCOPED_TRACE("the window, a full device as the transcript");
    Folder f;
    f.dir.write("dat/my.dat", kOld);
    f.dir.write("input.txt", "click Button39\nclose\n");
    Launch l;
    l.args = {"--input", f.dir.path() + "/input.txt", "--transcript", "/dev/full"};
    Timed t = finish_within(spawn(f, l), 60);
    EXPECT_FALSE(t.hung);
    EXPECT_EQ(t.ended.status, 1) << t.ended.err;
    EXPECT_TRUE(says(t.ended, "No space left on device")) << t.ended.err;
    game::tmy back;
    ASSERT_FALSE(game::read_save(f.dir.read("dat/my.dat"), back));
    EXPECT_EQ(back.money, 350);  // the game saved all the same
  }

  // A reader that stops reading: the game plays on, saves, and says so.
  Folder f;
  f.dir.write("dat/my.dat", kOld);
  std::string script = "click Button39\n";
  for (int i = 0; i < 600; ++i) script += "snapshot\n";
  f.dir.write("input.txt", script + "close\n");
  const std::string out = fifo(f);
  int reader = open(out.c_str(), O_RDONLY | O_NONBLOCK);  // there, but never reads
  ASSERT_GE(reader, 0);
  Launch l;
  l.args = {"--headless", "--input", f.dir.path() + "/input.txt", "--transcript", out};
  Timed t = finish_within(spawn(f, l), 60);
  close(reader);
  EXPECT_FALSE(t.hung);
  EXPECT_EQ(t.ended.status, 1) << t.ended.err;
  EXPECT_TRUE(says(t.ended, "stopped reading")) << t.ended.err;
  game::tmy back;
  ASSERT_FALSE(game::read_save(f.dir.read("dat/my.dat"), back));
  EXPECT_EQ(back.money, 350);
}

TEST(ProgramScript, ARecordingOrTranscriptOverTheSaveIsRefusedBeforeAnythingIsWritten) {
  for (const char* flag : {"--record", "--transcript"})
    for (const char* file : {"my.dat", "my.dat.bak"}) {
      SCOPED_TRACE(std::string(flag) + " " + file);
      Folder f;
      lay_out(f);
      f.dir.write("input.txt", "close\n");
      Launch l;
      l.args = {"--headless", "--input", f.dir.path() + "/input.txt", flag, f.dat() + "/" + file};
      Ended e = run(f, l);
      EXPECT_EQ(e.status, 2);
      EXPECT_TRUE(says(e, "is the game's save")) << e.err;
      EXPECT_EQ(f.dir.read("dat/my.dat"), kOld);
      EXPECT_EQ(f.dir.read("dat/my.dat.bak"), kOlder);
    }
}

TEST(ProgramScript, ALineThatNeverEndsIsHeldToItsBound) {
  Folder f;
  f.dir.write("dat/my.dat", kOld);
  std::string input(1 << 20, 'x');  // a megabyte with no line end, then a real line
  input += "\nclose\n";
  f.dir.write("input.txt", input);
  Launch l;
  l.args = {"--headless", "--input", f.dir.path() + "/input.txt"};
  Ended e = run(f, l);
  EXPECT_EQ(e.status, 2);
  EXPECT_TRUE(says(e, "1: the line is longer than 4096 bytes")) << e.err;
}

TEST(ProgramSignals, AHeadlessRunEndedByASignalSavesAsTheWindowDoes) {
  Folder f;
  f.dir.write("dat/my.dat", kOld);
  int in[2];
  ASSERT_EQ(pipe(in), 0);
  // Standard input stays open: the run waits for its next line when the signal comes.
  pid_t pid = fork();
  if (pid == 0) {
    dup2(in[0], 0);
    close(in[0]);
    close(in[1]);
    setenv("QT_QPA_PLATFORM", "offscreen", 1);
    setenv("LUMINACLE3_SEED", "42", 1);
    execl(f.exe().c_str(), "luminacle3", "--headless", "--input", "-", "--transcript",
          (f.dir.path() + "/t.jsonl").c_str(), static_cast<char*>(nullptr));
    _exit(127);
  }
  close(in[0]);
  const std::string line = "click Button39\n";
  ASSERT_EQ(write(in[1], line.data(), line.size()), static_cast<ssize_t>(line.size()));
  // Wait for its reply: then it waits for the next line.
  for (int i = 0; i < 200 && f.dir.read("t.jsonl").find("\"idle\"") == std::string::npos; ++i) usleep(50000);
  kill(pid, SIGTERM);
  int status = 0;
  bool ended = false;
  for (int i = 0; i < 200 && !ended; ++i) {
    ended = waitpid(pid, &status, WNOHANG) == pid;
    if (!ended) usleep(50000);
  }
  if (!ended) {
    kill(pid, SIGKILL);
    waitpid(pid, &status, 0);
  }
  close(in[1]);
  ASSERT_TRUE(ended);
  EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << status;
  game::tmy back;
  ASSERT_FALSE(game::read_save(f.dir.read("dat/my.dat"), back));
  EXPECT_EQ(back.money, 350);
}

TEST(ProgramSignals, TheStartsErrorBoxEndsOnASignal) {
  Folder f;
  ASSERT_EQ(mkfifo((f.dat() + "/my.dat").c_str(), 0600), 0);  // "not a regular file": the box waits
  Launch l;
  l.args = {};
  Child c = spawn(f, l);
  sleep(3);
  kill(c.pid, SIGTERM);
  Timed t = finish_within(c, 10);
  EXPECT_FALSE(t.hung) << "the box ignored the signal";
  EXPECT_EQ(t.ended.status, 128 + SIGTERM);
  EXPECT_TRUE(fs::is_fifo(f.dat() + "/my.dat"));
}

TEST(ProgramSignals, AFifoAsTheSettingsNeitherHangsTheStartNorIsReplaced) {
  Folder f;
  f.dir.write("dat/my.dat", kOld);
  fs::create_directories(f.dir.path() + "/config/luminacle3");
  const std::string settings = f.dir.path() + "/config/luminacle3/settings.ini";
  ASSERT_EQ(mkfifo(settings.c_str(), 0600), 0);
  f.dir.write("input.txt", "key ctrl+plus\nclose\n");
  Launch l;
  l.args = {"--input", f.dir.path() + "/input.txt"};
  l.env["XDG_CONFIG_HOME"] = f.dir.path() + "/config";
  Timed t = finish_within(spawn(f, l), 30);
  EXPECT_FALSE(t.hung);
  EXPECT_EQ(t.ended.status, 0) << t.ended.err;
  EXPECT_TRUE(fs::is_fifo(settings));
}

// --- power loss ---

namespace {

// What a disk holds after a power cut, the worst a POSIX file system may do: a file's bytes
// survive only as far as its last fsync, and the folder's names (files made, renamed, removed)
// only as they were at the folder's last fsync. Replays the journal the shim kept of a run.
class PowerCut {
 public:
  explicit PowerCut(const std::string& folder) : folder_(folder + "/") {}
  // A file there before the run, on disk already.
  void existing(const std::string& name, const std::string& bytes) {
    inodes_.push_back({bytes, bytes});
    live_[name] = durable_[name] = static_cast<int>(inodes_.size()) - 1;
  }
  // Reads the journal; false when it holds something this model does not know.
  bool load(const std::string& journal) {
    std::size_t at = 0;
    while (at < journal.size()) {
      const std::size_t nl = journal.find('\n', at);
      if (nl == std::string::npos) return false;
      std::istringstream line(journal.substr(at, nl - at));
      at = nl + 1;
      Op op;
      line >> op.what >> op.a;
      if (op.what == "write") {
        std::size_t len = 0;
        line >> len;
        op.bytes = journal.substr(at, len);
        at += len;
      } else if (op.what == "rename") {
        line >> op.b;
      } else if (op.what != "create" && op.what != "fsync" && op.what != "unlink") {
        return false;
      }
      ops_.push_back(std::move(op));
    }
    return true;
  }
  std::size_t steps() const { return ops_.size(); }
  // The files on disk when the power goes after the first `n` steps: name → bytes.
  std::map<std::string, std::string> after(std::size_t n) const {
    PowerCut d = *this;
    for (std::size_t i = 0; i < n; ++i) d.apply(ops_[i]);
    std::map<std::string, std::string> out;
    for (const auto& [name, inode] : d.durable_) out[name] = d.inodes_[inode].synced;
    return out;
  }

 private:
  struct Op {
    std::string what, a, b, bytes;
  };
  struct Inode {
    std::string content, synced;
  };
  std::string name(const std::string& path) const {
    return path.rfind(folder_, 0) == 0 ? path.substr(folder_.size()) : std::string();
  }
  void apply(const Op& op) {
    if (op.what == "create") {
      inodes_.push_back({});
      live_[name(op.a)] = static_cast<int>(inodes_.size()) - 1;
    } else if (op.what == "write") {
      inodes_[live_.at(name(op.a))].content += op.bytes;
    } else if (op.what == "fsync" && op.a + "/" == folder_) {
      durable_ = live_;
    } else if (op.what == "fsync") {
      Inode& i = inodes_[live_.at(name(op.a))];
      i.synced = i.content;
    } else if (op.what == "rename") {
      live_[name(op.b)] = live_.at(name(op.a));
      live_.erase(name(op.a));
    } else if (op.what == "unlink") {
      live_.erase(name(op.a));
    }
  }
  std::string folder_;
  std::vector<Inode> inodes_;
  std::map<std::string, int> live_, durable_;
  std::vector<Op> ops_;
};

}  // namespace

TEST(PowerLoss, AtEveryStepOfTheCloseTheSaveOnDiskIsTheOldOrTheNewOneWhole) {
  if (!fs::exists(LUMINACLE3_FAULT_SHIM)) GTEST_SKIP() << "no fault shim built";
  Folder f;
  lay_out(f);
  const std::string journal = f.dir.path() + "/journal";
  Launch l = with_shim(f, "", 0, "");
  l.env["LUMINACLE3_JOURNAL"] = journal;
  Ended e = run(f, l);
  ASSERT_EQ(e.status, 0) << e.err;
  const std::string fresh = f.dir.read("dat/my.dat");
  ASSERT_NE(fresh, kOld);

  PowerCut disk(f.dat());
  disk.existing("my.dat", kOld);
  disk.existing("my.dat.bak", kOlder);
  ASSERT_TRUE(disk.load(f.dir.read("journal")));
  ASSERT_GE(disk.steps(), 12u);  // three backups and the save, each made, written, synced, renamed

  std::set<std::map<std::string, std::string>> states;
  int new_seen = 0;
  for (std::size_t n = 0; n <= disk.steps(); ++n) {
    SCOPED_TRACE("the power goes after step " + std::to_string(n));
    const auto files = disk.after(n);
    ASSERT_TRUE(files.count("my.dat"));
    const std::string& save = files.at("my.dat");
    EXPECT_TRUE(save == kOld || save == fresh) << "the save is neither the old nor the new one";
    new_seen += save == fresh;
    // Every backup there is a whole save, one of those the run began with.
    for (const auto& [name, bytes] : files) {
      if (name.find(".tmp-") != std::string::npos) continue;
      EXPECT_FALSE(game::check_whole(bytes).has_value()) << name;
      EXPECT_TRUE(bytes == kOld || bytes == kOlder || bytes == fresh) << name;
    }
    states.insert(files);
  }
  EXPECT_EQ(disk.after(disk.steps()).at("my.dat"), fresh);  // the close did make it durable
  EXPECT_GT(new_seen, 0);

  // The next start on each state the disk can be left in plays on a whole save and sweeps the rest.
  for (const auto& files : states) {
    Folder next;
    for (const auto& [name, bytes] : files) next.dir.write("dat/" + name, bytes);
    Ended again = run(next);
    EXPECT_EQ(again.status, 0) << again.err;
    game::tmy hero;
    ASSERT_FALSE(game::read_save(next.dir.read("dat/my.dat"), hero));
    game::tmy before;
    ASSERT_FALSE(game::read_save(files.at("my.dat"), before));
    EXPECT_EQ(hero.money, before.money + 100);
    EXPECT_TRUE(temporaries_in(next.dat()).empty());
  }
}
