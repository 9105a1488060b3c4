/*
 * Jolts the window by opposite offsets that cancel, repainting after each move.
 */
#include "battle/shake.h"

namespace battle {

void shake_window(ui::Game& g) {
  for (int i = 0; i < 5; ++i) {
    g.host.move_window(-4, 4);
    g.host.repaint();
    g.host.move_window(4, -4);
    g.host.repaint();
  }
}

}  // namespace battle
