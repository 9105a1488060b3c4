#pragma once
#include "ui/game.h"

// The hero's skills: the shared frame of every use (costs, proficiency, announcement, the
// defeat pass); the effects of each family come from their own files.
namespace battle {

// Uses sel_skill on sel_target (or on no target) and hands the battle on.
void use_skill(ui::Game& g);

// What one use knows: the skill and its level after the prologue.
struct SkillUse {
  int k;
  int L;
};
// An effect; false when it has already handed the battle on (no defeat pass).
using SkillEffect = bool (*)(ui::Game& g, const SkillUse& use);

// The success chance Ｍ法 and カード化 show, by level (the real chance is 1 in 12 - L).
int shown_chance(int level);

}  // namespace battle
