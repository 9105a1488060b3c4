#pragma once
#include <optional>
#include <string>
#include <vector>

#include "ui/game.h"

namespace ui {

// Window creation: the start sequence. The random generator is seeded by the caller.
void FormCreate(Game& g);
// Takes the save's lock, sweeps what a killed save left, reads the save (or, when it cannot be
// read or is not whole, offers its newest whole backup) and the six tables; false (after the
// error box) when the start must stop. `g.already_running`: another game holds the save;
// `g.end_at_start`: the program ends there (that, or no lock and the player would not play
// without saving).
bool load_game(Game& g);
// Panels into place, pictures loaded, figure strip cut, markers parked.
void start_placement(Game& g);
// The pictures of the cg folder that the start loads, in its order (for reading them ahead).
const std::vector<std::string>& start_picture_files();

void new_game(Game& g);       // 初期化して最初からプレイ
void continue_game(Game& g);  // コンティニュー

// Writes the save, the previous ones kept as its backups (game/backups.h). Nothing when written
// (or when this run must not write it); otherwise why it could not be, for the box.
std::optional<std::string> save_game(Game& g);

// Window close: writes the save. When it cannot be written, asks whether to end without
// saving; false (No) keeps the window open and the next close tries again. A close nobody can
// answer (`g.unattended_close`) reports the reason on standard error and ends.
bool FormClose(Game& g);

void Timer5Timer(Game& g);  // play time, in 5-minute ticks

// Loads a bitmap of the cg folder into a picture; false when it is missing or broken.
bool load_picture(Game& g, Component& picture, const std::string& file);
// The canvas of a picture ready to be drawn on: a picture never loaded gets a blank bitmap of
// its own size first, as the original toolkit did.
platform::Canvas& drawing_canvas(Component& picture);

}  // namespace ui
