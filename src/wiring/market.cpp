#include "wiring/wiring.h"

namespace wiring {

void wire_market(ui::Game& g) { (void)g; }

}  // namespace wiring
