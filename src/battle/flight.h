#pragma once
#include "ui/game.h"

// Two ways out of a battle: running away, and falling.
namespace battle {

void Button50Click(ui::Game& g);  // 逃亡
// The hero fell at the end of an enemy's action: spirit and half the money lost, back on the map.
void defeat(ui::Game& g);

// The flight roll's range for a luck value: the flight fails when random(k) comes out 0.
int flight_range(int luck);

}  // namespace battle
