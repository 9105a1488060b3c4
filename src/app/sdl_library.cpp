/*
 * Loads SDL once, keeping even a failed result, and owns the mutex.
 */
#include "app/sdl_library.h"

namespace app {

void* sdl_library() {
  static void* const lib = dlopen("libSDL2-2.0.so.0", RTLD_NOW | RTLD_LOCAL);
  return lib;
}

std::mutex& sdl_subsystems() {
  static std::mutex m;
  return m;
}

}  // namespace app
