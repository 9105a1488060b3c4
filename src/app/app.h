#pragma once

namespace app {

// The whole program: the Qt application, the window, the game and its host.
int run(int argc, char** argv);

}  // namespace app
