#pragma once
#include <cstdint>
#include <span>

#include "game/state.h"
#include "ui/game.h"

namespace town {

// One dream: its texts, shown one after the other, and the number it raises (none for a dream
// that is forgotten). Rolls first..last of the dream's draw lead to it.
struct Dream {
  int first_roll, last_roll;
  const char* text;
  const char* gain_text;           // nullptr: a single text
  std::int32_t game::tmy::*field;  // nullptr: nothing changes
  int amount;
};

// The dreams of the star room are the first six of the twelve a lullaby can bring (items of
// kind 24); the dearest room has dreams of its own.
extern const std::span<const Dream> star_room_dreams;
extern const std::span<const Dream> lullaby_dreams;
extern const std::span<const Dream> googoo_dreams;

// Draws one dream of the table (random(size)), raises its number and tells it. No status
// refresh: the periodic one shows the gain and applies the caps.
void dream(ui::Game& g, std::span<const Dream> dreams);

void Button19Click(ui::Game& g);  // やどや of the shop list
void Button20Click(ui::Game& g);  // 出る
void Button26Click(ui::Game& g);  // 小さな部屋, 10円
void Button29Click(ui::Game& g);  // 癒しの部屋, 50円
void Button28Click(ui::Game& g);  // スイート, 100円
void Button22Click(ui::Game& g);  // スタールーム, 500円
void yado_bClick(ui::Game& g);    // グーグーの夢, 1000円

}  // namespace town
