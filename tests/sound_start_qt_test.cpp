// When the sound starts: not with the window, but at the player's first input in it or at the
// first cue. In the real window over a counting sound system, and in the built program, whose
// SDL (and the libraries it brings) must not be loaded before.
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <QMouseEvent>
#include <QWheelEvent>
#include <QWindow>
#include <filesystem>
#include <fstream>
#include <functional>
#include <mutex>

#include "app/gamepad.h"
#include "support/window_fixture.h"

namespace {

// What the sound system underneath the mixer was asked.
struct Counts {
  std::mutex m;
  int starts = 0, opens = 0, queued = 0;
  std::vector<std::string> loaded;
};

class CountedSound final : public platform::AudioBackend {
 public:
  explicit CountedSound(std::shared_ptr<Counts> c) : c_(std::move(c)) {}
  bool start() override { return note([&] { ++c_->starts; }); }
  std::unique_ptr<const Wave> load(const std::string& path) override {
    note([&] { c_->loaded.push_back(path); });
    return std::make_unique<Wave>();
  }
  bool open() override { return note([&] { ++c_->opens; }); }
  bool queue(const Wave&) override { return note([&] { ++c_->queued; }); }
  bool busy() override { return false; }
  void close() override {}

 private:
  template <class F>
  bool note(F f) {
    std::lock_guard lock(c_->m);
    f();
    return true;
  }
  std::shared_ptr<Counts> c_;
};

struct SoundStart : WindowFixture {
  std::shared_ptr<Counts> counts = std::make_shared<Counts>();
  platform::Mixer* sound = nullptr;

  void open_with_sound() {
    mixer = std::make_unique<platform::Mixer>(std::make_unique<CountedSound>(counts));
    sound = mixer.get();
    open();
  }
  // What the sound system was asked once the mixer's thread is through its requests.
  struct Seen {
    int starts, opens, queued;
    std::vector<std::string> loaded;
  };
  Seen seen() {
    EXPECT_TRUE(sound->drain(5000));
    std::lock_guard lock(counts->m);
    return {counts->starts, counts->opens, counts->queued, counts->loaded};
  }
  QWindow* window() { return fe->top()->windowHandle(); }
  void send(QObject* to, QEvent&& e) {
    QCoreApplication::sendEvent(to, &e);
    QCoreApplication::processEvents();
  }
  // A move of the pointer as the window system delivers it: to the window, not to a widget.
  void pointer_moves(QPoint at) {
    send(window(), QMouseEvent(QEvent::MouseMove, at, fe->top()->mapToGlobal(at), Qt::NoButton, Qt::NoButton, {}));
  }
};

}  // namespace

TEST_F(SoundStart, TheSoundSystemStartsAtThePlayersFirstInputNotWithTheWindow) {
  open_with_sound();
  wait_for([] { return false; }, 300);
  Seen s = seen();
  EXPECT_EQ(s.starts, 0) << "started with the window";
  EXPECT_TRUE(s.loaded.empty()) << "the start's wave is only remembered";

  // Not the player: the pointer entering by itself (a window shown under it), and an input
  // script's events, which go straight to the widgets.
  send(window(), QEnterEvent(QPointF(5, 5), QPointF(5, 5), fe->top()->mapToGlobal(QPointF(5, 5))));
  QWidget* button = w(f().Button39);
  send(button, QMouseEvent(QEvent::MouseMove, QPointF(3, 3), button->mapToGlobal(QPointF(3, 3)), Qt::NoButton,
                           Qt::NoButton, {}));
  send(button, QKeyEvent(QEvent::KeyPress, Qt::Key_Shift, Qt::NoModifier));
  EXPECT_FALSE(fe->player_seen());
  EXPECT_EQ(seen().starts, 0);

  pointer_moves({5, 5});
  EXPECT_TRUE(fe->player_seen());
  s = seen();
  EXPECT_EQ(s.starts, 1);
  EXPECT_EQ(s.loaded, std::vector<std::string>{dir.dat("1.wav")}) << "the remembered wave, loaded now";
  EXPECT_EQ(s.opens, 1) << "the device is taken ahead of the first cue";
  EXPECT_EQ(s.queued, 0) << "nothing plays";

  mouse_click(f().Button39);  // its cue plays on the system started already
  s = seen();
  EXPECT_EQ(s.starts, 1);
  EXPECT_EQ(s.queued, 1);
}

// Each kind of the player's input is the player showing up, told once however much follows.
TEST_F(SoundStart, EachKindOfThePlayersInputIsToldOnce) {
  const struct {
    const char* what;
    std::function<void(SoundStart&)> input;
  } cases[] = {
      {"the pointer moves", [](SoundStart& t) { t.pointer_moves({5, 5}); }},
      {"a mouse button",
       [](SoundStart& t) {
         const QPointF at(5, 5), global = t.fe->top()->mapToGlobal(at);
         t.send(t.window(), QMouseEvent(QEvent::MouseButtonPress, at, global, Qt::LeftButton, Qt::LeftButton, {}));
         t.send(t.window(), QMouseEvent(QEvent::MouseButtonRelease, at, global, Qt::LeftButton, {}, {}));
       }},
      {"the wheel",
       [](SoundStart& t) {
         const QPointF at(5, 5);
         t.send(t.window(), QWheelEvent(at, t.fe->top()->mapToGlobal(at), {}, {0, 120}, {}, {},
                                        Qt::NoScrollPhase, false));
       }},
      {"a key", [](SoundStart& t) { t.send(t.window(), QKeyEvent(QEvent::KeyPress, Qt::Key_Shift, Qt::NoModifier)); }},
      {"a pad's button", [](SoundStart& t) { t.fe->pad_key(Qt::Key_Shift); }},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    open();
    int told = 0;
    fe->on_player = [&told] { ++told; };
    c.input(*this);
    EXPECT_EQ(told, 1);
    c.input(*this);
    pointer_moves({6, 6});
    EXPECT_EQ(told, 1) << "told again";
    close();
  }
}

// The built program: no SDL in the process while the player has done nothing (the old start
// loaded it by 0.4 s), then the first cue loads it and is heard (SDL's disk driver writes what
// the device plays to a file), and nothing else is said on standard error.
TEST(SoundProgram, NoSoundLibraryUntilTheFirstCueWhichIsThenHeard) {
  if (app::Gamepad::pad_in_sight("/")) GTEST_SKIP() << "a joystick is plugged in: its thread loads SDL";
  ProgramDir dir;
  dir.add_program();
  game::tmy hero;
  hero.msg_wait = 0;
  dir.write("dat/my.dat", game::serialize_save(hero));
  dir.write("in.txt", "wait 2500\nclick Button39\nwait 2000\nclose\n");
  const std::string out = dir.path() + "/out.raw";
  const pid_t pid = fork();
  if (pid == 0) {
    const std::string err = dir.path() + "/err.txt";
    if (!std::freopen(err.c_str(), "w", stderr)) _exit(126);
    setenv("QT_QPA_PLATFORM", "offscreen", 1);
    setenv("XDG_CONFIG_HOME", (dir.path() + "/config").c_str(), 1);
    setenv("SDL_AUDIODRIVER", "disk", 1);
    setenv("SDL_DISKAUDIOFILE", out.c_str(), 1);
    for (const char* v : {"LUMINACLE3_SEED", "LUMINACLE3_TRANSCRIPT", "LUMINACLE3_INPUT", "LUMINACLE3_RECORD"})
      unsetenv(v);
    const std::string exe = dir.path() + "/luminacle3";
    std::vector<std::string> args{exe, "--seed", "3", "--input", dir.path() + "/in.txt", "--transcript",
                                  dir.path() + "/t.jsonl"};
    std::vector<char*> argv;
    for (auto& a : args) argv.push_back(a.data());
    argv.push_back(nullptr);
    execv(exe.c_str(), argv.data());
    _exit(127);
  }
  ASSERT_GT(pid, 0);
  auto sdl_loaded = [pid] {
    std::ifstream maps("/proc/" + std::to_string(pid) + "/maps");
    for (std::string line; std::getline(maps, line);)
      if (line.find("libSDL2") != std::string::npos) return true;
    return false;
  };
  // Polls `done` every 20 ms for up to `ms`.
  auto within = [](int ms, const std::function<bool()>& done) {
    for (int t = 0; t < ms && !done(); t += 20) usleep(20000);
    return done();
  };
  auto transcript_has = [&](const std::string& what) { return dir.read("t.jsonl").find(what) != std::string::npos; };
  const bool waiting = within(20000, [&] { return transcript_has("wait 2500"); });
  EXPECT_TRUE(waiting) << "the window did not start its script";
  if (waiting) {
    usleep(1000000);  // past the old start of the sound (0.4 s) and of the gamepad (0.6 s)
    EXPECT_FALSE(transcript_has("\"sound\"")) << "the script is slower than it was written for";
    EXPECT_FALSE(sdl_loaded()) << "SDL was loaded before any cue or input";
    EXPECT_TRUE(within(20000, [&] { return transcript_has("\"sound\""); })) << "the click made no cue";
    EXPECT_TRUE(within(10000, sdl_loaded)) << "the cue did not start the sound";
  }
  int status = -1;
  for (int t = 0; t < 60000 && waitpid(pid, &status, WNOHANG) == 0; t += 20) usleep(20000);
  if (!WIFEXITED(status)) {
    kill(pid, SIGKILL);
    waitpid(pid, &status, 0);
    FAIL() << "the program did not end";
  }
  EXPECT_EQ(WEXITSTATUS(status), 0);
  // Nothing but the disk driver's own notice that it is the disk driver.
  const std::string notice = "CRITICAL: You are using the SDL disk i/o audio driver!\n"
                             "CRITICAL:  Writing to file [" + out + "].\n";
  std::string err = dir.read("err.txt");
  if (err.compare(0, notice.size(), notice) == 0) err.erase(0, notice.size());
  EXPECT_EQ(err, "");
  const std::string played = dir.read("out.raw");
  EXPECT_NE(played.find_first_not_of('\0'), std::string::npos) << "nothing but silence was played";
}
