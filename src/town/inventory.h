#pragma once
#include "ui/game.h"

namespace town {

// The use button's own caption; the sword and card shops give it theirs while they are open.
inline constexpr const char* use_caption = "アイテム使用";

void BitBtn1Click(ui::Game& g);  // アイテム: opens the inventory over whatever is shown

// Lists the owned items in item-number order with no row selected, empties the description,
// and records every owned item in the collection.
void refill_item_list(ui::Game& g);

// A press on the list: the clicked row becomes sel_item and is described.
void item_listMouseDown(ui::Game& g);

void Button17Click(ui::Game& g);  // Cancel: closes the inventory, and a sword or card shop

// The name and fee lines of the sword and card shops back to "nothing chosen".
void clear_sword_labels(ui::Game& g);
void clear_card_labels(ui::Game& g);

}  // namespace town
