#pragma once
#include "ui/game.h"

namespace ui {

// Plays a cue of the dat folder, queued after what is playing; silent when it cannot.
inline void play_sound(Game& g, const char* name) { g.host.play(name); }

}  // namespace ui
