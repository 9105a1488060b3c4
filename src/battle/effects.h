#pragma once
#include <string>

#include "ui/game.h"

// Picture effects on the 200 x 200 battle picture. Slot s (1..4) owns one 100 x 100 quarter:
// 1 top-left, 2 top-right, 3 bottom-left, 4 bottom-right; slot 0 is the whole picture.
namespace battle {

struct Corner {
  int x, y;
};
Corner quarter(int slot);  // top-left corner of slot 1..4

// The hidden holder of slot s's portrait (bak..bak4).
ui::Component& holder(ui::Game& g, int slot);
// Stretches the slot's 64 x 64 portrait over its quarter.
void redraw_slot(ui::Game& g, int slot);
// Grows a 64 x 64 picture into the slot's quarter from its centre: 26 frames, no pause.
void zoom_into_slot(ui::Game& g, int slot, const ui::Component& picture);

// Four flashes of the slot in the colour of the selected skill's family.
void flash_unit(ui::Game& g, int slot);
void sweep_white_up(ui::Game& g);
void sweep_white_down(ui::Game& g);
void sweep_blue(ui::Game& g);  // over sel_target's quarter, or the whole picture for 0
void pulse_red(ui::Game& g);   // likewise
void pulse_green(ui::Game& g);
// The text rises from the bottom edge, halts half-way, and rises out at the top.
void rise_caption(ui::Game& g, const std::string& text);

// Effects of the acting enemy (acting_slot) and of the berserk hero.
void flash_actor(ui::Game& g);
void sweep_red_actor(ui::Game& g);
void sweep_red_up(ui::Game& g);

}  // namespace battle
