// The long soak: 100,000 events of random legal input from a new hero, every event checked.
// Usage: soak [events] [seed] [program folder]; prints the time and events per second, and on
// a broken invariant the seed and the last events (exit status 1).
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <map>
#include <string>
#include <system_error>

#include <unistd.h>

#include <QGuiApplication>

#include "game/backups.h"
#include "script/screen.h"
#include "script/soak.h"

#ifndef LUMINACLE3_BUILD_DIR
#define LUMINACLE3_BUILD_DIR "."
#endif

namespace fs = std::filesystem;

int main(int argc, char** argv) {
  // As in a headless run: text on the battle picture is drawn with real fonts, offscreen.
  qputenv("QT_QPA_PLATFORM", "offscreen");
  qInstallMessageHandler([](QtMsgType type, const QMessageLogContext&, const QString& msg) {
    if (type == QtCriticalMsg || type == QtFatalMsg) std::fprintf(stderr, "%s\n", msg.toLocal8Bit().constData());
  });
  int qt_argc = 1;
  QGuiApplication qapp(qt_argc, argv);
  const long events = argc > 1 ? std::atol(argv[1]) : 100000;
  const std::uint64_t seed = argc > 2 ? std::strtoull(argv[2], nullptr, 10) : 1;
  const fs::path from = argc > 3 ? argv[3] : LUMINACLE3_BUILD_DIR;
  // A scratch copy of dat/ and cg/ with a new hero: the soak writes its save there.
  const fs::path work = fs::temp_directory_path() / ("luminacle3-soak-" + std::to_string(::getpid()));
  std::error_code ec;
  fs::create_directories(work, ec);
  fs::copy(from / "dat", work / "dat", fs::copy_options::recursive, ec);
  if (!ec) fs::copy(from / "cg", work / "cg", fs::copy_options::recursive, ec);
  if (ec) {
    std::fprintf(stderr, "soak: cannot copy %s: %s\n", from.c_str(), ec.message().c_str());
    return 2;
  }
  fs::remove(work / "dat" / "my.dat", ec);
  for (const std::string& bak : game::backup_paths((work / "dat" / "my.dat").string())) fs::remove(bak, ec);

  std::map<std::string, long> seen;
  int top_level = 0;
  script::SoakOptions o;
  o.program_dir = work.string();
  o.seed = seed;
  o.events = events;
  o.also_check = [&seen, &top_level](ui::Game& g) {
    top_level = std::max(top_level, static_cast<int>(g.my.lv));
    // Where the hero is: which panels are up, for the figures below.
    for (ui::Component* c : script::shown_components(g.form))
      if (c->kind() == platform::Kind::panel) ++seen[c->name()];
    return std::string();
  };
  const auto t0 = std::chrono::steady_clock::now();
  const script::SoakResult r = script::soak(o);
  const double s = std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count();
  fs::remove_all(work, ec);
  std::printf("soak seed %llu: %ld events, %ld questions in %.1f s, %.0f events/s\n",
              static_cast<unsigned long long>(seed), r.events, r.questions, s, r.events / s);
  std::printf("  the hero reached level %d\n", top_level);
  for (const auto& [name, n] : seen) std::printf("  %-12s shown after %ld events\n", name.c_str(), n);
  if (std::getenv("SOAK_SHOW_LAST")) std::fputs(r.report(seed).c_str(), stdout);
  if (!r.ok()) {
    std::fputs(r.report(seed).c_str(), stderr);
    return 1;
  }
  return 0;
}
