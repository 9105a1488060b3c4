// The test binary's surroundings: no screen, no sound card, and the font and windowing
// libraries' process-long caches not counted as leaks.
#include <cstdlib>

extern "C" const char* __lsan_default_suppressions() {
  return "leak:libfontconfig\nleak:libQt6Gui\nleak:libQt6Core\nleak:libQt6Widgets\nleak:libdbus\n";
}

namespace {
struct Environment {
  Environment() {
    setenv("QT_QPA_PLATFORM", "offscreen", 0);
    setenv("SDL_AUDIODRIVER", "dummy", 0);
  }
} environment;
}  // namespace
