#pragma once
#include "ui/game.h"

namespace ui {

void Button14Click(Game& g);  // ショップ on the map
void Button15Click(Game& g);  // 出る of the shop list
void BitBtn3Click(Game& g);   // ＡVＯＵＴ: the help page
void BitBtn2Click(Game& g);   // とじる

// Connects every component's events to its handler.
void wire_handlers(Game& g);

}  // namespace ui
