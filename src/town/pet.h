#pragma once
#include <cstdint>
#include <string>

#include "platform/canvas.h"
#include "ui/game.h"

// The hero's one pet, ヂャウ: made in the home room, shown in its own panel, helping in battle.
namespace town {

inline constexpr int pet_item = 300;       // item_count: 1 while the hero has a pet
inline constexpr int keepsake_item = 299;  // item_count: 1 once a pet has died (ヂャウの形見)

// Limits the panel's timer holds the pet to; values below them are left alone.
inline constexpr std::int32_t pet_max_wis = 10, pet_max_friendship = 30, pet_max_life = 20;

bool has_pet(const ui::Game& g);

// The pet's mood for a friendship; empty outside 0..30.
const char* pet_mood(std::int32_t friendship);
// The pet panel's text.
std::string pet_text(const ui::Game& g);

// Loads the picture for the pet's friendship into jau_cg: jau up to 14, jau2 from 15, jau3 from
// 30. A picture that fails to load stops the loading and the one shown stays.
void load_pet_picture(ui::Game& g);

// For the battle: the pet's picture as last shown in its panel (140 x 140), and its end once its
// life is spent, after the battle has told of it: the keepsake is the hero's, and the pet gone.
// Its values stay until a new pet is made.
const platform::Canvas& pet_picture(const ui::Game& g);
void pet_passes_away(ui::Game& g);

void bokujyo_bClick(ui::Game& g);  // ペット in the home room: makes a pet
void BitBtn5Click(ui::Game& g);    // ペット on the window, and 閉じる: opens or closes the panel
void Timer3Timer(ui::Game& g);     // every 50 ms: the panel's text, then the limits

}  // namespace town
