#pragma once
#include "ui/game.h"

namespace battle {

// Shakes the whole window: five times 4 px left and down, then back. No pause; the window ends
// where it started.
void shake_window(ui::Game& g);

}  // namespace battle
