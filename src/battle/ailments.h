#pragma once
#include "ui/game.h"

// Ailment ticks: an enemy's at the start of its action, the hero's at the start of the turn.
namespace battle {

// False when the enemy's turn ends in its sleep or stone.
bool tick_enemy(ui::Game& g, int slot);

enum class HeroTick {
  goes_on,       // the turn goes on to the assists and the prompt
  lost_turn,     // still asleep, petrified or confused
  prompt_shown,  // still sealed: the prompt with one family hidden is up
};
HeroTick tick_hero(ui::Game& g);

}  // namespace battle
