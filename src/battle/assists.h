#pragma once
#include "ui/game.h"

namespace battle {

// At the start of the hero's turn a figure, or failing that the pet, may step in. Neither has
// joined the battle yet, so nothing happens here for now.
void roll_assists(ui::Game& g);

}  // namespace battle
