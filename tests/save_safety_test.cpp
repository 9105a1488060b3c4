// The save and the files the start reads, under everything a player's disk can hold in their
// place: FIFOs, devices, huge files, links, read-only saves, a second game on the same folder,
// what a killed save leaves, a save that cannot be written at close.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <ctime>
#include <filesystem>
#include <fstream>
#include <functional>
#include <memory>
#include <vector>

#include "game/save.h"
#include "platform/files.h"
#include "support/game_fixture.h"
#include "support/hero_builder.h"
#include "support/start.h"
#include "ui/lifecycle.h"

namespace fs = std::filesystem;

namespace {

// Asks for the effective user, the one whose rights the system checks when a file is opened.
bool is_root() { return ::geteuid() == 0; }

bool contains(const std::string& haystack, const std::string& needle) {
  return haystack.find(needle) != std::string::npos;
}

std::vector<std::string> temporaries_in(const std::string& folder) {
  std::vector<std::string> out;
  // Looks for the mark anywhere in the name, so temporaries of the save, of its backups and of a
  // link's target are all found.
  for (const auto& e : fs::directory_iterator(folder))
    if (contains(e.path().filename().string(), ".tmp-")) out.push_back(e.path().filename().string());
  return out;
}

// A failed ASSERT leaves this helper but not the test that called it.
void make_fifo(const std::string& path) { ASSERT_EQ(::mkfifo(path.c_str(), 0644), 0) << path; }

// The file is created and closed in a block of its own, so that no stream is open on it when its
// size is changed.
void make_huge(const std::string& path, std::uintmax_t size) {
  { std::ofstream(path, std::ios::binary); }
  fs::resize_file(path, size);  // sparse: costs no disk
}

struct HostileCase {
  const char* what;
  const char* file;  // in dat/
  // Called with the full path after whatever stood there has been removed.
  std::function<void(const std::string& path)> make;
  const char* reason;  // in the box
  // Set for cases that rest on file modes, which don't hold root back.
  bool needs_non_root = false;
};

}  // namespace

// Puts each hostile thing in place of the save or of a table the start needs. The start must give
// one box with the path and the reason, read no further and block saving, and the close must then
// leave the folder as it was.
TEST(HostileFiles, WhatIsNoRegularFileOrTooLargeIsRefusedAtOnceAndTheSaveKept) {
  HangGuard guard;
  // clang-format off
  const std::vector<HostileCase> cases = {
      {"a FIFO as the save", "my.dat", make_fifo, "ふつうのファイルではない"},
      {"the save a link to /dev/zero", "my.dat",
       [](const std::string& p) { fs::create_symlink("/dev/zero", p); }, "ふつうのファイルではない"},
      {"a folder as the save", "my.dat", [](const std::string& p) { fs::create_directory(p); },
       "ふつうのファイルではない"},
      {"a huge save", "my.dat", [](const std::string& p) { make_huge(p, platform::max_text_file + 1); },
       "大きすぎる"},
      {"the save a link to itself", "my.dat", [](const std::string& p) { fs::create_symlink("my.dat", p); },
       "リンクがたどれません"},
      {"a save nobody may read", "my.dat",
       [](const std::string& p) { std::ofstream(p) << "x"; fs::permissions(p, fs::perms::none); },
       "読み込みが許されていません", true},
      {"a FIFO as the catalogue", "item.dat", make_fifo, "ふつうのファイルではない"},
      {"a huge name table", "name.dat", [](const std::string& p) { make_huge(p, std::uintmax_t{1} << 40); },
       "大きすぎる"},
  };
  // clang-format on
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    if (c.needs_non_root && is_root()) continue;  // root reads whatever the mode says
    Start s;
    const std::string path = s.dir.dat(c.file);
    // When a table is the hostile file, a whole save lies beside it, so the test can check at the
    // end that blocked saving really left it alone.
    if (std::string(c.file) != "my.dat") s.dir.write("dat/my.dat", save_of(250));
    fs::remove(path);
    c.make(path);
    // Looks at the entry itself and not at what a link points to. Following the link to itself
    // would fail, and a link replaced by a file would go unnoticed.
    const auto before = fs::symlink_status(path).type();

    ui::FormCreate(s.g());
    ASSERT_EQ(s.host.errors.size(), 1u);
    const std::string& box = s.host.errors[0];
    EXPECT_TRUE(contains(box, path)) << u8(box);
    EXPECT_TRUE(contains(box, c.reason)) << u8(box);
    EXPECT_TRUE(contains(box, "保存しません")) << u8(box);
    // The item table is still empty even when the save was the bad file, so a refused save ends
    // the start before the tables are filled.
    EXPECT_TRUE(s.g().tables.item_table[0].name.empty());  // the start stopped there
    EXPECT_TRUE(s.g().save_blocked);

    EXPECT_TRUE(ui::FormClose(s.g()));
    EXPECT_EQ(fs::symlink_status(path).type(), before);
    if (std::string(c.file) != "my.dat") {
      EXPECT_EQ(s.dir.read("dat/my.dat"), save_of(250));
    }
    EXPECT_FALSE(fs::exists(s.dir.dat("my.dat.bak")));
    std::error_code ec;
    if (c.needs_non_root) fs::permissions(path, fs::perms::owner_all, fs::perm_options::add, ec);
  }
}

// Unlike a table or the save, a picture isn't needed to play: a bad one leaves its canvas empty,
// with no box, and the start goes on to the next.
TEST(HostileFiles, APictureThatIsNoRegularFileOrTooLargeIsSkippedSilently) {
  HangGuard guard;
  Start s;
  s.dir.write("dat/my.dat", save_of(250));
  fs::remove(s.dir.cg("room.bmp"));
  make_fifo(s.dir.cg("room.bmp"));
  fs::remove(s.dir.cg("hero.bmp"));
  // One byte over the bound for pictures, which is separate from the one for text files.
  make_huge(s.dir.cg("hero.bmp"), platform::max_picture_file + 1);
  ui::FormCreate(s.g());
  EXPECT_TRUE(s.host.errors.empty());
  EXPECT_TRUE(s.g().form.room.canvas().empty());
  EXPECT_TRUE(s.g().form.Image17.canvas().empty());
  EXPECT_FALSE(s.g().form.cg.canvas().empty());  // the rest loaded
}

TEST(ReadFile, HoldsEveryFileToItsBound) {
  ProgramDir dir(false);
  struct Case {
    std::size_t size, limit;
    bool read;
  };
  // The bound is inclusive: 10 bytes against a limit of 10 are read, 11 are refused. An empty file
  // is read as empty bytes and isn't an error.
  for (Case c : {Case{0, 10, true}, Case{10, 10, true}, Case{11, 10, false}, Case{200000, 100000, false}}) {
    SCOPED_TRACE(c.size);
    dir.write("dat/f", std::string(c.size, 'a'));
    platform::FileError e;
    auto bytes = platform::read_file(dir.dat("f"), &e, c.limit);
    ASSERT_EQ(bytes.has_value(), c.read);
    if (c.read)
      EXPECT_EQ(bytes->size(), c.size);
    else
      EXPECT_EQ(e.kind, platform::FileError::Kind::too_large);
  }
  platform::FileError e;
  EXPECT_FALSE(platform::read_file(dir.dat("none"), &e));
  EXPECT_EQ(e.code, ENOENT);
  // Kind::system means that the reason is in code as an errno value; a file over the bound has a
  // kind of its own.
  EXPECT_EQ(e.kind, platform::FileError::Kind::system);
}

// Each row lays out dat/my.dat as a file or as a link, and the write goes through that one path.
// The bytes must arrive in the real file, the link must still be a link, and an existing file must
// keep its mode.
TEST(AtomicWrite, WritesThroughLinksAndKeepsTheFileMode) {
  struct Case {
    const char* what;
    // Lays out the save at dat/my.dat; returns the path of the file that must hold the bytes.
    std::function<std::string(const ProgramDir&)> make;
    // perms::unknown marks the row where no file exists beforehand, so there is no mode to keep.
    fs::perms mode;
  };
  // Makes the folder and returns the path but doesn't create the file, which lets the last row
  // leave its link pointing at nothing.
  const auto saves = [](const ProgramDir& d) {
    fs::create_directory(d.path() + "/saves");
    return d.path() + "/saves/real.dat";
  };
  // clang-format off
  const std::vector<Case> cases = {
      {"a plain save of mode 0600", [](const ProgramDir& d) {
         d.write("dat/my.dat", "old");
         fs::permissions(d.dat("my.dat"), fs::perms::owner_read | fs::perms::owner_write);
         return d.dat("my.dat"); },
       fs::perms::owner_read | fs::perms::owner_write},
      {"a relative link into another folder", [&](const ProgramDir& d) {
         std::string real = saves(d);
         std::ofstream(real) << "old";
         fs::permissions(real, fs::perms::owner_read | fs::perms::owner_write | fs::perms::group_read);
         // A relative target is resolved from the folder the link lies in, here dat/, not from the
         // working folder. A write that ignored this would miss the real file.
         fs::create_symlink("../saves/real.dat", d.dat("my.dat"));
         return real; },
       fs::perms::owner_read | fs::perms::owner_write | fs::perms::group_read},
      {"a chain of two links", [&](const ProgramDir& d) {
         std::string real = saves(d);
         std::ofstream(real) << "old";
         fs::permissions(real, fs::perms::owner_read | fs::perms::owner_write);
         fs::create_symlink(real, d.path() + "/saves/step");
         fs::create_symlink(d.path() + "/saves/step", d.dat("my.dat"));
         return real; },
       fs::perms::owner_read | fs::perms::owner_write},
      {"a link whose target is not there yet", [&](const ProgramDir& d) {
         std::string real = saves(d);
         fs::create_symlink(real, d.dat("my.dat"));
         return real; },
       fs::perms::unknown},
  };
  // clang-format on
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    ProgramDir dir(false);
    const std::string real = c.make(dir);
    const bool linked = real != dir.dat("my.dat");
    ASSERT_FALSE(platform::write_file_atomic(dir.dat("my.dat"), "new contents").has_value());
    // Renaming a finished file onto a link replaces the link itself, so the write has to find the
    // real file first and rename onto that.
    EXPECT_EQ(fs::is_symlink(dir.dat("my.dat")), linked);
    std::ifstream in(real, std::ios::binary);
    EXPECT_EQ(std::string(std::istreambuf_iterator<char>(in), {}), "new contents");
    if (c.mode != fs::perms::unknown) {
      EXPECT_EQ(fs::status(real).permissions(), c.mode);
    }
    EXPECT_TRUE(temporaries_in(dir.path() + "/dat").empty());
    // A linked save has its temporary file beside the target, so that folder must be left tidy as
    // well as dat/.
    if (linked) {
      EXPECT_TRUE(temporaries_in(dir.path() + "/saves").empty());
    }
  }
}

TEST(AtomicWrite, RefusesWhatIsNoRegularFile) {
  ProgramDir dir(false);
  make_fifo(dir.dat("my.dat"));
  auto err = platform::write_file_atomic(dir.dat("my.dat"), "x");
  ASSERT_TRUE(err.has_value());
  EXPECT_EQ(err->kind, platform::FileError::Kind::not_regular);
  // A rename would have put a regular file in the FIFO's place, so the kind has to be checked
  // before anything is moved.
  EXPECT_TRUE(fs::is_fifo(dir.dat("my.dat")));
  EXPECT_TRUE(temporaries_in(dir.path() + "/dat").empty());
}

TEST(AtomicWrite, RefusesASaveMadeReadOnly) {
  // Its mode says so, even to root, whom the system lets write anything.
  ProgramDir dir(false);
  dir.write("dat/my.dat", "old");
  // Replacing a file by rename needs write permission on the folder, not on the file. The system
  // alone wouldn't stop it, so the write has to look at the mode itself.
  fs::permissions(dir.dat("my.dat"), fs::perms::owner_read);
  auto err = platform::write_file_atomic(dir.dat("my.dat"), "new");
  ASSERT_TRUE(err.has_value());
  EXPECT_EQ(err->code, EACCES);
  EXPECT_EQ(dir.read("dat/my.dat"), "old");
}

TEST(StaleTemporaries, TheStartSweepsOnlyWhatOurSaveMakes) {
  Start s;
  s.dir.write("dat/my.dat", save_of(250));
  // The pattern is the name of the save or its backup, then ".tmp-", then exactly six letters or
  // digits.
  const std::vector<std::string> ours = {"my.dat.tmp-AbC123", "my.dat.tmp-000000", "my.dat.bak.tmp-xyZ789"};
  // Each name misses the pattern in one way: five characters, seven, a dot among the six, another
  // file's name, no ending at all, and something after the six.
  const std::vector<std::string> others = {"my.dat.tmp-short",  "my.dat.tmp-ABCDEFG",
                                           "my.dat.tmp-AB.DEF", "item.dat.tmp-ABCDEF",
                                           "my.dat.tmp",        "my.dat.tmp-ABCDEF.keep"};
  for (const auto& n : ours) s.dir.write("dat/" + n, "half a save");
  for (const auto& n : others) s.dir.write("dat/" + n, "not ours");
  // This name and the link's below fit the pattern, so what spares them is that they aren't
  // regular files.
  fs::create_directory(s.dir.dat("my.dat.tmp-Folder"));
  s.dir.write("elsewhere", "kept");
  fs::create_symlink(s.dir.path() + "/elsewhere", s.dir.dat("my.dat.tmp-Linked"));

  ui::FormCreate(s.g());
  EXPECT_TRUE(s.host.errors.empty());
  for (const auto& n : ours) EXPECT_FALSE(fs::exists(s.dir.dat(n))) << n;
  for (const auto& n : others) EXPECT_EQ(s.dir.read("dat/" + n), "not ours") << n;
  EXPECT_TRUE(fs::is_directory(s.dir.dat("my.dat.tmp-Folder")));
  EXPECT_TRUE(fs::is_symlink(s.dir.dat("my.dat.tmp-Linked")));
  // The link's target must be untouched too, so the sweep may not follow links.
  EXPECT_EQ(s.dir.read("elsewhere"), "kept");
  EXPECT_EQ(s.g().my.money, 350);
}

TEST(StaleTemporaries, ALinkedSaveIsSweptBesideItsTarget) {
  Start s;
  fs::create_directory(s.dir.path() + "/saves");
  const std::string real = s.dir.path() + "/saves/real.dat";
  std::ofstream(real, std::ios::binary) << save_of(250);
  fs::create_symlink(real, s.dir.dat("my.dat"));
  // The temporary carries the target's name, real.dat, and lies in the target's folder. A sweep
  // that went by the link's name and place would miss it.
  s.dir.write("saves/real.dat.tmp-Q1w2E3", "half a save");
  s.dir.write("saves/other.tmp-Q1w2E3", "not ours");
  ui::FormCreate(s.g());
  EXPECT_FALSE(fs::exists(s.dir.path() + "/saves/real.dat.tmp-Q1w2E3"));
  EXPECT_TRUE(fs::exists(s.dir.path() + "/saves/other.tmp-Q1w2E3"));
}

using CloseWithoutSave = GameFixture;

TEST_F(CloseWithoutSave, YesEndsWithoutTouchingTheOldSave) {
  dir.write("dat/my.dat", save_of(250));
  ui::FormCreate(g());
  // The save is fine, but there is no room for the new one.
  fs::rename(dir.dat("my.dat"), dir.path() + "/kept.dat");
  // The save is swapped for a folder after the start has succeeded, so saving isn't blocked and
  // the close really tries to write.
  fs::create_directory(dir.dat("my.dat"));
  // Yes here means ending without a save, so FormClose returns true although nothing was written.
  host.answers = {true};
  EXPECT_TRUE(ui::FormClose(g()));
  ASSERT_EQ(host.questions.size(), 1u);
  EXPECT_TRUE(contains(host.questions[0], "ふつうのファイルではありません")) << u8(host.questions[0]);
  EXPECT_TRUE(fs::is_directory(dir.dat("my.dat")));
  EXPECT_TRUE(temporaries_in(dir.path() + "/dat").empty());
}

TEST_F(CloseWithoutSave, AClosedByASignalReportsOnStandardErrorAndEnds) {
  dir.write("dat/my.dat", save_of(250));
  ui::FormCreate(g());
  fs::rename(dir.path() + "/dat", dir.path() + "/dat-away");
  // A plain file now has the folder's name, so the save path below it can't be reached and the
  // write fails.
  dir.write("dat", "not a folder");
  // With nobody there to answer, the close mustn't ask or show a box. It leaves a note, ends, and
  // sets ended_unsaved so that the caller can tell.
  g().unattended_close = true;
  EXPECT_TRUE(ui::FormClose(g()));
  EXPECT_TRUE(host.questions.empty());
  EXPECT_TRUE(host.errors.empty());
  ASSERT_EQ(host.notes.size(), 1u);
  EXPECT_TRUE(contains(host.notes[0], "書き込めませんでした")) << u8(host.notes[0]);
  EXPECT_TRUE(contains(host.notes[0], "保存せずに終了します")) << u8(host.notes[0]);
  EXPECT_TRUE(g().ended_unsaved);
}

// --- one game per save folder ---

TEST(OneGamePerFolder, ASecondGameOnTheSameFolderEndsTouchingNothing) {
  Start first;
  first.dir.write("dat/my.dat", save_of(250));
  ui::FormCreate(first.g());
  ASSERT_TRUE(first.host.errors.empty());

  // The second game is built by hand on the first one's folder, because another Start would bring
  // a folder of its own.
  platform::HeadlessHost host(first.dir.path());
  ScriptedRandom rng;
  {
    ui::Game second(host, rng);
    ui::FormCreate(second);
    EXPECT_TRUE(second.already_running);
    ASSERT_EQ(host.errors.size(), 1u);
    EXPECT_TRUE(contains(host.errors[0], "もう起動しています")) << u8(host.errors[0]);
    EXPECT_TRUE(second.tables.item_table[0].name.empty());  // nothing read
    // The second game may close, but it mustn't save. The file still holds 250, as the first
    // game's 350 has been written nowhere yet.
    EXPECT_TRUE(ui::FormClose(second));
    EXPECT_EQ(first.dir.read("dat/my.dat"), save_of(250));
  }
  // The first one plays on and saves.
  ASSERT_TRUE(ui::FormClose(first.g()));
  EXPECT_EQ(first.dir.read("dat/my.dat"), save_of(350));
  // Once it is gone, the folder is free again.
  first.game.reset();
  ui::Game third(host, rng);
  ui::FormCreate(third);
  EXPECT_FALSE(third.already_running);
  // 350 from the first game's close plus 100. The third game gets the lock because the first game
  // object was destroyed; its close alone isn't what this test relies on.
  EXPECT_EQ(third.my.money, 450);
}

// A real second process takes the lock and is killed while holding it. None of its own clean-up
// runs, so the lock has to be one that the system drops when its holder dies.
TEST(OneGamePerFolder, AKilledGameLeavesNoStaleLock) {
  Start s;
  s.dir.write("dat/my.dat", save_of(250));
  // The child reports through this pipe, so the parent doesn't test the lock before it has been
  // taken.
  int ready[2];
  ASSERT_EQ(pipe(ready), 0);
  pid_t pid = fork();
  if (pid == 0) {
    platform::FolderLock lock;
    char c = lock.acquire(s.dir.path() + "/dat") == platform::FolderLock::Result::locked ? 'y' : 'n';
    [[maybe_unused]] auto n = write(ready[1], &c, 1);
    // Keeps the child alive with the lock in hand until the signal comes.
    pause();
    _exit(0);
  }
  char c = 0;
  // Waits here until the child has tried to take the lock; 'n' would mean it failed and the rest
  // would prove nothing.
  ASSERT_EQ(read(ready[0], &c, 1), 1);
  ASSERT_EQ(c, 'y');
  {
    platform::FolderLock probe;
    EXPECT_EQ(probe.acquire(s.dir.path() + "/dat"), platform::FolderLock::Result::held_elsewhere);
  }
  kill(pid, SIGKILL);
  // kill returns before the child is necessarily gone. Waiting for it makes sure that the lock has
  // been dropped before the game starts.
  waitpid(pid, nullptr, 0);
  close(ready[0]);
  close(ready[1]);
  ui::FormCreate(s.g());
  EXPECT_FALSE(s.g().already_running);
  EXPECT_TRUE(s.host.errors.empty());
  EXPECT_EQ(s.g().my.money, 350);
}

// Puts something in the place of the lock file that can't serve as one, and answers the question
// both ways. Yes gives a game that is played but not saved, No ends the start; the save, its
// backup and the temporaries are the same after either.
TEST(OneGamePerFolder, WithoutALockTheGameNeverSavesAndPlaysOnlyWhenThePlayerSaysSo) {
  HangGuard guard;
  struct Case {
    const char* what;
    std::function<void(const std::string& lock)> make;
    bool needs_non_root = false;
  };
  // clang-format off
  const std::vector<Case> cases = {
      {"a folder", [](const std::string& p) { fs::create_directory(p); }},
      {"a FIFO", make_fifo},
      {"a dangling link", [](const std::string& p) { fs::create_symlink("/nonexistent/lock", p); }},
      {"a link to /dev/zero", [](const std::string& p) { fs::create_symlink("/dev/zero", p); }},
      {"a lock file nobody may open", [](const std::string& p) {
         std::ofstream(p) << ""; fs::permissions(p, fs::perms::none); }, true},
  };
  // clang-format on
  for (const auto& c : cases)
    for (const bool yes : {true, false}) {
      SCOPED_TRACE(std::string(c.what) + (yes ? ", Yes" : ", No"));
      if (c.needs_non_root && is_root()) continue;
      Start s;
      s.dir.write("dat/my.dat", save_of(250));
      // Fits the pattern of the sweep, so a normal start would remove it. It has to be there
      // before FormCreate for the check at the end to mean anything.
      s.dir.write("dat/my.dat.tmp-AbC123", "half a save");
      c.make(s.dir.dat(".lock"));
      s.host.answers = {yes};
      ui::FormCreate(s.g());
      ASSERT_EQ(s.host.questions.size(), 1u);
      EXPECT_TRUE(contains(s.host.questions[0], "鍵が作れません")) << u8(s.host.questions[0]);
      EXPECT_TRUE(contains(s.host.questions[0], "保存せずに遊びますか")) << u8(s.host.questions[0]);
      // Blocked after Yes as well as after No: the answer decides about playing, not about saving.
      EXPECT_TRUE(s.g().save_blocked);
      EXPECT_EQ(s.g().end_at_start, !yes);
      // Yes plays on the hero as he is; No ends before anything is read.
      EXPECT_EQ(s.g().my.money, yes ? 350 : 0);
      EXPECT_EQ(s.g().tables.item_table[0].name.empty(), !yes);
      EXPECT_TRUE(ui::FormClose(s.g()));
      EXPECT_EQ(s.dir.read("dat/my.dat"), save_of(250));
      EXPECT_FALSE(fs::exists(s.dir.dat("my.dat.bak")));
      // Without the lock another game may be saving: its temporary file is not ours to remove.
      EXPECT_TRUE(fs::exists(s.dir.dat("my.dat.tmp-AbC123")));
      std::error_code ec;
      // nofollow keeps the change to the entry itself, so that the mode of /dev/zero isn't altered
      // through the link. Errors go to ec and are ignored, since some rows have an entry whose
      // mode can't be changed this way.
      fs::permissions(s.dir.dat(".lock"), fs::perms::owner_all, fs::perm_options::add | fs::perm_options::nofollow, ec);
    }
}

TEST(OneGamePerFolder, ARunNobodyCanAskStopsWhenThereIsNoLock) {
  Start s;
  s.dir.write("dat/my.dat", save_of(250));
  fs::create_directory(s.dir.dat(".lock"));
  // Has to be set before FormCreate, where the lock is taken. The question then becomes an error
  // box and the run ends, as after a No.
  s.g().ask_to_play_unsaved = false;
  ui::FormCreate(s.g());
  EXPECT_TRUE(s.host.questions.empty());
  ASSERT_EQ(s.host.errors.size(), 1u);
  EXPECT_TRUE(contains(s.host.errors[0], "鍵が作れません")) << u8(s.host.errors[0]);
  EXPECT_TRUE(contains(s.host.errors[0], s.dir.dat("my.dat"))) << u8(s.host.errors[0]);
  EXPECT_TRUE(s.g().end_at_start);
  EXPECT_TRUE(ui::FormClose(s.g()));
  EXPECT_EQ(s.dir.read("dat/my.dat"), save_of(250));
}

// The two program folders differ, but their saves are links to one real file. The lock has to
// follow the links: one taken in each folder's own dat/ would let both games write the same save.
TEST(OneGamePerFolder, TwoFoldersWhoseSavesLinkToOneFileShareItsLock) {
  Start first, second;
  fs::create_directory(first.dir.path() + "/saves");
  const std::string real = first.dir.path() + "/saves/real.dat";
  std::ofstream(real, std::ios::binary) << save_of(250);
  fs::create_symlink(real, first.dir.dat("my.dat"));
  fs::create_symlink(real, second.dir.dat("my.dat"));
  ui::FormCreate(first.g());
  ASSERT_TRUE(first.host.errors.empty());
  ui::FormCreate(second.g());
  EXPECT_TRUE(second.g().already_running);
  EXPECT_TRUE(second.g().end_at_start);
  EXPECT_TRUE(ui::FormClose(second.g()));
  ASSERT_TRUE(ui::FormClose(first.g()));
  std::ifstream in(real, std::ios::binary);
  // One start and one save: 250 + 100. The second game's close came first and wrote nothing.
  EXPECT_EQ(std::string(std::istreambuf_iterator<char>(in), {}), save_of(350));
}

// --- the backup generation ---

TEST(Backup, EveryCloseKeepsThePreviousSave) {
  Start s;
  s.dir.write("dat/my.dat", save_of(250));
  ui::FormCreate(s.g());
  ASSERT_TRUE(ui::FormClose(s.g()));
  EXPECT_EQ(s.dir.read("dat/my.dat.bak"), save_of(250));
  EXPECT_EQ(s.dir.read("dat/my.dat"), save_of(350));
  // The game object can still be used after a close. There is no new start in between, so nothing
  // is added and 999 is what the second close writes, while the 350 moves to the backup.
  s.g().my.money = 999;
  ASSERT_TRUE(ui::FormClose(s.g()));
  EXPECT_EQ(s.dir.read("dat/my.dat.bak"), save_of(350));
  EXPECT_EQ(s.dir.read("dat/my.dat"), save_of(999));
  EXPECT_TRUE(temporaries_in(s.dir.path() + "/dat").empty());
}

namespace {

// Local time is the player's: the tests pin it to UTC.
struct UtcClock {
  std::string old;
  // Tells a TZ that was unset from one that was set to an empty string, so each can be put back as
  // it was.
  bool had = false;
  UtcClock() {
    // The value is copied at once, because the pointer from getenv may not survive the setenv
    // below.
    if (const char* tz = std::getenv("TZ")) old = tz, had = true;
    setenv("TZ", "UTC", 1);
    // Makes the C library read TZ again, so that local times use it from here on.
    tzset();
  }
  ~UtcClock() {
    if (had)
      setenv("TZ", old.c_str(), 1);
    else
      unsetenv("TZ");
    tzset();
  }
};

void set_mtime(const std::string& path, std::time_t t) {
  // The first entry is the access time, the second the time of change. Both are set with no
  // fraction of a second.
  timespec times[2] = {{t, 0}, {t, 0}};
  ASSERT_EQ(utimensat(AT_FDCWD, path.c_str(), times, 0), 0);
}

std::string broken_save() {
  std::string bytes = save_of(250, "ロスト");
  // The seven characters are the three digits with a line end on either side, so the match is a
  // whole line and not part of a longer number. The new text is as long as the old, so every other
  // line stays where it was.
  bytes.replace(bytes.find("\r\n120\r\n"), 7, "\r\n1x0\r\n");  // life, line 12
  return bytes;
}

}  // namespace

// Crosses a save that can't be read, or isn't there, with the player's answer. Yes continues from
// the backup. No blocks saving while a bad save is still there to protect, but starts a new hero
// when there is no save at all.
TEST(Backup, AnUnreadableSaveOffersTheBackupNamingItsDate) {
  HangGuard guard;
  UtcClock utc;
  struct Case {
    const char* what;
    std::function<void(const ProgramDir&)> make_save;
    bool answer;
    // What the start does then.
    bool from_backup, blocked;
  };
  const auto broken = [](const ProgramDir& d) { d.write("dat/my.dat", broken_save()); };
  const auto fifo = [](const ProgramDir& d) { make_fifo(d.dat("my.dat")); };
  const auto missing = [](const ProgramDir&) {};
  // clang-format off
  const std::vector<Case> cases = {
      {"a malformed save, Yes", broken,  true,  true,  false},
      {"a malformed save, No",  broken,  false, false, true},
      {"a FIFO save, Yes",      fifo,    true,  true,  false},
      {"a missing save, Yes",   missing, true,  true,  false},
      {"a missing save, No",    missing, false, false, false},
  };
  // clang-format on
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    Start s;
    c.make_save(s.dir);
    s.dir.write("dat/my.dat.bak", save_of(40, "バック"));
    // Set after the backup is written, since writing gives the file the current time. The pinned
    // UTC clock makes the text in the question the same on every machine.
    set_mtime(s.dir.dat("my.dat.bak"), 1766061000);  // 2025-12-18 12:30 UTC
    s.host.answers = {c.answer};
    // Picks out the missing save answered with No, the one row where a hero is rolled.
    if (!c.from_backup && !c.blocked) {
      s.rng.expect(30, 9);   // a new hero's lifespan
      s.rng.expect(100, 5);  // and pocket money
    }
    ui::FormCreate(s.g());
    ASSERT_EQ(s.host.questions.size(), 1u);
    const std::string& q = s.host.questions[0];
    EXPECT_TRUE(contains(q, s.dir.dat("my.dat"))) << u8(q);
    EXPECT_TRUE(contains(q, "2025年12月18日 12:30")) << u8(q);
    EXPECT_TRUE(contains(q, "バックアップから続けますか？")) << u8(q);
    EXPECT_TRUE(s.host.errors.empty());  // the question said it all
    EXPECT_EQ(s.g().save_blocked, c.blocked);
    if (c.from_backup) {
      EXPECT_TEXT(s.g().my.hero_name, "バック");
      EXPECT_EQ(s.g().my.money, 140);
      EXPECT_FALSE(s.g().tables.item_table[0].name.empty());
    }
    // A FIFO or a missing save counts as empty here; reading a FIFO with no writer would block.
    const std::string save_before = fs::is_regular_file(s.dir.dat("my.dat")) ? s.dir.read("dat/my.dat") : "";
    // The result is checked further down, and only where the save path can be written. With a FIFO
    // in the way the write is refused, and what the close returns isn't part of this test.
    const bool closes = ui::FormClose(s.g());
    // The backup is never replaced by what could not be read.
    EXPECT_EQ(s.dir.read("dat/my.dat.bak"), save_of(40, "バック"));
    if (c.blocked) {
      EXPECT_EQ(s.dir.read("dat/my.dat"), save_before);
    }
    // The malformed and the missing save are both replaced by the backup's hero, with 40 + 100 =
    // 140.
    if (c.from_backup && !fs::is_fifo(s.dir.dat("my.dat"))) {
      EXPECT_TRUE(closes);
      EXPECT_EQ(s.dir.read("dat/my.dat"), save_of(140, "バック"));
    }
  }
}

// The backup has to be read through before it is offered. Otherwise the player would say Yes and
// meet the same fault again, so here he gets the error box about the save itself.
TEST(Backup, ABrokenBackupIsNotOffered) {
  Start s;
  s.dir.write("dat/my.dat", broken_save());
  s.dir.write("dat/my.dat.bak", broken_save());
  ui::FormCreate(s.g());
  EXPECT_TRUE(s.host.questions.empty());
  ASSERT_EQ(s.host.errors.size(), 1u);
  EXPECT_TRUE(contains(s.host.errors[0], "12行目")) << u8(s.host.errors[0]);
  EXPECT_TRUE(s.g().save_blocked);
}
