#pragma once
#include "game/tables.h"
#include "ui/game.h"

namespace town {

// What an item's kind (line 3 of its record) makes of it.
inline constexpr int figure_kind = 8;  // a battle figure: shown, never used up
inline constexpr int card_kind = 111;  // its value picks one of the card shop's 32 rewards
inline constexpr int card_fee = 10;    // 円, whatever the card
inline constexpr int pet_item = 300;   // owned while the hero has a pet
constexpr bool is_sword(int kind) { return kind >= 100 && kind <= 110; }
// The sword shop's fee for freeing a sword's spirit.
inline int sword_fee(const game::titem& sword) { return sword.value * 100; }

// The use button of the inventory: checks the choice against the shop that is open, then uses
// the item.
void item_useClick(ui::Game& g);

// Uses item n: the fee and the question for swords and cards, the effect of its kind, using it
// up, the closing line and a fresh list.
void use_item(ui::Game& g, int n);

}  // namespace town
