#pragma once
#include "ui/game.h"

// The turn flow: each living enemy acts once in slot order, then the hero's turn opens. The
// chain of the original (every action calling the next) is one loop here, so a battle of any
// length keeps the stack flat.
namespace battle {

// What one step of the flow came to.
enum class Outcome {
  next,              // an enemy acted: the next one's turn
  hero_fell,         // the hero's hit points ran out at the end of an enemy's action
  lost_turn,         // the hero's turn was lost to sleep, stone or confusion
  waits_for_player,  // the command prompt is shown: the handler returns
};

// Lets the remaining enemies of this phase act, then opens the hero's turn; returns when the
// game waits for the player or the battle has ended.
void next_enemy_action(ui::Game& g);
// Opens the hero's turn (and, if it is lost, goes on with the enemies).
void hero_turn(ui::Game& g);

// One opening of the hero's turn without going on: the ailment tick, the assists, the prompt.
Outcome open_hero_turn(ui::Game& g);
// The command prompt: "<hero>の攻撃" typed without a pause, and the buttons; with no enemy
// standing, the defeat pass ends the battle instead.
void show_prompt(ui::Game& g, bool attack, bool magic);

}  // namespace battle
