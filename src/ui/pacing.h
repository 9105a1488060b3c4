#pragma once
#include <cstdint>

#include "ui/game.h"

namespace ui {

// Paces an animation to deadlines counted from its first frame, as the typewriter does, so the
// time spent drawing never stretches the designed rhythm:
//   Pace pace(g);
//   for (...) { draw(); pace.frame(1); }
struct Pace {
  explicit Pace(Game& g) : g(g), deadline(g.host.now_ms()) {}

  // Paints what changed, then waits until `ms` after the previous frame's deadline.
  // A window waiting to close paints only the end state (the rules have drawn every frame).
  void frame(int ms) {
    if (!g.host.closing()) g.host.repaint();
    pause(ms);
  }
  // Waits without painting.
  void pause(int ms) {
    deadline += ms > 0 ? ms : 0;
    if (!g.host.closing()) g.host.sleep_until(deadline);
  }

  Game& g;
  std::int64_t deadline;
};

}  // namespace ui
