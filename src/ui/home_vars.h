#pragma once
#include <cstdint>

namespace ui {

// What the home room and the pet remember between events.
struct HomeVars {};

}  // namespace ui
