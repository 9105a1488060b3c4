// The status refresh runs every 10 ms for the whole game. Measured on a mid-game hero in a battle
// of three, in the real window (the offscreen platform unless a display is given): the rules
// alone, and a whole tick as the player gets it, rules, the front end's update of the changed
// widgets and the paint of what changed. Each figure has a limit; one over it is reported and
// makes the program exit with 1.
#include <benchmark/benchmark.h>

#include <QApplication>
#include <cstdio>
#include <cstdlib>

#include "app/frontend.h"
#include "app/qt_host.h"
#include "platform/random.h"
#include "text/cp932.h"
#include "ui/game.h"
#include "ui/lifecycle.h"
#include "ui/status.h"
#include "wiring/wiring.h"

namespace {

std::string cp932(const char* utf8) {
  std::string out;
  text::from_utf8(utf8, out);
  return out;
}

// One window for every benchmark, set up as in the middle of a battle.
struct Bench {
  app::QtHost host{LUMINACLE3_BUILD_DIR, nullptr, nullptr};
  platform::SeededRandom rng{1};
  std::unique_ptr<ui::Game> game = std::make_unique<ui::Game>(host, rng);
  std::unique_ptr<app::Frontend> fe;

  Bench() {
    ui::Game& g = *game;
    wiring::wire_game(g);
    fe = std::make_unique<app::Frontend>(g);
    host.attach(fe.get());
    fe->dispatch([&] { ui::FormCreate(g); });
    g.save_blocked = true;  // leave the build's save alone
    auto& my = g.my;
    my.hero_name = cp932("ライズ");
    my.spirit_name = cp932("ｽﾀｰﾀﾞﾝｽ");
    my.lv = 45;
    my.exp = 63;
    my.max_hp = 820;
    my.hp = 611;
    my.max_mp = 140;
    my.mp = 77;
    my.spirits = 1234;
    my.money = 45678;
    my.stars = 55;
    my.life = 132;
    my.atk = my.mag = 40;
    my.def = 300;
    my.area_flags[3] = my.area_flags[4] = my.area_flags[5] = 1;
    for (int k = 1; k <= 16; ++k) my.skill_lv[k] = static_cast<game::byte>(1 + k % 9);
    g.area.area_name = cp932("うちゅう");
    g.area.area_length = 50;
    g.area.area_pos = 17;
    // A battle of three: the enemy labels are the costliest part.
    for (int s = 1; s <= 3; ++s) {
      auto& e = g.units[s];
      e.e_name = g.tables.name_table[s];
      e.e_spirit_name = g.tables.aiko_table[s];
      e.e_lv = 40 + s;
      e.e_hp = e.e_max_hp = 300;
      e.e_mp = e.e_max_mp = 50;
      e.e_job = s * 5;
      e.e_attr = s;
      e.e_spirits = 120;
    }
    g.units[4].e_ailment = 9;
    g.sel_skill = 9;
    g.form.start_box.set_visible(false);
    g.form.battle_box.set_visible(true);
    fe->top()->show();
    tick(false);
    QCoreApplication::processEvents();
  }

  // One tick of the 10 ms timer as the front end runs it (its handler, which skips the refresh
  // when nothing changed), painting included.
  void tick(bool paint) {
    game->form.Timer2.on_timer();
    if (paint) host.repaint();  // applies the changes to the widgets and paints what they invalidated
  }
};

// Made in main(), after the application and gone before it.
Bench* the_bench = nullptr;
Bench& bench() { return *the_bench; }

void blow(ui::Game& g) {
  // A blow between two refreshes changes one enemy's line.
  g.units[2].e_hp = g.units[2].e_hp == 300 ? 290 : 300;
}

void BM_RulesChangedTick(benchmark::State& state) {
  Bench& b = bench();
  for (auto _ : state) {
    blow(*b.game);
    b.tick(false);
  }
  b.host.repaint();
}

void BM_WindowChangedTick(benchmark::State& state) {
  Bench& b = bench();
  for (auto _ : state) {
    blow(*b.game);
    b.tick(true);
  }
}

void BM_WindowQuietTick(benchmark::State& state) {
  Bench& b = bench();
  b.tick(true);
  for (auto _ : state) b.tick(true);
}

BENCHMARK(BM_RulesChangedTick)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_WindowChangedTick)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_WindowQuietTick)->Unit(benchmark::kMicrosecond);

// Limits in microseconds of real time per tick. A tick comes every 10 ms; a changed one must
// leave most of it to the rest of the game, a quiet one must cost next to nothing.
struct Limit {
  const char* name;
  double us;
};
constexpr Limit kLimits[] = {
    {"BM_RulesChangedTick", 100},
    {"BM_WindowChangedTick", 2000},
    {"BM_WindowQuietTick", 100},
};

class LimitReporter : public benchmark::ConsoleReporter {
 public:
  LimitReporter() : ConsoleReporter(OO_None) {}
  void ReportRuns(const std::vector<Run>& runs) override {
    ConsoleReporter::ReportRuns(runs);
    for (const Run& r : runs) {
      if (r.error_occurred || r.run_type != Run::RT_Iteration) continue;
      for (const Limit& l : kLimits) {
        if (r.benchmark_name() != l.name) continue;
        const double us = r.GetAdjustedRealTime() * 1e6 / benchmark::GetTimeUnitMultiplier(r.time_unit);
        const bool over = us > l.us;
        over_ = over_ || over;
        char line[160];
        std::snprintf(line, sizeof line, "%s: %.1f us per tick (limit %.0f us)%s", l.name, us, l.us,
                      over ? ": OVER THE LIMIT" : "");
        lines_.push_back(line);
      }
    }
  }
  void Finalize() override {
    ConsoleReporter::Finalize();
    for (const auto& l : lines_) std::printf("%s\n", l.c_str());
  }
  bool over() const { return over_; }

 private:
  bool over_ = false;
  std::vector<std::string> lines_;
};

}  // namespace

int main(int argc, char** argv) {
  if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM") && qEnvironmentVariableIsEmpty("DISPLAY"))
    qputenv("QT_QPA_PLATFORM", "offscreen");
  QApplication app(argc, argv);
  benchmark::Initialize(&argc, argv);
  LimitReporter reporter;
  auto b = std::make_unique<Bench>();
  the_bench = b.get();
  benchmark::RunSpecifiedBenchmarks(&reporter);
  b.reset();
  benchmark::Shutdown();
  return reporter.over() ? 1 : 0;
}
