#pragma once
#include <optional>
#include <string>
#include <vector>

#include "game/state.h"
#include "platform/files.h"

namespace game {

// The backups kept beside a save, newest first: my.dat.bak, my.dat.bak2, my.dat.bak3.
inline constexpr int backup_generations = 3;
std::vector<std::string> backup_paths(const std::string& save);

// Before a save is replaced: `current` (the save on disk now) becomes the newest backup and the
// older ones move down a generation (up to the first that is not whole, which is written over), each the atomic way and with the mode of the save. Only
// whole saves move (whole, and every number reads): a whole backup is never pushed out by one
// that is not, and nothing moves
// when `current` is not whole or the newest backup holds it already. Returns why the newest
// backup could not be written (an older one that cannot be written stays as it was).
std::optional<platform::FileError> keep_backup(const std::string& save, const std::string& current);

// The newest backup that is a whole save, read; none when no backup reads whole.
struct Backup {
  std::string path;
  tmy my;
};
std::optional<Backup> newest_whole_backup(const std::string& save);

}  // namespace game
