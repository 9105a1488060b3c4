#include "platform/files.h"

#include <dirent.h>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdint>
#include <cstring>

namespace platform {

namespace {

// A signal may interrupt any of these calls; none of them is a failure of its own.
template <typename F>
auto retry(F&& call) {
  for (;;) {
    auto r = call();
    if (r >= 0 || errno != EINTR) return r;
  }
}

std::string folder_of(const std::string& path) {
  auto slash = path.rfind('/');
  if (slash == std::string::npos) return ".";
  if (slash == 0) return "/";
  return path.substr(0, slash);
}

std::string name_of(const std::string& path) {
  auto slash = path.rfind('/');
  return slash == std::string::npos ? path : path.substr(slash + 1);
}

FileError not_regular(const char* what) { return {EINVAL, what, FileError::Kind::not_regular}; }
FileError too_large(const char* what) { return {EFBIG, what, FileError::Kind::too_large}; }

bool write_all(int fd, const std::string& bytes) {
  const char* p = bytes.data();
  size_t left = bytes.size();
  while (left > 0) {
    ssize_t n = ::write(fd, p, left);
    if (n < 0) {
      if (errno == EINTR) continue;
      return false;
    }
    p += n;
    left -= static_cast<size_t>(n);
  }
  return true;
}

// On Linux a close interrupted by a signal has released the descriptor all the same, and
// everything we close after writing was flushed by fsync before it.
int close_once(int fd) {
  int r = ::close(fd);
  return r != 0 && errno == EINTR ? 0 : r;
}

// mkstemp's six placeholder characters.
bool is_temp_suffix(const std::string& s) {
  if (s.size() != 6) return false;
  for (char c : s)
    if (!((c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9'))) return false;
  return true;
}

}  // namespace

namespace {

// Reads an open descriptor to its end, holding it to `limit`.
std::optional<std::string> read_to_end(int fd, std::size_t reserve, std::size_t limit, FileError* error) {
  auto fail = [&](FileError e) -> std::optional<std::string> {
    ::close(fd);
    if (error) *error = std::move(e);
    return std::nullopt;
  };
  std::string out;
  out.reserve(reserve);
  char buf[65536];
  for (;;) {
    ssize_t n = ::read(fd, buf, sizeof buf);
    if (n < 0) {
      if (errno == EINTR) continue;
      return fail({errno, "read"});
    }
    if (n == 0) break;
    // A file that grows while we read it is held to the same bound.
    if (out.size() + static_cast<size_t>(n) > limit) return fail(too_large("read"));
    out.append(buf, static_cast<size_t>(n));
  }
  ::close(fd);
  return out;
}

}  // namespace

std::optional<std::string> read_file(const std::string& path, FileError* error, std::size_t limit) {
  auto fail = [&](FileError e) -> std::optional<std::string> {
    if (error) *error = std::move(e);
    return std::nullopt;
  };
  // Refused before opening: opening some devices already does something.
  struct stat st {};
  if (retry([&] { return ::stat(path.c_str(), &st); }) != 0) return fail({errno, "open"});
  if (!S_ISREG(st.st_mode)) return fail(not_regular("open"));
  // Non-blocking, in case a FIFO took the file's place since: opening it must not wait for a writer.
  int fd = retry([&] { return ::open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NOCTTY | O_NONBLOCK); });
  if (fd < 0) return fail({errno, "open"});
  auto fail_open = [&](FileError e) {
    ::close(fd);
    return fail(std::move(e));
  };
  if (retry([&] { return ::fstat(fd, &st); }) != 0) return fail_open({errno, "read"});
  if (!S_ISREG(st.st_mode)) return fail_open(not_regular("open"));
  if (static_cast<std::uint64_t>(st.st_size) > limit) return fail_open(too_large("read"));
  return read_to_end(fd, static_cast<size_t>(st.st_size), limit, error);
}

std::optional<std::string> read_file_or_pipe(const std::string& path, FileError* error, std::size_t limit) {
  struct stat st {};
  if (retry([&] { return ::stat(path.c_str(), &st); }) != 0) {
    if (error) *error = {errno, "open"};
    return std::nullopt;
  }
  if (!S_ISFIFO(st.st_mode)) return read_file(path, error, limit);
  // A FIFO waits for its writer here, as any reader of one does; a signal still ends the wait.
  int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NOCTTY);
  if (fd < 0 || ::fstat(fd, &st) != 0 || !S_ISFIFO(st.st_mode)) {
    FileError e = fd < 0 ? FileError{errno, "open"} : not_regular("open");
    if (fd >= 0) ::close(fd);
    if (error) *error = e;
    return std::nullopt;
  }
  return read_to_end(fd, 0, limit, error);
}

std::string link_target(const std::string& path) {
  std::string p = path;
  // As many hops as the system itself follows before it gives up.
  for (int hops = 0; hops < 40; ++hops) {
    struct stat st {};
    if (retry([&] { return ::lstat(p.c_str(), &st); }) != 0 || !S_ISLNK(st.st_mode)) return p;
    std::string to(static_cast<size_t>(st.st_size > 0 ? st.st_size : 255) + 1, '\0');
    ssize_t n = retry([&] { return ::readlink(p.c_str(), to.data(), to.size()); });
    if (n < 0) return p;
    to.resize(static_cast<size_t>(n));
    p = !to.empty() && to[0] == '/' ? to : folder_of(p) + "/" + to;
  }
  return p;
}

std::optional<FileError> write_file_atomic(const std::string& path, const std::string& bytes, int mode_of_new) {
  const std::string target = link_target(path);
  // Keep the permission bits of the file we replace (or those asked for); a new file gets those
  // of any new file.
  mode_t mask = ::umask(0);
  ::umask(mask);
  mode_t mode = mode_of_new >= 0 ? static_cast<mode_t>(mode_of_new) : 0666 & ~mask;
  struct stat st {};
  if (retry([&] { return ::lstat(target.c_str(), &st); }) == 0) {
    if (!S_ISREG(st.st_mode)) return not_regular("create");
    // A save the player made read-only is not ours to replace: its mode says so even to root,
    // whom access() lets write anything.
    if ((st.st_mode & 0222) == 0) return FileError{EACCES, "create"};
    if (retry([&] { return ::faccessat(AT_FDCWD, target.c_str(), W_OK, AT_EACCESS); }) != 0)
      return FileError{errno, "create"};
    if (mode_of_new < 0) mode = st.st_mode & 07777;
  }
  std::string tmp;
  int fd = retry([&] {
    tmp = target + ".tmp-XXXXXX";  // a failed try may have filled in the placeholder
    return ::mkstemp(tmp.data());
  });
  if (fd < 0) return FileError{errno, "create"};
  auto fail = [&](const char* what) {
    FileError e{errno, what};
    if (fd >= 0) ::close(fd);
    ::unlink(tmp.c_str());
    return e;
  };
  // Some file systems (FAT, a few network shares) refuse modes; the save matters more.
  retry([&] { return ::fchmod(fd, mode); });
  if (!write_all(fd, bytes)) return fail("write");
  if (retry([&] { return ::fsync(fd); }) != 0) return fail("fsync");
  int closed = close_once(fd);
  fd = -1;
  if (closed != 0) return fail("close");
  if (retry([&] { return ::rename(tmp.c_str(), target.c_str()); }) != 0) return fail("rename");
  // Until the folder is on disk, a power loss may bring back the old file, or none: a folder that
  // cannot be synced is a save that may not have happened.
  int dir = retry([&] { return ::open(folder_of(target).c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC); });
  if (dir < 0) return FileError{errno, "sync folder"};
  const bool synced = retry([&] { return ::fsync(dir); }) == 0;
  FileError e{errno, "sync folder"};
  ::close(dir);
  if (!synced) return e;
  return std::nullopt;
}

int sweep_temporaries(const std::string& path) {
  const std::string target = link_target(path);
  const std::string folder = folder_of(target);
  const std::string prefix = name_of(target) + ".tmp-";
  DIR* d = ::opendir(folder.c_str());
  if (!d) return 0;
  int removed = 0;
  while (dirent* e = ::readdir(d)) {
    std::string name = e->d_name;
    if (name.size() <= prefix.size() || name.compare(0, prefix.size(), prefix) != 0) continue;
    if (!is_temp_suffix(name.substr(prefix.size()))) continue;
    const std::string full = folder + "/" + name;
    struct stat st {};
    if (::lstat(full.c_str(), &st) != 0 || !S_ISREG(st.st_mode)) continue;
    if (::unlink(full.c_str()) == 0) ++removed;
  }
  ::closedir(d);
  return removed;
}

bool same_file(const std::string& a, const std::string& b) {
  struct stat sa {}, sb{};
  return ::stat(a.c_str(), &sa) == 0 && ::stat(b.c_str(), &sb) == 0 && sa.st_dev == sb.st_dev &&
         sa.st_ino == sb.st_ino;
}

std::optional<std::time_t> modified_time(const std::string& path) {
  struct stat st {};
  if (::stat(path.c_str(), &st) != 0) return std::nullopt;
  return st.st_mtime;
}

FolderLock::~FolderLock() { release(); }

FolderLock::Result FolderLock::acquire(const std::string& folder) {
  release();
  failure_ = {};
  const std::string path = folder + "/.lock";
  auto fail = [&](FileError e) {
    failure_ = std::move(e);
    return Result::unavailable;
  };
  // Not followed: a link in the lock's place could lead anywhere (a device, another folder).
  int fd = retry([&] {
    return ::open(path.c_str(), O_RDWR | O_CREAT | O_CLOEXEC | O_NOFOLLOW | O_NONBLOCK | O_NOCTTY, 0644);
  });
  if (fd < 0) return fail({errno, "open"});
  struct stat st {};
  if (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) {
    ::close(fd);
    return fail(not_regular("open"));
  }
  if (retry([&] { return ::flock(fd, LOCK_EX | LOCK_NB); }) != 0) {
    const int why = errno;
    ::close(fd);
    if (why == EWOULDBLOCK) return Result::held_elsewhere;
    return fail({why, "lock"});
  }
  fd_ = fd;
  return Result::locked;
}

FolderLock::Result FolderLock::acquire_for(const std::string& save) {
  // The folder of the file finally written, so two folders whose saves link to one file share
  // one lock.
  return acquire(folder_of(link_target(save)));
}

void FolderLock::release() {
  if (fd_ >= 0) ::close(fd_);
  fd_ = -1;
}

}  // namespace platform
