/*
 * Runs the window's own wiring first, then each subsystem's, so that a later assignment to the
 * same event wins.
 */
#include "wiring/wiring.h"

#include "ui/navigation.h"

namespace wiring {

void wire_game(ui::Game& g) {
  ui::wire_handlers(g);
  wire_world(g);
  wire_battle(g);
  wire_town(g);
  wire_market(g);
  wire_home(g);
}

}  // namespace wiring
