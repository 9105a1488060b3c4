#pragma once
#include <functional>
#include <string>

namespace platform {

// Reads an environment variable (nullptr when unset); tests pass their own.
using Env = std::function<const char*(const char*)>;
Env process_env();

// A folder the program may write into: it exists, its mode allows writing (a folder made
// read-only stays so even for root), the process may write there and its file system is not
// mounted read-only.
bool writable_dir(const std::string& dir);

// $XDG_DATA_HOME/luminacle3 or $XDG_CONFIG_HOME/luminacle3 (relative values are ignored, as the
// base directory rules ask), with ~/.local/share and ~/.config as their defaults. Empty when
// neither the variable nor HOME gives an absolute folder.
std::string user_data_dir(const Env& env);
std::string user_config_dir(const Env& env);

// Where the hero's save lives. In a data folder whose dat/ is writable (the build tree, or an
// unpacked copy of the game) it stays beside the tables, as it always has. A read-only one, or
// an installed game's (its folder holds the note `installed`), is never written: the save lives in the player's data folder instead, and
// until one is written there, a save the read-only dat/ holds is where the game starts from.
struct SaveLocation {
  std::string file;         // where the save is read and written
  std::string first_start;  // read instead while `file` does not exist yet; empty when none
  // The file to read at the start.
  std::string read_from() const;
};
// Makes the player's data folder when the save is to live there.
SaveLocation save_location(const std::string& data_dir, const Env& env = process_env());

// The folder holding dat/ and cg/: the program's own folder when both lie beside it (the build
// tree, an unpacked copy), else the installed data folder, `share_from_bin` relative to it.
std::string data_dir(const std::string& exe_dir, const std::string& share_from_bin);

// Makes a folder and its parents (mode 0700 for the ones made), one after the other, however
// deep. 0 when the folder is there, else the system's reason (errno): a path it refuses, such as
// one beyond its length limit (ENAMETOOLONG), or a file in the way (ENOTDIR).
int make_dirs(const std::string& dir);

}  // namespace platform
