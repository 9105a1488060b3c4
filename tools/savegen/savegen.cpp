// Writes the save file the game is delivered with: a new hero. Never replaces a save that is
// already there, so rebuilding does not wipe a game played from the build folder.
#include <sys/stat.h>

#include <cstdio>
#include <cstring>
#include <string>

#include "game/save.h"
#include "platform/files.h"

int main(int argc, char** argv) {
  if (argc != 2) {
    std::fprintf(stderr, "usage: savegen PATH\n");
    return 2;
  }
  const std::string path = argv[1];
  struct stat st {};
  if (::stat(path.c_str(), &st) == 0) return 0;
  game::tmy my;
  // The draws of a new game: 15 years of extra lifespan, no pocket money yet.
  int draws[] = {15, 0};
  int i = 0;
  game::new_game_values(my, [&](int) { return draws[i++]; });
  if (auto err = platform::write_file_atomic(path, game::serialize_save(my))) {
    std::fprintf(stderr, "savegen: %s: %s\n", path.c_str(), std::strerror(err->code));
    return 1;
  }
  return 0;
}
