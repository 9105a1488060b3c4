#include "wiring/wiring.h"

namespace wiring {

void wire_battle(ui::Game& g) { (void)g; }

}  // namespace wiring
