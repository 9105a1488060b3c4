#pragma once
#include "ui/game.h"

// A battle that only waits on its panel until the hero runs: it keeps the walk playable from
// entry to the boss until the real fight takes its place.
namespace battle {

void wire_standin(ui::Game& g);  // 逃亡 on the battle panel

}  // namespace battle
