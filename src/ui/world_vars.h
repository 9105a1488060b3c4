#pragma once
#include <cstdint>

namespace ui {

// What the map and the dungeon remember between events, besides the area record.
struct WorldVars {};

}  // namespace ui
