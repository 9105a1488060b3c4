#include "app/app.h"

#include <QApplication>
#include <QIcon>
#include <QScreen>
#include <QSessionManager>
#include <QSocketNotifier>
#include <QStyleFactory>
#include <csignal>
#include <cstdlib>
#include <sys/socket.h>
#include <unistd.h>

#include "app/frontend.h"
#include "app/qt_host.h"
#include "app/sdl_audio.h"
#include "app/warm_start.h"
#include "platform/random.h"
#include "ui/lifecycle.h"
#include "ui/navigation.h"
#include "wiring/wiring.h"

namespace app {

namespace {

int signal_pipe[2] = {-1, -1};

void on_signal(int) {
  char c = 1;
  [[maybe_unused]] auto n = ::write(signal_pipe[1], &c, 1);
}

// SIGTERM, SIGHUP and SIGINT close the game the way the close box does: the handler only wakes
// the event loop, which closes (and saves) once the running rule handler has returned.
void install_signal_close(Frontend& fe) {
  if (::socketpair(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0, signal_pipe) != 0) return;
  auto* notifier = new QSocketNotifier(signal_pipe[0], QSocketNotifier::Read, &fe);
  QObject::connect(notifier, &QSocketNotifier::activated, &fe, [&fe] {
    char buf[16];
    [[maybe_unused]] auto n = ::read(signal_pipe[0], buf, sizeof buf);
    fe.request_close();
  });
  struct sigaction sa {};
  sa.sa_handler = on_signal;
  sigemptyset(&sa.sa_mask);
  sa.sa_flags = SA_RESTART;
  for (int s : {SIGTERM, SIGHUP, SIGINT}) sigaction(s, &sa, nullptr);
}

std::uint64_t start_seed() {
  // A fixed seed makes a run repeatable for testing from outside.
  if (const char* s = std::getenv("LUMINACLE3_SEED"); s && *s) {
    char* end = nullptr;
    unsigned long long v = std::strtoull(s, &end, 10);
    if (end && *end == '\0') return v;
  }
  return platform::clock_seed();
}

}  // namespace

int run(int argc, char** argv) {
  QApplication::setApplicationName(QStringLiteral("ルミナクル３"));
  QApplication::setApplicationDisplayName(QStringLiteral("ルミナクル３"));
  WarmStart warm;  // fontconfig starts meanwhile
  QApplication qapp(argc, argv);
  QApplication::setStyle(QStyleFactory::create(QStringLiteral("Fusion")));
  QApplication::setQuitOnLastWindowClosed(true);

  const std::string dir = QCoreApplication::applicationDirPath().toStdString();
  warm.application_ready(dir);  // the pictures are read while the widgets are made
  QtHost host(dir, std::make_unique<platform::Mixer>(open_sdl_audio()), std::getenv("LUMINACLE3_TRANSCRIPT"));
  platform::SeededRandom rng(start_seed());
  auto game = std::make_unique<ui::Game>(host, rng);
  wiring::wire_game(*game);
  Frontend fe(*game);
  host.attach(&fe);

  install_signal_close(fe);
  fe.top()->setWindowIcon(warm.icon(dir + "/cg/icon.bmp"));
  fe.dispatch([&] { ui::FormCreate(*game); });
  warm.start_done();
  fe.start_timers();

  fe.top()->show();
  if (QScreen* screen = fe.top()->screen()) {
    QRect frame = fe.top()->frameGeometry();
    frame.moveCenter(screen->availableGeometry().center());
    fe.top()->move(frame.topLeft());
  }

  QObject::connect(&qapp, &QGuiApplication::commitDataRequest, &fe,
                   [&fe](QSessionManager&) { fe.request_close(); });

  return qapp.exec();
}

}  // namespace app
