#pragma once
#include "ui/game.h"

// The one place where the window's events meet the rules. Each subsystem wires its own
// components in its own file; the front end and the test fixture call wire_game once.
namespace wiring {

void wire_game(ui::Game& g);

void wire_world(ui::Game& g);   // world.cpp: the map, the dungeon, search and traps
void wire_battle(ui::Game& g);  // battle.cpp: commands, targets, flight
void wire_town(ui::Game& g);    // town.cpp: the inn, the tool shop, the inventory
void wire_market(ui::Game& g);  // market.cpp: the star shop, the toy shop, the exchange shops
void wire_home(ui::Game& g);    // home.cpp: the home room and the pet

// A handler of the rules as a component event.
inline auto on(ui::Game& g, void (*handler)(ui::Game&)) {
  return [&g, handler] { handler(g); };
}

}  // namespace wiring
