// The soak bot: random legal input from a new hero, the game checked after every event.
#include <gtest/gtest.h>

#include <QApplication>

#include "script/soak.h"
#include "support/program_dir.h"

namespace {

// As in a headless run, text on the battle picture is drawn with real fonts, offscreen.
void gui() {
  static int argc = 1;
  static char name[] = "luminacle3_tests";
  static char* argv[] = {name, nullptr};
  if (QCoreApplication::instance()) return;
  if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
  new QApplication(argc, argv);
}

TEST(Soak, RandomLegalPlayKeepsTheGameSound) {
  gui();
  // A few seeds, each from a fresh program folder: every one plays a different game.
  for (std::uint64_t seed : {1u, 2u}) {
    ProgramDir dir;
    script::SoakOptions o;
    o.program_dir = dir.path();
    o.seed = seed;
    o.events = 1000;
    const script::SoakResult r = script::soak(o);
    EXPECT_TRUE(r.ok()) << r.report(seed);
    EXPECT_EQ(r.events, o.events) << r.report(seed);
  }
}

}  // namespace
