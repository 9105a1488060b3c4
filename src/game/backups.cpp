#include "game/backups.h"

#include <sys/stat.h>

#include "game/save.h"

namespace game {

namespace {

// A save the game could play on: whole, and every number reads.
bool playable(const std::string& bytes) {
  tmy probe;
  return !read_save(bytes, probe);
}

// The bytes of a file when they are such a save.
std::optional<std::string> whole_save_at(const std::string& path) {
  auto bytes = platform::read_file(path);
  if (!bytes || !playable(*bytes)) return std::nullopt;
  return bytes;
}

}  // namespace

std::vector<std::string> backup_paths(const std::string& save) {
  std::vector<std::string> out{save + ".bak"};
  for (int n = 2; n <= backup_generations; ++n) out.push_back(save + ".bak" + std::to_string(n));
  return out;
}

std::optional<platform::FileError> keep_backup(const std::string& save, const std::string& current) {
  if (!playable(current)) return std::nullopt;
  const std::vector<std::string> paths = backup_paths(save);
  if (platform::read_file(paths[0]) == current) return std::nullopt;
  // A backup holds the same hero as the save: nobody else may read it either. It stays ours to
  // move down, though the player made the save read-only.
  struct stat st {};
  const int mode =
      ::stat(platform::link_target(save).c_str(), &st) == 0 ? static_cast<int>((st.st_mode & 07777) | 0200) : -1;
  // Each whole backup moves down into the next place, as far as the first place that holds no
  // whole save (written over) or the last one (whose save is dropped); nothing below moves.
  std::vector<std::string> moving;
  for (std::size_t i = 0; i + 1 < paths.size(); ++i) {
    auto whole = whole_save_at(paths[i]);
    if (!whole) break;
    moving.push_back(std::move(*whole));
  }
  for (std::size_t i = moving.size(); i > 0; --i) platform::write_file_atomic(paths[i], moving[i - 1], mode);
  return platform::write_file_atomic(paths[0], current, mode);
}

std::optional<Backup> newest_whole_backup(const std::string& save) {
  for (const std::string& path : backup_paths(save)) {
    auto bytes = platform::read_file(path);
    if (!bytes) continue;
    Backup b{path, {}};
    if (!read_save(*bytes, b.my)) return b;
  }
  return std::nullopt;
}

}  // namespace game
