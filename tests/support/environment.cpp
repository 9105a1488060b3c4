// The test binary's surroundings: no screen, no sound card, a home of its own, and the font and
// windowing libraries' process-long caches not counted as leaks.
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <string>

#include "support/offscreen.h"

extern "C" const char* __lsan_default_suppressions() {
  return "leak:libfontconfig\nleak:libQt6Gui\nleak:libQt6Core\nleak:libQt6Widgets\nleak:libdbus\n";
}

namespace {
struct Environment {
  std::string home;
  Environment() {
    setenv("QT_QPA_PLATFORM", offscreen_platform().c_str(), 0);
    setenv("SDL_AUDIODRIVER", "dummy", 0);
    // A save or a setting that goes to the player's folders must never reach the real ones.
    std::string tmpl = (std::filesystem::temp_directory_path() / "luminacle3-home-XXXXXX").string();
    if (::mkdtemp(tmpl.data())) {
      home = tmpl;
      setenv("XDG_DATA_HOME", (home + "/data").c_str(), 1);
      setenv("XDG_CONFIG_HOME", (home + "/config").c_str(), 1);
    }
  }
  ~Environment() {
    std::error_code ec;
    if (!home.empty()) std::filesystem::remove_all(home, ec);
  }
} environment;
}  // namespace
