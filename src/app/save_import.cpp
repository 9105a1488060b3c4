#include "app/save_import.h"

#include <sys/stat.h>

#include <algorithm>
#include <cerrno>
#include <cstring>

#include "game/backups.h"
#include "game/save.h"
#include "platform/files.h"

namespace app {

namespace {

// What breaks a save at a line of it that is there.
std::string not_whole_line(int line) {
  if (line > game::save_lines) return "a save ends with line " + std::to_string(game::save_lines);
  return "this line is blank or not ended by CR LF, as no line of a save is";
}

ImportOutcome refuse(std::string why) {
  ImportOutcome o;
  o.message = std::move(why);
  return o;
}

}  // namespace

std::string why_unreadable(const std::string& path, const platform::FileError& error) {
  struct stat st {};
  if (error.kind == platform::FileError::Kind::not_regular && ::stat(path.c_str(), &st) == 0) {
    if (S_ISDIR(st.st_mode)) return "is a folder, not a file";
    return "is not a file but a device, a pipe or a socket";
  }
  if (error.kind == platform::FileError::Kind::too_large) return "is far too large to be one of the game's files";
  if (error.code == ENOENT) return "there is no such file";
  if (error.code == EACCES) return "may not be read (its permissions do not allow it)";
  return std::string("cannot be read: ") + std::strerror(error.code);
}

std::string backup_of(const std::string& save) { return game::backup_paths(save).front(); }

ImportOutcome import_save(const std::string& file, const std::string& data_dir, const platform::Env& env) {
  platform::FileError fe;
  auto bytes = platform::read_file(file, &fe);
  if (!bytes) {
    std::string why = file + ": " + why_unreadable(file, fe);
    // A folder holding the original game's files: the save is the my.dat in it.
    const std::string inside = file + (file.ends_with("/") ? "" : "/") + "my.dat";
    struct stat st {};
    if (why.ends_with("is a folder, not a file") && ::stat(inside.c_str(), &st) == 0 && S_ISREG(st.st_mode))
      why += " (the save in it is " + inside + ")";
    return refuse(why + "; nothing was changed");
  }
  game::tmy probe;
  // The reader takes a short file as a save with a blank tail; taking one in would replace a real
  // hero with a mostly empty one, and every save the game writes is whole.
  if (auto err = game::read_save(*bytes, probe)) {
    switch (err->why) {
      case game::ReadError::Why::cut_short:
        return refuse(file + ":" + std::to_string(err->line) + ": the file ends here, but a save holds " +
                      std::to_string(game::save_lines) + " lines; nothing was changed");
      case game::ReadError::Why::not_whole:
        return refuse(file + ":" + std::to_string(err->line) + ": " + not_whole_line(err->line) +
                      "; nothing was changed");
      default:
        return refuse(file + ":" + std::to_string(err->line) +
                      ": the number on this line does not read; nothing was changed");
    }
  }

  const platform::SaveLocation where = platform::save_location(data_dir, env);
  ImportOutcome o;
  o.saved_to = where.file;
  if (platform::same_file(file, where.file)) {
    o.ok = true;
    o.message = file + " is the save already; nothing was changed";
    return o;
  }
  // The save in use becomes the backup (the read-only save of an installed game, on a first
  // import, is copied too: it is what the game would otherwise have started from).
  const std::string current = where.read_from();
  platform::FileError ce;
  if (auto old = platform::read_file(current, &ce)) {
    if (auto err = game::keep_backup(where.file, *old))
      return refuse(backup_of(where.file) + ": the backup cannot be written (" + std::strerror(err->code) +
                    "); nothing was changed");
  } else if (ce.code != ENOENT) {
    return refuse(current + ": the current save cannot be read to keep it as the backup (" +
                  std::strerror(ce.code) + "); nothing was changed");
  }
  if (auto err = platform::write_file_atomic(where.file, *bytes))
    return refuse(where.file + ": cannot be written (" + std::strerror(err->code) + ")" +
                  (err->what == "sync folder" ? "; it may not be on disk" : "; the save is as it was"));
  o.ok = true;
  o.message = "took in " + file + " as " + where.file;
  return o;
}

}  // namespace app
