#pragma once
#include <cstdint>

namespace ui {

// What the star shop, the toy shop and the exchange shops remember between events: nothing.
// Ownership lives in the record (toys, skill levels, items); which shop is open is which panel
// is shown.
struct MarketVars {};

}  // namespace ui
