#pragma once
#include <cstdint>

namespace ui {

// What the shops, the inventory and the home remember between events.
struct TownVars {};

}  // namespace ui
