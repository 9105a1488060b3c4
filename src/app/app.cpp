#include "app/app.h"

#include <sys/socket.h>
#include <sys/stat.h>
#include <unistd.h>

#include <QApplication>
#include <QGuiApplication>
#include <QIcon>
#include <QPixmap>
#include <QScreen>
#include <QSessionManager>
#include <QSettings>
#include <QSocketNotifier>
#include <QStyleFactory>
#include <cerrno>
#include <csignal>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <sstream>

#include "app/check_data.h"
#include "app/driver.h"
#include "app/frontend.h"
#include "app/options.h"
#include "app/qt_host.h"
#include "app/save_import.h"
#include "app/sdl_audio.h"
#include "platform/files.h"
#include "app/warm_start.h"
#include "platform/paths.h"
#include "platform/random.h"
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

// Without a session bus named in the environment, libdbus starts one for each library that asks
// for it (Qt's accessibility as the window shows, SDL as the sound starts): a dbus-launch fork
// each time, and a bus daemon left running after the game ends. No screen reader can be
// listening on a bus started just now, so the game asks for none; the desktop's own bus, where
// libdbus would look for it, is named as it is. Before any thread exists: it sets the
// environment.
void no_new_session_bus() {
  if (std::getenv("DBUS_SESSION_BUS_ADDRESS")) return;
  if (const char* run = std::getenv("XDG_RUNTIME_DIR")) {
    const std::string bus = std::string(run) + "/bus";
    struct stat st {};
    if (::stat(bus.c_str(), &st) == 0 && S_ISSOCK(st.st_mode)) {
      ::setenv("DBUS_SESSION_BUS_ADDRESS", ("unix:path=" + bus).c_str(), 1);
      return;
    }
  }
  ::setenv("DBUS_SESSION_BUS_ADDRESS", "disabled:", 1);  // no transport of that name: no bus
}

// The signal that came before the window was up, or 0. Takes it.
int signal_before_window() {
  if (signal_pipe[0] < 0) return 0;
  char c = 0;
  int got = 0;
  while (::recv(signal_pipe[0], &c, 1, MSG_DONTWAIT) == 1) got = static_cast<unsigned char>(c);
  return got;
}

// Ends the program at once for a signal that came before the window was up: nothing was played,
// so nothing is written, and nothing is torn down that could hang the exit (the session bus's
// thread may be connecting still). The system drops the save folder's lock.
[[noreturn]] void end_by_signal(int signo) {
  std::fflush(nullptr);
  std::_Exit(128 + signo);
}

// Nobody may be there to answer a box: a save that fails then only goes to standard error.
void connect_signal_close(Frontend& fe) {
  if (signal_pipe[0] < 0) return;
  auto* notifier = new QSocketNotifier(signal_pipe[0], QSocketNotifier::Read, &fe);
  QObject::connect(notifier, &QSocketNotifier::activated, &fe, [&fe] {
    char buf[16];
    [[maybe_unused]] auto n = ::read(signal_pipe[0], buf, sizeof buf);
    fe.game().unattended_close = true;
    fe.request_close();
  });
}

// Reads and checks a whole input script before anything else is read or written.
bool load_script(const std::string& path, std::vector<script::Event>& out) {
  std::ifstream in(path, std::ios::binary);
  if (!in) {
    std::fprintf(stderr, "%s: cannot read the input script: %s\n", path.c_str(), std::strerror(errno));
    return false;
  }
  std::ostringstream text;
  text << in.rdbuf();
  script::Script s = script::parse_script(text.str());
  if (!s.error.empty()) {
    std::fprintf(stderr, "%s:%s\n", path.c_str(), s.error.c_str());
    return false;
  }
  out = std::move(s.events);
  return true;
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
  if (lock.acquire(save.substr(0, save.rfind('/'))) == platform::FolderLock::Result::held_elsewhere) {
    std::fprintf(stderr, "luminacle3: the game is running on %s; close it first, nothing was changed\n",
                 save.c_str());
    return script::kStartFailed;
  }
  ImportOutcome r = import_save(file, dir);
  std::fprintf(r.ok ? stdout : stderr, "luminacle3: %s\n", r.message.c_str());
  return r.ok ? 0 : script::kStartFailed;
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
  h.seed = o.seed ? *o.seed : platform::clock_seed();
  h.transcript = o.transcript;
  h.record = o.record;
  if (!source) source = std::make_unique<script::Source>(std::vector<script::Event>{});
  return script::run_headless(h, *source);
}

// The player's settings outside the save: the zoom.
std::unique_ptr<QSettings> open_settings() {
  const std::string dir = platform::user_config_dir(platform::process_env());
  if (dir.empty()) return nullptr;
  return std::make_unique<QSettings>(QString::fromStdString(dir + "/settings.ini"), QSettings::IniFormat);
}

}  // namespace

int run(int argc, char** argv) {
  ParsedOptions parsed = parse_options(argc, argv, [](const char* n) { return std::getenv(n); });
  if (!parsed.error.empty()) {
    std::fprintf(stderr, "luminacle3: %s\n\n%s", parsed.error.c_str(), usage_text().c_str());
    return script::kUsage;
  }
  const Options& o = parsed.options;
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
  std::unique_ptr<script::Source> source;
  if (o.input == "-") {
    if (o.headless)
      source = std::make_unique<script::Source>([]() -> std::optional<std::string> {
        std::string line;
        if (!std::getline(std::cin, line)) return std::nullopt;
        return line;
      });
    else
      source = std::make_unique<script::Source>();
  } else if (!o.input.empty()) {
    std::vector<script::Event> events;
    if (!load_script(o.input, events)) return script::kUsage;
    source = std::make_unique<script::Source>(std::move(events));
  }
  if (o.headless) return run_headless(o, std::move(source), argv[0]);
  install_signal_handlers();
  no_new_session_bus();

  QApplication::setApplicationName(QStringLiteral("luminacle3"));
  QApplication::setDesktopFileName(QStringLiteral("io.github.luminacle3.Luminacle3"));
  // On a HiDPI screen the window follows the device pixel ratio, rounded to a whole number so
  // that every picture pixel stays a square of whole screen pixels.
  QGuiApplication::setHighDpiScaleFactorRoundingPolicy(Qt::HighDpiScaleFactorRoundingPolicy::Round);
  QApplication qapp(argc, argv);
  QApplication::setStyle(QStyleFactory::create(QStringLiteral("Fusion")));
  QApplication::setQuitOnLastWindowClosed(true);

  script::Transcript transcript;
  script::Recorder recorder;
  if (!o.transcript.empty() && !transcript.open(o.transcript)) {
    std::fprintf(stderr, "luminacle3: cannot write the transcript %s\n", o.transcript.c_str());
    return script::kUsage;
  }
  if (!o.record.empty() && !recorder.open(o.record)) {
    std::fprintf(stderr, "luminacle3: cannot write the recording %s\n", o.record.c_str());
    return script::kUsage;
  }

  const std::string dir = program_dir(argv[0]);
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

  std::unique_ptr<QSettings> settings = open_settings();
  const int remembered = settings ? settings->value(QStringLiteral("window/zoom"), 1).toInt() : 1;
  fe.set_zoom(o.zoom ? *o.zoom : remembered);
  fe.on_zoom = [&settings](int z) {
    if (!settings) return;
    settings->setValue(QStringLiteral("window/zoom"), z);
    settings->sync();
  };

  fe.top()->setWindowIcon(warm.icon(dir + "/cg/icon.bmp"));
  if (int s = signal_before_window()) end_by_signal(s);
  {
    // The start may wait for the player's answer about the save: a signal meanwhile ends it as
    // one before the window does.
    std::unique_ptr<QSocketNotifier> early;
    if (signal_pipe[0] >= 0) {
      early = std::make_unique<QSocketNotifier>(signal_pipe[0], QSocketNotifier::Read);
      QObject::connect(early.get(), &QSocketNotifier::activated, [] {
        if (int s = signal_before_window()) end_by_signal(s);
      });
    }
    fe.dispatch([&] { ui::FormCreate(*game); }, false);
  }
  warm.start_done();
  // Another game plays on this save: end at once, touching nothing.
  if (game->already_running) return 1;
  // Asked to end before the player saw anything: nothing was played, nothing is saved.
  if (int s = signal_before_window()) end_by_signal(s);
  connect_signal_close(fe);
  fe.start_timers();

  fe.top()->show();
  fe.sync();  // what waited for the window to be on screen
  warm.fonts_ready();
  if (QScreen* screen = fe.top()->screen()) {
    QRect frame = fe.top()->frameGeometry();
    frame.moveCenter(screen->availableGeometry().center());
    fe.top()->move(frame.topLeft());
  }
  driver.start();

  QObject::connect(&qapp, &QGuiApplication::commitDataRequest, &fe, [&fe](QSessionManager&) {
    fe.game().unattended_close = true;
    fe.request_close();
  });

  int status = qapp.exec();
  // A close by a signal that could not save is no success.
  if (status == 0 && game->ended_unsaved) status = 1;
  // Everything is saved and every line written and flushed by now. Ending here leaves the
  // teardown of Qt's threads to the system: the session bus's thread has been seen to spin at
  // exit on a desktop without a bus, and a game that has closed must not hang.
  std::fflush(nullptr);
  std::_Exit(status);
}

}  // namespace app
