#pragma once
#include "ui/game.h"

namespace ui {

// Brings the screen in line with the game and the game in line with its rules: unlocks, labels,
// clamps, gauges, skill information, skill level-ups and one-time rewards. Every 10 ms and
// after any rule that changes numbers. May show messages (and so pause).
void refresh_status(Game& g);
// The 10 ms tick: refresh_status, unless its last run changed nothing and nothing it reads (of
// the record, the area and the enemies, and the selected skill) nor anything on screen but the
// blinking mark changed since.
void status_tick(Game& g);
// Said at the end of a timer's handler that changes nothing the tick reads but components (the
// mark's blink, the pet panel's text): when no other handler started since the tick's last run,
// the next tick need not compare the record either.
void status_unaffected(Game& g);

}  // namespace ui
