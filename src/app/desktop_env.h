#pragma once
#include <string>

#include "platform/paths.h"

namespace app {

// A scale factor list as Qt reads it from QT_SCALE_FACTOR or QT_SCREEN_SCALE_FACTORS ("1.5",
// "1.5;2", "HDMI-1=1.5;DP-2=1.25"), each factor rounded to a whole number (1 at least), so that
// every picture pixel is a square of whole screen pixels. What does not read as a number is left
// as it is.
std::string whole_scale_factors(const std::string& factors);

// True when there is no session bus to reach: none named and none at its usual place.
bool no_session_bus(const platform::Env& env);

// Makes the desktop run quiet and clean before Qt starts: the scale factors whole, no session
// bus started for the game when there is none (it would outlive the game), and Qt's notes about
// a missing desktop session kept out of the game's output.
void prepare_desktop();

}  // namespace app
