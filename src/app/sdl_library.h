#pragma once
// SDL, loaded at run time by the threads that use it (the sound's and the gamepad's): linked to
// the program, SDL and the libraries it pulls in (some thirty) would be loaded and relocated
// before main(), on the way to the window.
#include <dlfcn.h>

#include <mutex>

namespace app {

// The library, loaded on the first call and kept for the rest of the run (it may keep threads of
// its own); nullptr when it is not installed.
void* sdl_library();

// Held while a subsystem of SDL is started or stopped: the sound and the gamepad start theirs on
// threads of their own, and SDL counts its subsystems without a lock.
std::mutex& sdl_subsystems();

}  // namespace app

// A table of the SDL functions named by FUNCTIONS (an X-macro list), `Api`, and `sdl()`, which
// looks them up once; `complete` tells whether every one was found.
#define LUMINACLE3_SDL_POINTER(name) decltype(&SDL_##name) name = nullptr;
#define LUMINACLE3_SDL_LOOKUP(name)                                           \
  a.name = reinterpret_cast<decltype(&SDL_##name)>(dlsym(lib, "SDL_" #name)); \
  all = all && a.name != nullptr;
#define LUMINACLE3_SDL_API(Api, FUNCTIONS)     \
  struct Api {                                 \
    FUNCTIONS(LUMINACLE3_SDL_POINTER)          \
    bool complete = false;                     \
  };                                           \
  const Api& sdl() {                           \
    static const Api api = [] {                \
      Api a;                                   \
      void* lib = ::app::sdl_library();        \
      if (!lib) return a;                      \
      bool all = true;                         \
      FUNCTIONS(LUMINACLE3_SDL_LOOKUP)         \
      a.complete = all;                        \
      return a;                                \
    }();                                       \
    return api;                                \
  }
