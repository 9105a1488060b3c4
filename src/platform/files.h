#pragma once
#include <optional>
#include <string>

namespace platform {

struct FileError {
  int code = 0;         // errno
  std::string what;     // the failing step, for the error box
};

// The whole file, or the reason it could not be read.
std::optional<std::string> read_file(const std::string& path, FileError* error = nullptr);

// Replaces `path` with `bytes` so that at every moment the file is either the old one or the new
// one, whole: write a temporary file in the same folder, flush it to disk, rename it over the
// old one, flush the folder. On failure the old file is untouched and no temporary file stays.
std::optional<FileError> write_file_atomic(const std::string& path, const std::string& bytes);

}  // namespace platform
