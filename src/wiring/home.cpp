#include "wiring/wiring.h"

namespace wiring {

void wire_home(ui::Game& g) { (void)g; }

}  // namespace wiring
