#pragma once
#include <cstdint>

namespace ui {

// What the star shop, the toy shop and the exchange shops remember between events.
struct MarketVars {};

}  // namespace ui
