#pragma once
#include "ui/game.h"

// How the dungeon hands over to the battle (one half of the one cycle of the rules; the other
// half is world/battle_end.h).
namespace battle {

void start_battle(ui::Game& g);       // an ordinary encounter of the current area
void start_boss_battle(ui::Game& g);  // the area's boss, at its end

}  // namespace battle
