#pragma once
#include <cstdint>

#include "ui/game.h"

// The blows that move hit points between the hero and the enemies, and the random item pick.
namespace battle {

// The hero's blow on sel_target: the amount plus the attribute and family bonuses.
void damage_enemy(ui::Game& g, std::int32_t amount);
// A blow on the hero from sel_target's unit, less defence and attribute, at least 1.
void damage_hero(ui::Game& g, std::int32_t amount);

// Redraws allowed after the first draw of pick_unowned_item.
inline constexpr int item_redraws = 254;
// A random item index 0..252, preferring items the hero does not hold. A broken catalogue with
// no named item there yields an unnamed index once the redraws are spent: callers treat an
// unnamed or held result as nothing found.
int pick_unowned_item(ui::Game& g);

}  // namespace battle
