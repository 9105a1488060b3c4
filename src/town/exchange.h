#pragma once
#include "ui/game.h"

// The sword shop and the card shop: no goods of their own. Each opens the inventory beside its
// panel with the use button relabelled; while its panel is shown, using a sword releases it and
// using a card exchanges it (item use looks at which panel is open).
namespace town {

void ken_bClick(ui::Game& g);     // ｓｗｏｒｄショップ on the shop list
void card_bClick(ui::Game& g);    // ｃａｒｄショップ on the shop list
void Button18Click(ui::Game& g);  // 出る of the sword shop
void Button30Click(ui::Game& g);  // 出る of the card shop

}  // namespace town
