#pragma once
#include <cstdint>

namespace ui {

// What a battle remembers between events, besides the units and the selections.
struct BattleVars {};

}  // namespace ui
