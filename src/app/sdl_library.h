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

// A table of SDL functions: LUMINACLE3_SDL_POINTER declares a member for each, and
// LUMINACLE3_SDL_LOOKUP, inside a function with `lib` (the library), `a` (the table) and `all`
// (every one found), fills it.
#define LUMINACLE3_SDL_POINTER(name) decltype(&SDL_##name) name = nullptr;
#define LUMINACLE3_SDL_LOOKUP(name)                                           \
  a.name = reinterpret_cast<decltype(&SDL_##name)>(dlsym(lib, "SDL_" #name)); \
  all = all && a.name != nullptr;
