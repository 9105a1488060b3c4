#pragma once
#include <string>

#include "platform/files.h"
#include "platform/paths.h"

namespace app {

struct ImportOutcome {
  bool ok = false;
  std::string message;   // for the player, UTF-8: what was done, or why the file was refused
  std::string saved_to;  // the save that now holds the file (when ok)
};

// Takes in a save from elsewhere (the original game's my.dat): reads the whole file with the
// game's own reader first and refuses one that does not read, keeps the current save as the
// backup, then puts the file's bytes in as the save in one atomic step. `file` is only read.
ImportOutcome import_save(const std::string& file, const std::string& data_dir,
                          const platform::Env& env = platform::process_env());

// Why `path` could not be read, in a player's words ("is a folder, not a file", "there is no
// such file", or the system's reason), from the read's error.
std::string why_unreadable(const std::string& path, const platform::FileError& error);

// Where the previous save is kept when one is taken in.
std::string backup_of(const std::string& save);

}  // namespace app
