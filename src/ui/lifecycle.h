#pragma once
#include "ui/game.h"

namespace ui {

// Window creation: the start sequence. The random generator is seeded by the caller.
void FormCreate(Game& g);
// Reads the save and the six tables; false (after the error box) when the start must stop.
bool load_game(Game& g);
// Panels into place, pictures loaded, figure strip cut, markers parked.
void start_placement(Game& g);

void new_game(Game& g);       // 初期化して最初からプレイ
void continue_game(Game& g);  // コンティニュー

// Window close: writes the save. False when it could not be written: the window stays open and
// the next close tries again.
bool FormClose(Game& g);

void Timer5Timer(Game& g);  // play time, in 5-minute ticks

// Loads a bitmap of the cg folder into a picture; false when it is missing or broken.
bool load_picture(Game& g, Component& picture, const std::string& file);
// The canvas of a picture ready to be drawn on: a picture never loaded gets a blank bitmap of
// its own size first, as the original toolkit did.
platform::Canvas& drawing_canvas(Component& picture);

}  // namespace ui
