#pragma once
#include "battle/turn.h"
#include "ui/game.h"

// One enemy's turn: its ailment, its spirit wear, an action drawn from its job's table, and the
// hit-point test that may end the battle.
namespace battle {

// Returns Outcome::next, or Outcome::hero_fell when the hero's hit points ran out; the caller
// runs the defeat then.
Outcome enemy_action(ui::Game& g, int slot);

// The job's action table: draws the roll (none for jobs above 25) and returns the action code.
int draw_action(ui::Game& g, int job);
// The action code for a roll of a job's table, and the table's range (for tests).
int job_action(int job, int roll);
int job_roll_range(int job);

}  // namespace battle
