#include "script/output.h"

#include <fcntl.h>
#include <limits.h>
#include <poll.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

namespace script {

OutputFile::~OutputFile() {
  if (owned_ && fd_ >= 0) ::close(fd_);
}

bool OutputFile::open(const std::string& path, bool append) {
  path_ = path;
  if (path == "-") {
    fd_ = STDOUT_FILENO;
    owned_ = false;
  } else {
    // Non-blocking: a FIFO with no reader fails at once (ENXIO) instead of holding the start.
    fd_ = ::open(path.c_str(),
                 O_WRONLY | O_CREAT | O_CLOEXEC | O_NOCTTY | O_NONBLOCK | (append ? O_APPEND : O_TRUNC), 0644);
    if (fd_ < 0) {
      error_ = std::strerror(errno);
      return false;
    }
    owned_ = true;
  }
  struct stat st {};
  regular_ = ::fstat(fd_, &st) == 0 && S_ISREG(st.st_mode);
  return true;
}

void OutputFile::fail(const std::string& why) {
  if (failed_) return;
  failed_ = true;
  error_ = why;
  queue_.clear();
  std::fprintf(err_, "luminacle3: the %s %s cannot be written (%s); nothing more is written to it\n", what_.c_str(),
               path_ == "-" ? "on standard output" : path_.c_str(), why.c_str());
  std::fflush(err_);
}

void OutputFile::write(std::string_view bytes) {
  if (fd_ < 0 || failed_) return;
  queue_.append(bytes);
  flush();
  if (queue_.size() > kMaxQueued) fail("its reader has stopped reading");
  if (!queue_.empty() && !failed_ && on_backlog) on_backlog();
}

void OutputFile::flush() {
  while (fd_ >= 0 && !failed_ && !queue_.empty()) {
    std::size_t chunk = queue_.size();
    if (!regular_) {
      // Standard output may be a pipe we share and must not make non-blocking: write only what
      // it has room for now (a pipe that polls writable takes PIPE_BUF bytes without waiting).
      pollfd p{fd_, POLLOUT, 0};
      if (::poll(&p, 1, 0) <= 0) return;
      if (!(p.revents & (POLLOUT | POLLERR | POLLHUP))) return;
      chunk = std::min<std::size_t>(chunk, PIPE_BUF);
    }
    ssize_t n = ::write(fd_, queue_.data(), chunk);
    if (n < 0) {
      if (errno == EINTR) continue;
      if (errno == EAGAIN || errno == EWOULDBLOCK) return;
      fail(std::strerror(errno));
      return;
    }
    queue_.erase(0, static_cast<std::size_t>(n));
  }
}

void OutputFile::drain(int stall_ms) {
  for (;;) {
    flush();
    if (fd_ < 0 || failed_ || queue_.empty()) return;
    pollfd p{fd_, POLLOUT, 0};
    int r = ::poll(&p, 1, stall_ms);
    if (r < 0 && errno == EINTR) continue;
    if (r == 0) {
      fail("its reader has stopped reading");
      return;
    }
  }
}

}  // namespace script
