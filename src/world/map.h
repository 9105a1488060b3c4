#pragma once
#include <cstdint>

#include "ui/game.h"

namespace world {

// One row of the area table: what an area is made of when the hero enters it.
struct AreaRow {
  int no;
  const char* area_name;
  int area_length;
  int area_tier;
  const char* boss_name;
  const char* boss_spirit_name;
  const char* boss_line;
  int boss_lv, boss_hp, boss_mp, boss_attr, boss_job, boss_spirits;
};

// The row of area n (2..12), or nullptr for any other number.
const AreaRow* area_row(int n);

// Enters area n: the black zoom over the picture, the area record filled from its row, the
// announcement, the dungeon panel. An unknown n only moves the hero to km 1 of it.
void enter_area(ui::Game& g, std::uint8_t n);

// The black square growing from the centre of the picture (26 frames of 1 ms).
void zoom_in(ui::Game& g);

// The area buttons of the map panel.
void map2Click(ui::Game& g);
void map3Click(ui::Game& g);
void map4Click(ui::Game& g);
void map5Click(ui::Game& g);
void map6Click(ui::Game& g);
void map7Click(ui::Game& g);
void map8Click(ui::Game& g);
void map9Click(ui::Game& g);
void map10Click(ui::Game& g);
void map11Click(ui::Game& g);
void map12Click(ui::Game& g);

}  // namespace world
