#pragma once
#include "ui/game.h"

// The defeat pass after every command of the hero: rewards, level-ups, spirit offers, and the
// victory with its drop when no enemy is left.
namespace battle {

void resolve_defeats(ui::Game& g);

// The rows of the reward tables, for tests.
int experience_range(int enemy_lv, int hero_lv, bool boss, int* base);  // random(range) + base

}  // namespace battle
