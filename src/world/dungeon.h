#pragma once
#include "platform/color.h"
#include "ui/game.h"

namespace world {

// Colours of the dungeon view.
inline constexpr platform::Color find_cue = platform::rgb(255, 255, 255);
inline constexpr platform::Color trap_cue = platform::rgb(255, 0, 0);
inline constexpr platform::Color box_cue = platform::rgb(255, 255, 0);
inline constexpr platform::Color walk_band_color = platform::rgb(128, 0, 0);

// Which trap springs: a red cue walked past, or a yellow trap box walked past (worse).
enum class Trap { ordinary = 0, box = 1 };

void Button27Click(ui::Game& g);  // すすむ
void Button16Click(ui::Game& g);  // さがる

// One km forward: the band, the lifespan, then the boss at the end or an event.
void walk_step(ui::Game& g);
// Springs a trap on the hero: one draw of the trap table (and one for a money loss).
void spring_trap(ui::Game& g, Trap column);
// Every step costs a year of the hero's life; at none left, hp and spirits pay instead.
void spend_life(ui::Game& g);

// Picture effects of the walk.
void walk_band(ui::Game& g);                     // 26 frames of 1 ms, top to bottom
void walk_band_back(ui::Game& g);                // bottom to top, unpaced
void cue_flash(ui::Game& g, platform::Color c);  // 22 frames of 1 ms, ends black
void open_map(ui::Game& g);                      // the map opening from the centre, 26 frames of 1 ms

}  // namespace world
