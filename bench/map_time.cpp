// Start-up of a program, as the desktop sees it: from just before exec until the X server reports
// the MapNotify of the program's own top-level window (not polled: the root window's
// SubstructureNotify events arrive as the server sends them), and until its first complete
// paint: the window's pixels, read every 2 ms from the map on, first equal to its final frame
// (the frame that then stays unchanged for 500 ms). 1.5 s after exec: the CPU time of the whole
// process (every thread, also those that ended) and its proportional, private and anonymous
// memory.
//
// Usage: map_time ROUNDS PROGRAM_A [PROGRAM_B]
// Runs the programs alternately (A, B, A, B, ...), ROUNDS times each, and prints one line per
// program: "<path> map <median> paint <median> cpu <median> pss <median> uss <median> anon <median>" in
// ms and KiB, with the ranges and the main thread's CPU time by the map.
#include <X11/Xatom.h>
#include <X11/Xlib.h>
#include <X11/Xutil.h>
#include <fcntl.h>
#include <signal.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <time.h>
#include <unistd.h>

#include <algorithm>
#include <cstring>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

namespace {

double now_ms() {
  timespec t{};
  clock_gettime(CLOCK_MONOTONIC, &t);
  return t.tv_sec * 1e3 + t.tv_nsec / 1e6;
}

// The _NET_WM_PID of a window (Qt sets it on its top-level windows), or 0.
long window_pid(Display* d, Window w, Atom pid_atom) {
  Atom type;
  int format;
  unsigned long count = 0, after = 0;
  unsigned char* data = nullptr;
  long pid = 0;
  if (XGetWindowProperty(d, w, pid_atom, 0, 1, False, XA_CARDINAL, &type, &format, &count, &after, &data) ==
          Success &&
      data && count == 1 && format == 32)
    pid = *reinterpret_cast<long*>(data);
  if (data) XFree(data);
  return pid;
}

// CPU time the program's main thread has used so far, in ms (for telling work from waiting).
double main_thread_cpu_ms(pid_t pid) {
  char path[64];
  std::snprintf(path, sizeof path, "/proc/%d/task/%d/schedstat", pid, pid);
  FILE* f = std::fopen(path, "r");
  if (!f) return 0;
  unsigned long long ns = 0;
  if (std::fscanf(f, "%llu", &ns) != 1) ns = 0;
  std::fclose(f);
  return ns / 1e6;
}

int ignore_errors(Display*, XErrorEvent*) { return 0; }  // a window may be gone before we ask

// A field of /proc/PID/smaps_rollup, in KiB.
long rollup_kib(pid_t pid, const char* field) {
  char path[64];
  std::snprintf(path, sizeof path, "/proc/%d/smaps_rollup", pid);
  FILE* f = std::fopen(path, "r");
  if (!f) return 0;
  char line[256];
  long kib = 0;
  const size_t len = std::strlen(field);
  while (std::fgets(line, sizeof line, f))
    if (std::strncmp(line, field, len) == 0 && line[len] == ':') kib = std::atol(line + len + 1);
  std::fclose(f);
  return kib;
}

// The window's pixels now (empty when they cannot be read).
std::string pixels(Display* d, Window w) {
  XWindowAttributes a;
  if (!XGetWindowAttributes(d, w, &a) || a.map_state != IsViewable) return {};
  XImage* img = XGetImage(d, w, 0, 0, a.width, a.height, AllPlanes, ZPixmap);
  if (!img) return {};
  std::string bytes(img->data, static_cast<size_t>(img->bytes_per_line) * img->height);
  XDestroyImage(img);
  return bytes;
}

struct Start {
  double map = -1, paint = -1, main_cpu = 0, cpu = 0;
  long pss = 0, uss = 0, anon = 0;
};

// One start, or map < 0 when the window did not come within 20 s.
Start one_start(Display* d, const char* program) {
  Start s;
  const Atom pid_atom = XInternAtom(d, "_NET_WM_PID", False);
  XSync(d, True);  // forget events of earlier rounds
  const double t0 = now_ms();
  const pid_t child = fork();
  if (child == 0) {
    freopen("/dev/null", "w", stdout);  // the programs' chatter would only blur the figures
    freopen("/dev/null", "w", stderr);
    execl(program, program, static_cast<char*>(nullptr));
    _exit(127);
  }
  Window w = None;
  const int fd = ConnectionNumber(d);
  while (w == None && now_ms() - t0 < 20000) {
    if (!XPending(d)) {
      fd_set set;
      FD_ZERO(&set);
      FD_SET(fd, &set);
      timeval tv{0, 100000};
      select(fd + 1, &set, nullptr, nullptr, &tv);
      if (waitpid(child, nullptr, WNOHANG) == child) {
        std::fprintf(stderr, "%s exited before mapping a window\n", program);
        return s;
      }
      continue;
    }
    XEvent e;
    XNextEvent(d, &e);
    if (e.type != MapNotify || e.xmap.event != DefaultRootWindow(d) || e.xmap.override_redirect) continue;
    const double at = now_ms();
    if (window_pid(d, e.xmap.window, pid_atom) == child) {
      s.map = at - t0;
      s.main_cpu = main_thread_cpu_ms(child);
      w = e.xmap.window;
    }
  }
  if (w != None) {
    // Every distinct frame with the time it was first seen; the last one, once it has held for
    // 500 ms, is the final frame.
    std::vector<std::pair<double, std::string>> frames;
    double last_change = now_ms();
    while (now_ms() - last_change < 500 && now_ms() - t0 < 10000) {
      std::string now = pixels(d, w);
      const double at = now_ms() - t0;
      if (!now.empty() && (frames.empty() || frames.back().second != now)) {
        frames.emplace_back(at, std::move(now));
        last_change = now_ms();
      }
      usleep(2000);
    }
    if (!frames.empty()) {
      // The first time the final frame was on screen (a frame may come back after another).
      for (const auto& [at, f] : frames)
        if (f == frames.back().second) {
          s.paint = at;
          break;
        }
    }
    while (now_ms() - t0 < 1500) usleep(1000);
    s.pss = rollup_kib(child, "Pss");
    s.anon = rollup_kib(child, "Anonymous");
    s.uss = rollup_kib(child, "Private_Clean") + rollup_kib(child, "Private_Dirty");
  }
  kill(child, SIGKILL);  // a kill, not a close: the program's save stays as it was
  // The CPU time of all its threads until the kill, to the microsecond.
  rusage ru{};
  wait4(child, nullptr, 0, &ru);
  s.cpu = (ru.ru_utime.tv_sec + ru.ru_stime.tv_sec) * 1e3 + (ru.ru_utime.tv_usec + ru.ru_stime.tv_usec) / 1e3;
  return s;
}

template <typename T>
std::string figure(std::vector<T> v, const char* unit) {
  std::sort(v.begin(), v.end());
  char buf[96];
  std::snprintf(buf, sizeof buf, "%.1f (%.1f-%.1f %s)", static_cast<double>(v[v.size() / 2]),
                static_cast<double>(v.front()), static_cast<double>(v.back()), unit);
  return buf;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc < 3) {
    std::fprintf(stderr, "usage: %s ROUNDS PROGRAM_A [PROGRAM_B]\n", argv[0]);
    return 2;
  }
  const int rounds = std::atoi(argv[1]);
  Display* d = XOpenDisplay(nullptr);
  if (!d) {
    std::fprintf(stderr, "no X display\n");
    return 2;
  }
  XSetErrorHandler(ignore_errors);
  XSelectInput(d, DefaultRootWindow(d), SubstructureNotifyMask);
  XSync(d, False);
  std::vector<std::vector<Start>> starts(argc - 2);
  for (int r = 0; r < rounds; ++r)
    for (int p = 2; p < argc; ++p) {
      const Start s = one_start(d, argv[p]);
      if (s.map < 0 || s.paint < 0) return 1;
      starts[p - 2].push_back(s);
      usleep(200000);  // let the server settle after the window went away
    }
  for (int p = 2; p < argc; ++p) {
    const auto& v = starts[p - 2];
    auto pick = [&](auto field) {
      std::vector<double> out;
      for (const Start& s : v) out.push_back(static_cast<double>(s.*field));
      return out;
    };
    std::printf("%s map %s paint %s cpu %s pss %s uss %s anon %s; main thread on the processor by the map: %s\n",
                argv[p], figure(pick(&Start::map), "ms").c_str(), figure(pick(&Start::paint), "ms").c_str(),
                figure(pick(&Start::cpu), "ms").c_str(), figure(pick(&Start::pss), "KiB").c_str(),
                figure(pick(&Start::uss), "KiB").c_str(), figure(pick(&Start::anon), "KiB").c_str(),
                figure(pick(&Start::main_cpu), "ms").c_str());
  }
  XCloseDisplay(d);
  return 0;
}
