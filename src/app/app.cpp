#include "app/app.h"

#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <QApplication>
#include <QGuiApplication>
#include <QIcon>
#include <QPixmap>
#include <QScreen>
#include <QSessionManager>
#include <QSocketNotifier>
#include <QTimer>
#include <QStyleFactory>
#include <cerrno>
#include <csignal>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <deque>
#include <memory>
#include <thread>
#include <vector>

#include "app/check_data.h"
#include "app/desktop_env.h"
#include "app/driver.h"
#include "app/frontend.h"
#include "app/options.h"
#include "app/qt_host.h"
#include "app/save_import.h"
#include "app/gamepad.h"
#include "app/sdl_audio.h"
#include "app/window_fit.h"
#include "platform/files.h"
#include "app/warm_start.h"
#include "game/backups.h"
#include "i18n/language.h"
#include "platform/paths.h"
#include "platform/random.h"
#include "platform/settings.h"
#include "script/events.h"
#include "script/headless_run.h"
#include "script/recorder.h"
#include "script/source.h"
#include "script/transcript.h"
#include "ui/lifecycle.h"
#include "ui/navigation.h"
#include "wiring/wiring.h"

namespace app {

namespace {

int signal_pipe[2] = {-1, -1};

void on_signal(int signo) {
  char c = static_cast<char>(signo);
  [[maybe_unused]] auto n = ::write(signal_pipe[1], &c, 1);
}

// SIGTERM, SIGHUP and SIGINT close the game the way the close box does: the handler only wakes
// the event loop, which lets the running rule handler finish without its pauses, then saves and
// closes. The handlers are installed before the save and the tables are read: a signal before
// the window is up ends the program there, without writing anything.
void install_signal_handlers() {
  if (::socketpair(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0, signal_pipe) != 0) return;
  struct sigaction sa {};
  sa.sa_handler = on_signal;
  sigemptyset(&sa.sa_mask);
  sa.sa_flags = SA_RESTART;
  for (int s : {SIGTERM, SIGHUP, SIGINT}) sigaction(s, &sa, nullptr);
}

// The signal that came before the window was up, or 0. Takes it.
int signal_before_window() {
  if (signal_pipe[0] < 0) return 0;
  char c = 0;
  int got = 0;
  while (::recv(signal_pipe[0], &c, 1, MSG_DONTWAIT) == 1) got = static_cast<unsigned char>(c);
  return got;
}

// Whether a signal has come, without taking it.
bool signal_pending() {
  char c = 0;
  return signal_pipe[0] >= 0 && ::recv(signal_pipe[0], &c, 1, MSG_DONTWAIT | MSG_PEEK) == 1;
}

// Ends the program at once for a signal that came before the window was up: nothing was played,
// so nothing is written, and nothing is torn down that could hang the exit (the session bus's
// thread may be connecting still). The system drops the save folder's lock.
[[noreturn]] void end_by_signal(int signo) {
  std::fflush(nullptr);
  std::_Exit(128 + signo);
}

// A signal while the start runs (its boxes wait in an event loop of their own) ends the program
// there: nothing was played, so nothing is written. Deleted once the start is done.
QSocketNotifier* end_start_on_signal(QObject* parent) {
  if (signal_pipe[0] < 0) return nullptr;
  auto* notifier = new QSocketNotifier(signal_pipe[0], QSocketNotifier::Read, parent);
  QObject::connect(notifier, &QSocketNotifier::activated, parent, [] {
    if (int s = signal_before_window()) end_by_signal(s);
  });
  return notifier;
}

// Nobody may be there to answer a box: a save that fails then only goes to standard error.
// A thread of its own waits for the signal's byte and hands the close to the window's thread, so
// the window's event loop polls no descriptor for it: each one it polls costs each of its some 127
// wake-ups a second. The thread ends with the process.
void connect_signal_close(Frontend& fe) {
  if (signal_pipe[0] < 0) return;
  std::thread([&fe] {
    char buf[16];
    for (;;) {
      const ssize_t n = ::read(signal_pipe[0], buf, sizeof buf);
      if (n < 0 && errno == EINTR) continue;
      if (n <= 0) return;
      QMetaObject::invokeMethod(
          &fe,
          [&fe] {
            fe.game().unattended_close = true;
            fe.request_close();
          },
          Qt::QueuedConnection);
    }
  }).detach();
}

std::string read_reason(const platform::FileError& e) {
  if (e.kind == platform::FileError::Kind::not_regular) return "it is no regular file, pipe or FIFO";
  if (e.kind == platform::FileError::Kind::too_large)
    return "it is larger than " + std::to_string(script::kMaxScriptFile >> 20) + " MiB";
  return std::strerror(e.code);
}

// Reads and checks a whole input script before anything else is read or written: a regular file
// or a pipe, held to a size.
bool load_script(const std::string& path, std::vector<script::Event>& out) {
  platform::FileError fe;
  auto text = platform::read_file_or_pipe(path, &fe, script::kMaxScriptFile);
  if (!text) {
    std::fprintf(stderr, "%s: cannot read the input script: %s\n", path.c_str(), read_reason(fe).c_str());
    return false;
  }
  script::Script s = script::parse_script(*text);
  if (!s.error.empty()) {
    std::fprintf(stderr, "%s:%s\n", path.c_str(), s.error.c_str());
    return false;
  }
  out = std::move(s.events);
  return true;
}

// The next line of standard input for a headless run, or none at its end or when a signal has
// come (the run then closes, saving). Lines are held to their bound as they arrive.
std::optional<std::string> next_stdin_line() {
  static script::LineSplitter split;
  static std::deque<std::string> ready;
  static bool ended = false;
  for (;;) {
    if (!ready.empty()) {
      std::string line = std::move(ready.front());
      ready.pop_front();
      return line;
    }
    if (ended) return std::nullopt;
    pollfd p[2] = {{STDIN_FILENO, POLLIN, 0}, {signal_pipe[0], POLLIN, 0}};
    if (::poll(p, signal_pipe[0] >= 0 ? 2 : 1, -1) < 0) {
      if (errno == EINTR) continue;
      ended = true;
      continue;
    }
    if (signal_pipe[0] >= 0 && (p[1].revents & POLLIN)) return std::nullopt;
    char buf[4096];
    ssize_t n = ::read(STDIN_FILENO, buf, sizeof buf);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) {
      if (auto last = split.end()) ready.push_back(std::move(*last));
      ended = true;
      continue;
    }
    for (std::string& line : split.feed(buf, static_cast<std::size_t>(n))) ready.push_back(std::move(line));
  }
}

// What stays queued for a slow reader is written when it can be, without blocking the game.
void retry_when_backlogged(script::OutputFile& out, QObject* context) {
  auto armed = std::make_shared<bool>(false);
  out.on_backlog = [&out, context, armed] {
    if (*armed) return;
    *armed = true;
    QTimer::singleShot(50, context, [&out, armed] {
      *armed = false;
      out.flush();
      if (out.pending() && !out.failed() && out.on_backlog) out.on_backlog();
    });
  };
}

std::string program_dir(const char* argv0) {
  // dat/ and cg/ beside the executable itself, or the installed data folder.
  std::error_code ec;
  auto exe = std::filesystem::read_symlink("/proc/self/exe", ec);
  if (ec) exe = std::filesystem::absolute(argv0, ec);
  return platform::data_dir(exe.parent_path().string(), LUMINACLE3_SHARE_FROM_BIN);
}

int run_import(const std::string& file, const char* argv0) {
  // A game playing on this save would write over the imported one when it closes.
  const std::string dir = program_dir(argv0);
  const std::string save = platform::save_location(dir).file;
  platform::FolderLock lock;
  switch (lock.acquire_for(save)) {
    case platform::FolderLock::Result::locked:
      break;
    case platform::FolderLock::Result::held_elsewhere:
      std::fprintf(stderr, "luminacle3: the game is running on %s; close it first, nothing was changed\n",
                   save.c_str());
      return script::kStartFailed;
    case platform::FolderLock::Result::unavailable:
      std::fprintf(stderr,
                   "luminacle3: the save %s cannot be locked against a game running on it (%s); nothing was "
                   "changed\n",
                   save.c_str(),
                   lock.failure().kind == platform::FileError::Kind::not_regular
                       ? "something that is no regular file is in the lock's place"
                       : std::strerror(lock.failure().code));
      return script::kStartFailed;
  }
  ImportOutcome r = import_save(file, dir);
  std::fprintf(r.ok ? stdout : stderr, "luminacle3: %s\n", r.message.c_str());
  return r.ok ? 0 : script::kStartFailed;
}

// A transcript or recording given the save's own name (or a backup's) would empty the hero
// before the start reads him: refused, before anything is opened.
std::string output_over_the_save(const Options& o, const char* argv0) {
  const std::string dir = program_dir(argv0);
  std::vector<std::string> saves = {dir + "/dat/my.dat"};
  if (const std::string user = platform::user_data_dir(platform::process_env()); !user.empty())
    saves.push_back(user + "/my.dat");
  for (const std::string& output : {o.transcript, o.record}) {
    if (output.empty() || output == "-") continue;
    for (const std::string& save : saves) {
      std::vector<std::string> files = game::backup_paths(save);
      files.push_back(save);
      for (const std::string& f : files)
        if (platform::same_file(output, f)) return output + " is the game's save " + f;
    }
  }
  return {};
}

int run_check(const std::string& dir) {
  DataCheck c = check_data(dir);
  std::fputs(format_problems(c).c_str(), stdout);
  if (c.problems.empty())
    std::printf("%s: %d files read, all is well\n", dir.c_str(), c.files);
  else
    std::printf("%s: %zu problem%s in %d files read\n", dir.c_str(), c.problems.size(),
                c.problems.size() == 1 ? "" : "s", c.files);
  return c.problems.empty() ? 0 : 1;
}

// Shows the game in a language; without its catalogue, in Japanese, said on standard error.
void show_language(const std::string& code, const std::string& dir) {
  std::string why;
  if (!i18n::use_language(code, dir, why))
    std::fprintf(stderr, "luminacle3: %s; the game is shown in Japanese\n", why.c_str());
}

int run_headless(const Options& o, std::unique_ptr<script::Source> source, const char* argv0) {
  // Text on the battle picture is drawn with real fonts, so Qt's painting needs its GUI
  // application; without a display it draws offscreen.
  qputenv("QT_QPA_PLATFORM", "offscreen");
  // Standard error is the run's own report (error boxes, an unanswered question): Qt's notes
  // about the missing desktop do not belong there.
  qInstallMessageHandler([](QtMsgType type, const QMessageLogContext&, const QString& msg) {
    if (type == QtCriticalMsg || type == QtFatalMsg)
      std::fprintf(stderr, "%s\n", msg.toLocal8Bit().constData());
  });
  static int qt_argc = 1;
  static char qt_name[] = "luminacle3";
  static char* qt_argv[] = {qt_name, nullptr};
  QGuiApplication qapp(qt_argc, qt_argv);
  script::HeadlessOptions h;
  h.program_dir = program_dir(argv0);
  // A headless run is a record for a seed and a script: the desktop's locale does not change it.
  show_language(o.lang.empty() ? "ja" : o.lang, h.program_dir);
  h.seed = o.seed ? *o.seed : platform::clock_seed();
  h.transcript = o.transcript;
  h.record = o.record;
  h.interrupted = signal_pending;
  if (!source) source = std::make_unique<script::Source>(std::vector<script::Event>{});
  return script::run_headless(h, *source);
}

// The player's settings outside the save (the zoom, the language); empty when there is no folder for them.
std::string settings_path() {
  const std::string dir = platform::user_config_dir(platform::process_env());
  return dir.empty() ? dir : dir + "/settings.ini";
}

}  // namespace

int run(int argc, char** argv) {
  ParsedOptions parsed = parse_options(argc, argv, [](const char* n) { return std::getenv(n); });
  if (!parsed.error.empty()) {
    std::fprintf(stderr, "luminacle3: %s\n\n%s", parsed.error.c_str(), usage_text().c_str());
    return script::kUsage;
  }
  const Options& o = parsed.options;
  // A reader of the transcript that went away is a write that fails, reported; not a kill.
  std::signal(SIGPIPE, SIG_IGN);
  if (o.help) {
    std::fputs(usage_text().c_str(), stdout);
    return 0;
  }
  if (o.version) {
    std::fputs(version_text().c_str(), stdout);
    return 0;
  }
  if (!o.import_file.empty()) return run_import(o.import_file, argv[0]);
  if (!o.check_data.empty()) return run_check(o.check_data);
  if (std::string why = output_over_the_save(o, argv[0]); !why.empty()) {
    std::fprintf(stderr, "luminacle3: %s; nothing was written\n", why.c_str());
    return script::kUsage;
  }
  std::unique_ptr<script::Source> source;
  if (o.input == "-") {
    if (o.headless)
      source = std::make_unique<script::Source>(next_stdin_line);
    else
      source = std::make_unique<script::Source>();
  } else if (!o.input.empty()) {
    std::vector<script::Event> events;
    if (!load_script(o.input, events)) return script::kUsage;
    source = std::make_unique<script::Source>(std::move(events));
  }
  install_signal_handlers();
  if (o.headless) return run_headless(o, std::move(source), argv[0]);

  QApplication::setApplicationName(QStringLiteral("luminacle3"));
  QApplication::setDesktopFileName(QStringLiteral("io.github.luminacle3.Luminacle3"));
  // On a HiDPI screen the window follows the device pixel ratio, rounded to a whole number so
  // that every picture pixel stays a square of whole screen pixels.
  QGuiApplication::setHighDpiScaleFactorRoundingPolicy(Qt::HighDpiScaleFactorRoundingPolicy::Round);
  prepare_desktop();
  QApplication qapp(argc, argv);
  QApplication::setStyle(QStyleFactory::create(QStringLiteral("Fusion")));
  QApplication::setQuitOnLastWindowClosed(true);

  script::Transcript transcript;
  script::Recorder recorder;
  if (!o.transcript.empty() && !transcript.open(o.transcript)) {
    std::fprintf(stderr, "luminacle3: cannot write the transcript %s: %s\n", o.transcript.c_str(),
                 transcript.output().error().c_str());
    return script::kUsage;
  }
  if (!o.record.empty() && !recorder.open(o.record)) {
    std::fprintf(stderr, "luminacle3: cannot write the recording %s: %s\n", o.record.c_str(),
                 recorder.output().error().c_str());
    return script::kUsage;
  }
  retry_when_backlogged(transcript.output(), &qapp);
  retry_when_backlogged(recorder.output(), &qapp);

  const std::string dir = program_dir(argv[0]);
  const std::string settings_file = settings_path();
  platform::Settings settings = settings_file.empty() ? platform::Settings{} : platform::load_settings(settings_file);
  show_language(i18n::pick_language(o.lang, settings.value("window", "lang").value_or(""), [](const char* n) { return std::getenv(n); }),
                dir);
  WarmStart warm(dir);  // pictures and fonts, while the widgets are made
  QtHost host(dir, std::make_unique<platform::Mixer>(open_sdl_audio()), &transcript);
  transcript.set_clock([&host] { return host.now_ms(); });
  platform::SeededRandom seeded(o.seed ? *o.seed : platform::clock_seed());
  script::LoggedRandom rng(seeded, transcript);
  auto game = std::make_unique<ui::Game>(host, rng);
  wiring::wire_game(*game);
  Frontend fe(*game);
  host.attach(&fe);
  Driver driver(fe, transcript, source.get(), recorder.is_open() ? &recorder : nullptr);
  host.attach(&driver);

  const int wanted_zoom = o.zoom ? *o.zoom : settings.integer("window", "zoom", 1, 4, 1);
  fe.set_zoom(wanted_zoom);
  Fullscreen fullscreen(fe);
  fe.on_zoom = [&settings, settings_file](int z) {
    if (settings_file.empty()) return;
    settings.set("window", "zoom", std::to_string(z));
    // The zoom is a comfort: one that cannot be remembered costs nothing else.
    platform::save_settings(settings_file, settings);
  };

  fe.top()->setWindowIcon(warm.icon(dir + "/cg/icon.bmp"));
  if (int s = signal_before_window()) end_by_signal(s);
  QSocketNotifier* start_signals = end_start_on_signal(&fe);
  fe.dispatch([&] { ui::FormCreate(*game); }, false);
  warm.start_done();
  // Another game plays on this save, or the player would not play on one that cannot be
  // locked: end at once, touching nothing.
  if (game->end_at_start) return 1;
  // Asked to end before the player saw anything: nothing was played, nothing is saved.
  if (int s = signal_before_window()) end_by_signal(s);
  delete start_signals;
  connect_signal_close(fe);
  fe.take_close_under_boxes();
  fe.start_timers();

  if (o.fullscreen)
    fullscreen.enter();
  else
    fe.top()->show();
  fe.sync();  // what waited for the window to be on screen
  warm.fonts_ready();
  if (QScreen* screen = fe.top()->screen(); screen && !o.fullscreen) {
    fe.set_zoom(wanted_zoom);  // with the window's frame known now
    QRect frame = fe.top()->frameGeometry();
    frame.moveCenter(screen->availableGeometry().center());
    fe.top()->move(frame.topLeft());
  }
  driver.start();
  // Started on its own thread once the window is up; taken down with the process.
  Gamepad pad(&fe, [&fe](int qt_key) { fe.pad_key(qt_key); });

  QObject::connect(&qapp, &QGuiApplication::commitDataRequest, &fe, [&fe](QSessionManager&) {
    fe.game().unattended_close = true;
    fe.request_close();
  });

  int status = qapp.exec();
  // A close by a signal that could not save is no success, nor lines lost from the transcript
  // or the recording.
  transcript.output().drain();
  recorder.output().drain();
  if (status == 0 && (game->ended_unsaved || transcript.output().failed() || recorder.output().failed()))
    status = 1;
  // Everything is saved and every line written and flushed by now. Ending here leaves the
  // teardown of Qt's threads to the system: the session bus's thread has been seen to spin at
  // exit on a desktop without a bus, and a game that has closed must not hang.
  std::fflush(nullptr);
  std::_Exit(status);
}

}  // namespace app
