#pragma once
#include <string>

#include "ui/game.h"

// Battle units: names, the random living enemy, portraits and the encounters (battle/start.h).
namespace battle {

std::string make_random_name(ui::Game& g);
// A random living slot 1..4 (150 draws at most), 0 when none was found.
int pick_random_enemy(ui::Game& g);

// The spirit-name table's line for a spirit count; counts past the table take its last name.
const std::string& spirit_name_for(const ui::Game& g, int spirits);

// Loads the slot's portrait for its job (or `boss_file`), falling back to unit19.bmp; a holder
// whose loads all fail keeps the picture it had.
void load_portrait(ui::Game& g, int slot, const std::string& boss_file = "");

// Slots 1..4 emptied: no name, no hit points, gone.
void empty_slots(ui::Game& g);

// The rows of the encounter tables, for tests.
int encounter_size(int roll);  // Random(9) -> enemies before the cap
int level_shift(int roll);     // Random(12) -> shift of the hero's level

}  // namespace battle
