#pragma once
#include <string>

#include "ui/game.h"

namespace ui {

// Types `text` (code page 932) into the message line two bytes a step, 10 ms a step, then holds
// the game still for msg_wait ms. Blocks the calling handler.
void show_message(Game& g, const std::string& text);

// The same with a one-off pause, restoring the player's setting afterwards.
void show_message_wait(Game& g, const std::string& text, int wait_ms);

// Handlers of this file's components.
void e_sp_lChange(Game& g);
void Timer1Timer(Game& g);
void FormMouseMove(Game& g);

}  // namespace ui
