#pragma once
#include <cstdint>

#include "ui/game.h"

// The hero's room: the figures bought, the plant that grows with the time played, the
// collection rate, the level trophy and the star title. The room only shows; it changes nothing
// of the hero's.
namespace town {

// The plant picture's name (no folder, no extension) for a play time in 5-minute ticks.
const char* plant_picture(std::int32_t play_ticks);
// The trophy on the podium for a level, and the title for a star count; "なし" outside every row.
const char* level_trophy(std::int32_t lv);
const char* star_title(std::int32_t stars);

// The room's status text: the items ever owned against the catalogue, the trophy and the title.
std::string room_status(const ui::Game& g);

void Button23Click(ui::Game& g);  // おうち on the map: opens and fills the room
void Button24Click(ui::Game& g);  // 出る: back to the map

}  // namespace town
