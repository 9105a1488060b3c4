#include "wiring/wiring.h"

namespace wiring {

void wire_world(ui::Game& g) { (void)g; }

}  // namespace wiring
