// Runs the dungeon's and the battle's picture effects in the real window at every zoom (×1 to
// ×4) and compares each one's time with the sum of its designed pauses: the walk band (26 frames
// of 1 ms), the cue flash (22), the entry zoom (26) and a unit's flash (8 frames, 80 ms), each
// within 1.1 of the design. Each effect runs 30 times at each zoom; the median counts.
#include <QApplication>
#include <QElapsedTimer>
#include <QTimer>
#include <algorithm>
#include <cstdio>
#include <functional>
#include <vector>

#include "app/frontend.h"
#include "app/qt_host.h"
#include "battle/effects.h"
#include "platform/random.h"
#include "ui/lifecycle.h"
#include "wiring/wiring.h"
#include "world/dungeon.h"
#include "world/map.h"

int main(int argc, char** argv) {
  QApplication app(argc, argv);
  app::QtHost host(LUMINACLE3_BUILD_DIR, nullptr, nullptr);
  platform::SeededRandom rng(1);
  auto g = std::make_unique<ui::Game>(host, rng);
  wiring::wire_game(*g);
  app::Frontend fe(*g);
  host.attach(&fe);
  fe.dispatch([&] { ui::FormCreate(*g); });
  g->save_blocked = true;  // leave the build's save alone
  fe.start_timers();
  fe.top()->show();

  struct Effect {
    const char* name;
    int designed_ms;
    double limit;
    std::function<void()> run;
  };
  const Effect effects[] = {
      {"walk band", 26, 1.1, [&] { world::walk_band(*g); }},
      {"cue flash", 22, 1.1, [&] { world::cue_flash(*g, world::find_cue); }},
      {"zoom", 26, 1.1, [&] { world::zoom_in(*g); }},
      {"unit flash", 80, 1.1, [&] {
         g->sel_skill = 1;
         battle::flash_unit(*g, 2);
       }},
  };
  int result = 0;
  QTimer::singleShot(300, [&] {
    fe.dispatch([&] {
      ui::Form& f = g->form;
      f.start_box.set_visible(false);
      f.danjyon_box.set_visible(true);
      f.d_state.set_visible(true);
      QElapsedTimer clock;
      for (int zoom = 1; zoom <= 4; ++zoom) {
      fe.set_zoom(zoom);
      host.repaint();
      host.sleep_until(host.now_ms() + 50);
      for (const Effect& e : effects) {
        std::vector<double> ms;
        for (int i = 0; i < 30; ++i) {
          clock.start();
          e.run();
          ms.push_back(clock.nsecsElapsed() / 1e6);
          host.sleep_until(host.now_ms() + 5);  // let the window settle between runs
        }
        std::sort(ms.begin(), ms.end());
        const double median = ms[ms.size() / 2];
        const double ratio = median / e.designed_ms;
        std::printf(
            "x%d %-10s median %6.2f ms (min %6.2f, max %6.2f), designed %d ms: %.3f of the design (limit %.1f)%s\n",
            zoom, e.name, median, ms.front(), ms.back(), e.designed_ms, ratio, e.limit,
            ratio > e.limit ? " OVER THE LIMIT" : "");
        if (ratio > e.limit) result = 1;
      }
      }
    });
    fe.top()->close();
    app.quit();
  });
  app.exec();
  return result;
}
