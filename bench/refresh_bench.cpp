// The status refresh runs every 10 ms for the whole game: one pass on a mid-game hero.
#include <benchmark/benchmark.h>

#include "platform/headless_host.h"
#include "platform/random.h"
#include "ui/game.h"
#include "ui/lifecycle.h"
#include "ui/status.h"

static void BM_RefreshStatusMidGame(benchmark::State& state) {
  platform::HeadlessHost host(LUMINACLE3_BUILD_DIR);
  platform::SeededRandom rng(1);
  auto g = std::make_unique<ui::Game>(host, rng);
  game::load_tables(std::string(LUMINACLE3_BUILD_DIR) + "/dat", g->tables);
  auto& my = g->my;
  my.hero_name = "ライズ";
  my.spirit_name = "ｽﾀｰﾀﾞﾝｽ";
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
  g->area.area_name = "うちゅう";
  g->area.area_length = 50;
  g->area.area_pos = 17;
  // A battle of three: the enemy labels are the costliest part.
  for (int s = 1; s <= 3; ++s) {
    auto& e = g->units[s];
    e.e_name = g->tables.name_table[s];
    e.e_spirit_name = g->tables.aiko_table[s];
    e.e_lv = 40 + s;
    e.e_hp = e.e_max_hp = 300;
    e.e_mp = e.e_max_mp = 50;
    e.e_job = s * 5;
    e.e_attr = s;
    e.e_spirits = 120;
  }
  g->units[4].e_ailment = 9;
  g->sel_skill = 9;
  for (auto _ : state) {
    ui::refresh_status(*g);
    // A blow between two refreshes changes one enemy's line.
    g->units[2].e_hp = g->units[2].e_hp == 300 ? 290 : 300;
  }
}
BENCHMARK(BM_RefreshStatusMidGame)->Unit(benchmark::kMicrosecond);

BENCHMARK_MAIN();
