// The soak bot: random legal input from a new hero, the game checked after every event.
#include <gtest/gtest.h>

#include <QApplication>

#include "game/tables.h"
#include "script/soak.h"
#include "platform/headless_host.h"
#include "platform/random.h"
#include "wiring/wiring.h"
#include "support/program_dir.h"
#include "ui/lifecycle.h"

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

// The checks themselves: each broken state is named, a sound one passes.
TEST(SoakChecks, EachBrokenStateIsNamed) {
  const struct {
    const char* what;
    std::function<void(ui::Game&)> breaks;
    const char* named;
  } cases[] = {
      {"a target past the last slot", [](ui::Game& g) { g.sel_target = 5; }, "sel_target 5"},
      {"a negative acting slot", [](ui::Game& g) { g.acting_slot = -1; }, "acting_slot -1"},
      {"an item past the table", [](ui::Game& g) { g.sel_item = game::item_count_max; }, "sel_item"},
      {"a message left half typed", [](ui::Game& g) { g.type_pos = 3; }, "type_pos 3"},
      {"a name that breaks the save's lines", [](ui::Game& g) { g.my.hero_name = "a\r\nb"; }, "save"},
      {"a panel shown outside the window",
       [](ui::Game& g) {
         g.form.start_box.set_visible(true);
         g.form.start_box.move_to(900, 10);
       },
       "start_box"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    ProgramDir dir;
    platform::HeadlessHost host(dir.path());
    platform::SeededRandom rng(1);
    ui::Game g(host, rng);
    wiring::wire_game(g);
    ui::FormCreate(g);
    EXPECT_EQ(script::check_invariants(g), "");
    c.breaks(g);
    EXPECT_NE(script::check_invariants(g).find(c.named), std::string::npos) << script::check_invariants(g);
  }
}

// A screen that offers nothing stops the bot, which reports its seed and the events before.
TEST(Soak, ADeadEndIsReportedWithTheSeedAndTheLastEvents) {
  gui();
  ProgramDir dir;
  script::SoakOptions o;
  o.program_dir = dir.path();
  o.seed = 5;
  o.events = 100;
  int seen = 0;
  o.also_check = [&seen](ui::Game& g) {
    if (++seen == 3)
      for (ui::Component* c : g.form.all())
        if (c->parent() == &g.form.window) c->set_visible(false);
    return std::string();
  };
  const script::SoakResult r = script::soak(o);
  EXPECT_FALSE(r.ok());
  EXPECT_EQ(r.events, 3);
  const std::string report = r.report(o.seed);
  EXPECT_NE(report.find("seed 5"), std::string::npos) << report;
  EXPECT_NE(report.find("nothing on screen"), std::string::npos) << report;
  EXPECT_EQ(r.last_lines.size(), 3u) << report;
}
