#pragma once
#include "ui/game.h"

// At the start of the hero's turn a figure the hero carries, or failing that the pet, may step
// into the battle with one effect. Assists wound but never defeat: the turn raises enemies
// below 0 back to 1 afterwards.
namespace battle {

// The whole step: one draw of random(max(15, 50 - luck)); 0 is a figure attempt, otherwise the
// pet may come with chance 1 in 50 - friendship.
void roll_assists(ui::Game& g);

// The parts of the step, for tests.
void figure_attempt(ui::Game& g);      // draws the figure (at most 11 draws) and lets it act
void figure_acts(ui::Game& g, int i);  // figure i = 1..10, if the hero carries it
void pet_assist(ui::Game& g);          // rise, the move by wisdom, and the cost in life
void pet_move(ui::Game& g, int roll);  // one move on sel_target, by random(pet_wis)

// The battle figures are the items 35..44 of kind 8.
inline constexpr int first_figure_item = 35, figure_count = 10, figure_kind = 8;

}  // namespace battle
