#include "wiring/wiring.h"

namespace wiring {

void wire_town(ui::Game& g) { (void)g; }

}  // namespace wiring
