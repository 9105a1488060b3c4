#include "platform/paths.h"

#include <sys/stat.h>
#include <sys/statvfs.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>

namespace platform {

namespace {
// stat, tried again when a signal interrupts it, so an interrupted look never reads as "absent".
int stat_again(const char* path, struct stat* st) {
  int r;
  do {
    r = ::stat(path, st);
  } while (r != 0 && errno == EINTR);
  return r;
}
}  // namespace

namespace {

bool exists(const std::string& path) {
  struct stat st {};
  return stat_again(path.c_str(), &st) == 0;
}

std::string base_dir(const Env& env, const char* var, const char* under_home) {
  if (const char* v = env(var); v && v[0] == '/') return v;
  if (const char* home = env("HOME"); home && home[0] == '/') return std::string(home) + "/" + under_home;
  return {};
}

}  // namespace

Env process_env() {
  return [](const char* name) -> const char* { return std::getenv(name); };
}

bool writable_dir(const std::string& dir) {
  // Only a plain answer moves the save away: a folder that is not there, or one that says no.
  // A look that fails for another reason (an I/O error) leaves the save where it belongs, where
  // a save that really cannot be written fails loudly instead of landing elsewhere unseen.
  struct stat st {};
  if (stat_again(dir.c_str(), &st) != 0) return errno != ENOENT && errno != ENOTDIR;
  if (!S_ISDIR(st.st_mode)) return false;
  if ((st.st_mode & 0222) == 0) return false;
  int r;
  do {
    r = ::access(dir.c_str(), W_OK);
  } while (r != 0 && errno == EINTR);
  if (r != 0 && (errno == EACCES || errno == EROFS || errno == EPERM)) return false;
  struct statvfs fs {};
  do {
    r = ::statvfs(dir.c_str(), &fs);
  } while (r != 0 && errno == EINTR);
  if (r == 0 && (fs.f_flag & ST_RDONLY)) return false;
  return true;
}

std::string user_data_dir(const Env& env) {
  std::string base = base_dir(env, "XDG_DATA_HOME", ".local/share");
  return base.empty() ? base : base + "/luminacle3";
}

std::string user_config_dir(const Env& env) {
  std::string base = base_dir(env, "XDG_CONFIG_HOME", ".config");
  return base.empty() ? base : base + "/luminacle3";
}

std::string data_dir(const std::string& exe_dir, const std::string& share_from_bin) {
  struct stat st {};
  auto is_dir = [&](const std::string& d) { return stat_again(d.c_str(), &st) == 0 && S_ISDIR(st.st_mode); };
  if (is_dir(exe_dir + "/dat") && is_dir(exe_dir + "/cg")) return exe_dir;
  if (share_from_bin.empty()) return exe_dir;
  if (share_from_bin[0] == '/') return share_from_bin;
  // Spelt without "..", so messages name the folder the way the player knows it.
  std::string dir = exe_dir, rest = share_from_bin;
  while (rest.rfind("../", 0) == 0 && dir.find('/') != std::string::npos) {
    dir.erase(dir.find_last_of('/'));
    rest.erase(0, 3);
  }
  return (dir.empty() ? "" : dir) + "/" + rest;
}

int make_dirs(const std::string& dir) {
  if (dir.empty()) return ENOENT;
  struct stat st {};
  if (stat_again(dir.c_str(), &st) == 0) return S_ISDIR(st.st_mode) ? 0 : ENOTDIR;
  if (errno != ENOENT) return errno;  // too long a name, a loop of links, no right to look
  // Each parent in turn, from the top: a loop, as a path may hold any number of parts.
  for (std::size_t slash = dir.find('/', 1);; slash = dir.find('/', slash + 1)) {
    const std::string part = slash == std::string::npos ? dir : dir.substr(0, slash);
    if (slash == std::string::npos || (part.size() > 0 && part.back() != '/')) {
      int r;
      do {
        r = ::mkdir(part.c_str(), 0700);
      } while (r != 0 && errno == EINTR);
      if (r != 0 && errno != EEXIST) return errno;
      if (r != 0 && (stat_again(part.c_str(), &st) != 0 || !S_ISDIR(st.st_mode))) return ENOTDIR;
    }
    if (slash == std::string::npos) return 0;
  }
}

std::string SaveLocation::read_from() const {
  if (first_start.empty() || exists(file)) return file;
  return exists(first_start) ? first_start : file;
}

SaveLocation save_location(const std::string& data_dir, const Env& env) {
  const std::string own = data_dir + "/dat";
  SaveLocation where;
  const std::string user = user_data_dir(env);
  // A dat/ that is no folder at all is a broken data folder, not a read-only one: the save
  // stays where it belongs and its write fails there, loudly.
  struct stat st {};
  const bool own_is_dir = stat_again(own.c_str(), &st) == 0 && S_ISDIR(st.st_mode);
  // An installed copy's data folder (the install leaves the note `installed` in it) is the
  // package's, never the game's to write, whoever plays: root too.
  const bool installed = exists(data_dir + "/installed");
  if (!own_is_dir || (!installed && writable_dir(own)) || user.empty()) {
    where.file = own + "/my.dat";
    return where;
  }
  make_dirs(user);
  where.file = user + "/my.dat";
  where.first_start = own + "/my.dat";
  return where;
}

}  // namespace platform
