#pragma once
#include <cstddef>
#include <ctime>
#include <optional>
#include <string>

namespace platform {

struct FileError {
  int code = 0;      // errno; EINVAL for a path that is no regular file, EFBIG for one too large
  std::string what;  // the failing step, for the error box
  enum class Kind { system, not_regular, too_large } kind = Kind::system;
};

// Upper bounds of what we read, so a link to /dev/zero or a stray huge file cannot eat memory.
// The largest text file we ship is the item catalogue (about 27 KB); a save is about 6 KB, and
// only an outside editor could make its names longer. 1 MiB is far above any of them.
inline constexpr std::size_t max_text_file = std::size_t{1} << 20;
// The largest picture is a 24-bit bitmap of the whole window (707 x 368: under 800 KB).
inline constexpr std::size_t max_picture_file = std::size_t{16} << 20;

// The whole file, or the reason it could not be read. Never blocks on a FIFO or a device:
// anything that is not a regular file is refused, and so is a file of more than `limit` bytes.
std::optional<std::string> read_file(const std::string& path, FileError* error = nullptr,
                                     std::size_t limit = max_text_file);

// Like read_file, but a pipe or FIFO is read too, to its end (an input script may come from
// another program); a device, a folder or a socket is still refused.
std::optional<std::string> read_file_or_pipe(const std::string& path, FileError* error = nullptr,
                                             std::size_t limit = max_text_file);

// Replaces `path` with `bytes` so that at every moment the file is either the old one or the new
// one, whole: write a temporary file in the same folder, flush it to disk, rename it over the
// old one, flush the folder. On failure the old file is untouched and no temporary file stays,
// except when only the folder's flush failed ("sync folder"): the new file is in place then, but
// a power loss may still take it. A symbolic link is written through: the temporary file lies
// beside the link's final target, which is replaced, and the link stays. An existing file keeps
// its permission bits (`mode`, when given, is used instead, also for a new file). A path that
// exists but is no regular file (a FIFO, a device, a folder), or one whose mode allows nobody to
// write it, is refused.
std::optional<FileError> write_file_atomic(const std::string& path, const std::string& bytes, int mode = -1);

// The file a path finally names, following symbolic links (relative targets from the link's own
// folder); the path itself when it is no link. Does not need the target to exist.
std::string link_target(const std::string& path);

// Removes the temporary files a killed write_file_atomic of `path` may have left (its exact
// "<name>.tmp-XXXXXX" names beside the link target, regular files only). Only call it while no
// other writer of `path` can run. Returns how many were removed.
int sweep_temporaries(const std::string& path);

// Whether two paths name one existing file (links followed).
bool same_file(const std::string& a, const std::string& b);

// The last modification time of a file, if it can be read.
std::optional<std::time_t> modified_time(const std::string& path);

// One running game per save: an exclusive lock on a file in the save's folder, released by the
// system when the process ends however it ends, so a crash leaves no stale lock behind.
class FolderLock {
 public:
  enum class Result { locked, held_elsewhere, unavailable };
  FolderLock() = default;
  ~FolderLock();
  FolderLock(const FolderLock&) = delete;
  FolderLock& operator=(const FolderLock&) = delete;

  // Tries once, without waiting, on `folder`/.lock. `unavailable`: the lock file cannot be made
  // or locked (a read-only folder, something else in its place); failure() says why.
  Result acquire(const std::string& folder);
  // The lock of a save: in the folder of the file a save at `save` finally writes (links
  // followed), so every path to one save file meets the same lock.
  Result acquire_for(const std::string& save);
  void release();
  bool held() const { return fd_ >= 0; }
  const FileError& failure() const { return failure_; }

 private:
  int fd_ = -1;
  FileError failure_;
};

}  // namespace platform
