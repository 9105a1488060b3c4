// Preloaded into the program by the fault tests: counts the system calls made on the save's
// files (names beginning with "my.dat" in one folder, and that folder itself) and makes one of
// them fail with a chosen errno, or kills the process at it.
//
//   LUMINACLE3_FAULT_DIR  the folder (absolute, as the program names it)
//   LUMINACLE3_FAULT_LOG  appends "call path" for every counted call
//   LUMINACLE3_FAULT_AT   the 1-based number of the call to break
//   LUMINACLE3_FAULT      an errno number, or "kill"
//   LUMINACLE3_JOURNAL    appends, in order, every call that changes what a disk holds, with
//                         the bytes written: "create PATH", "write PATH LEN" and LEN bytes,
//                         "fsync PATH" (a file or the folder), "rename FROM TO", "unlink PATH".
//                         The power-loss test replays it to see what survives a power cut.
//
// Built without the sanitizers: it sits in front of their own interceptors.
#include <dlfcn.h>
#include <fcntl.h>
#include <signal.h>
#include <stdarg.h>
#include <stdio.h>
#include <stdlib.h>
#include <string.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>

namespace {

constexpr int kMaxFd = 4096;
char* fd_paths[kMaxFd];  // counted descriptors and the path they were opened by
int calls = 0;

template <typename F>
F next(const char* name) {
  return reinterpret_cast<F>(dlsym(RTLD_NEXT, name));
}

bool counted_path(const char* path) {
  const char* dir = getenv("LUMINACLE3_FAULT_DIR");
  if (!dir || !path) return false;
  size_t n = strlen(dir);
  if (strncmp(path, dir, n) != 0) return false;
  if (path[n] == '\0') return true;
  if (path[n] != '/') return false;
  const char* name = path + n + 1;
  return strncmp(name, "my.dat", 6) == 0 && !strchr(name, '/');
}

bool counted_fd(int fd) { return fd >= 0 && fd < kMaxFd && fd_paths[fd]; }

// Appends a line (and the bytes after it) to the file an environment variable names, with the
// real calls, so the log itself is neither counted nor broken.
void append(const char* env, const char* line, size_t line_len, const void* data = nullptr, size_t len = 0) {
  const char* path = getenv(env);
  if (!path) return;
  static auto real_open = next<int (*)(const char*, int, ...)>("open");
  static auto real_write = next<ssize_t (*)(int, const void*, size_t)>("write");
  static auto real_close = next<int (*)(int)>("close");
  int fd = real_open(path, O_WRONLY | O_APPEND | O_CREAT | O_CLOEXEC, 0644);
  if (fd < 0) return;
  real_write(fd, line, line_len);
  if (data && len > 0) real_write(fd, data, len);
  real_close(fd);
}

void log_call(const char* call, const char* path) {
  char line[4200];
  int n = snprintf(line, sizeof line, "%s %s\n", call, path ? path : "?");
  if (n > 0) append("LUMINACLE3_FAULT_LOG", line, static_cast<size_t>(n) < sizeof line ? static_cast<size_t>(n) : sizeof line);
}

void journal(const char* what, const char* a, const char* b = nullptr, const void* data = nullptr,
             size_t len = 0) {
  char line[8400];
  int n = data ? snprintf(line, sizeof line, "%s %s %zu\n", what, a, len)
          : b  ? snprintf(line, sizeof line, "%s %s %s\n", what, a, b)
               : snprintf(line, sizeof line, "%s %s\n", what, a);
  if (n > 0 && static_cast<size_t>(n) < sizeof line) append("LUMINACLE3_JOURNAL", line, static_cast<size_t>(n), data, len);
}

bool exists(const char* path) {
  static auto real = next<int (*)(const char*, struct stat*)>("lstat");
  struct stat st;
  return real(path, &st) == 0;
}

// Counts one call; true when it is the one to break (errno is then set, or the process is gone).
bool breaks(const char* call, const char* path) {
  ++calls;
  log_call(call, path);
  const char* at = getenv("LUMINACLE3_FAULT_AT");
  const char* fault = getenv("LUMINACLE3_FAULT");
  if (!at || !fault || atoi(at) != calls) return false;
  if (strcmp(fault, "kill") == 0) kill(getpid(), SIGKILL);
  errno = atoi(fault);
  return true;
}

void remember(int fd, const char* path) {
  if (fd < 0 || fd >= kMaxFd) return;
  free(fd_paths[fd]);
  fd_paths[fd] = strdup(path);
}

void forget(int fd) {
  if (fd < 0 || fd >= kMaxFd) return;
  free(fd_paths[fd]);
  fd_paths[fd] = nullptr;
}

int opened(const char* call, const char* path, int fd_or_fail) {
  if (fd_or_fail >= 0) remember(fd_or_fail, path);
  (void)call;
  return fd_or_fail;
}

}  // namespace

extern "C" {

int open(const char* path, int flags, ...) {
  mode_t mode = 0;
  if (flags & (O_CREAT | O_TMPFILE)) {
    va_list ap;
    va_start(ap, flags);
    mode = static_cast<mode_t>(va_arg(ap, int));
    va_end(ap);
  }
  static auto real = next<int (*)(const char*, int, ...)>("open");
  if (!counted_path(path)) return real(path, flags, mode);
  if (breaks("open", path)) return -1;
  const bool made = (flags & O_CREAT) && !exists(path);
  int fd = real(path, flags, mode);
  if (fd >= 0 && made) journal("create", path);
  return opened("open", path, fd);
}

int open64(const char* path, int flags, ...) {
  mode_t mode = 0;
  if (flags & (O_CREAT | O_TMPFILE)) {
    va_list ap;
    va_start(ap, flags);
    mode = static_cast<mode_t>(va_arg(ap, int));
    va_end(ap);
  }
  static auto real = next<int (*)(const char*, int, ...)>("open64");
  if (!counted_path(path)) return real(path, flags, mode);
  if (breaks("open", path)) return -1;
  const bool made = (flags & O_CREAT) && !exists(path);
  int fd = real(path, flags, mode);
  if (fd >= 0 && made) journal("create", path);
  return opened("open", path, fd);
}

int openat(int dirfd, const char* path, int flags, ...) {
  mode_t mode = 0;
  if (flags & (O_CREAT | O_TMPFILE)) {
    va_list ap;
    va_start(ap, flags);
    mode = static_cast<mode_t>(va_arg(ap, int));
    va_end(ap);
  }
  static auto real = next<int (*)(int, const char*, int, ...)>("openat");
  if (!counted_path(path)) return real(dirfd, path, flags, mode);
  if (breaks("open", path)) return -1;
  const bool made = (flags & O_CREAT) && !exists(path);
  int fd = real(dirfd, path, flags, mode);
  if (fd >= 0 && made) journal("create", path);
  return opened("open", path, fd);
}

int mkstemp(char* tmpl) {
  static auto real = next<int (*)(char*)>("mkstemp");
  if (!counted_path(tmpl)) return real(tmpl);
  if (breaks("mkstemp", tmpl)) return -1;
  int fd = real(tmpl);
  if (fd >= 0) journal("create", tmpl);
  return opened("mkstemp", tmpl, fd);
}

ssize_t read(int fd, void* buf, size_t n) {
  static auto real = next<ssize_t (*)(int, void*, size_t)>("read");
  if (counted_fd(fd) && breaks("read", fd_paths[fd])) return -1;
  return real(fd, buf, n);
}

ssize_t write(int fd, const void* buf, size_t n) {
  static auto real = next<ssize_t (*)(int, const void*, size_t)>("write");
  if (counted_fd(fd) && breaks("write", fd_paths[fd])) return -1;
  ssize_t r = real(fd, buf, n);
  if (counted_fd(fd) && r > 0) journal("write", fd_paths[fd], nullptr, buf, static_cast<size_t>(r));
  return r;
}

int fsync(int fd) {
  static auto real = next<int (*)(int)>("fsync");
  if (counted_fd(fd) && breaks("fsync", fd_paths[fd])) return -1;
  int r = real(fd);
  if (counted_fd(fd) && r == 0) journal("fsync", fd_paths[fd]);
  return r;
}

int fchmod(int fd, mode_t mode) {
  static auto real = next<int (*)(int, mode_t)>("fchmod");
  if (counted_fd(fd) && breaks("fchmod", fd_paths[fd])) return -1;
  return real(fd, mode);
}

int fstat(int fd, struct stat* st) {
  static auto real = next<int (*)(int, struct stat*)>("fstat");
  if (counted_fd(fd) && breaks("fstat", fd_paths[fd])) return -1;
  return real(fd, st);
}

int close(int fd) {
  static auto real = next<int (*)(int)>("close");
  if (!counted_fd(fd)) return real(fd);
  // Linux releases the descriptor even when close reports an error.
  const bool broken = breaks("close", fd_paths[fd]);
  const int saved = errno;
  forget(fd);
  int r = real(fd);
  if (!broken) return r;
  errno = saved;
  return -1;
}

int stat(const char* path, struct stat* st) {
  static auto real = next<int (*)(const char*, struct stat*)>("stat");
  if (counted_path(path) && breaks("stat", path)) return -1;
  return real(path, st);
}

int lstat(const char* path, struct stat* st) {
  static auto real = next<int (*)(const char*, struct stat*)>("lstat");
  if (counted_path(path) && breaks("lstat", path)) return -1;
  return real(path, st);
}

int faccessat(int dirfd, const char* path, int mode, int flags) {
  static auto real = next<int (*)(int, const char*, int, int)>("faccessat");
  if (counted_path(path) && breaks("faccessat", path)) return -1;
  return real(dirfd, path, mode, flags);
}

int rename(const char* from, const char* to) {
  static auto real = next<int (*)(const char*, const char*)>("rename");
  if ((counted_path(from) || counted_path(to)) && breaks("rename", to)) return -1;
  int r = real(from, to);
  if (r == 0 && (counted_path(from) || counted_path(to))) journal("rename", from, to);
  return r;
}

int unlink(const char* path) {
  static auto real = next<int (*)(const char*)>("unlink");
  if (counted_path(path) && breaks("unlink", path)) return -1;
  int r = real(path);
  if (r == 0 && counted_path(path)) journal("unlink", path);
  return r;
}

}  // extern "C"
