#pragma once
#include "ui/game.h"

// How a battle hands back to the world (the other half of the cycle, see battle/start.h).
namespace world {

void end_battle(ui::Game& g);     // every battle ends here: victory, flight or defeat
void leave_dungeon(ui::Game& g);  // out of the area, back to the map

}  // namespace world
