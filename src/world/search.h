#pragma once
#include <optional>

#include "ui/game.h"

namespace world {

// The item a search or an opened trap box offers: a named item of 0..252 that is not a card,
// redrawn while the hero owns it. Nothing when the redraws ran out on owned items, or when the
// item table holds no such item at all.
std::optional<int> candidate_item(ui::Game& g);

void sira_bClick(ui::Game& g);    // 調べる
void wana_bClick(ui::Game& g);    // ワナ解除
void d_wana_bClick(ui::Game& g);  // ﾄﾗｯﾌﾟ箱

}  // namespace world
