// Start-up time of a program, as the desktop sees it: from just before exec until the X server
// reports the MapNotify of the program's own top-level window. Nothing is polled: the root
// window's SubstructureNotify events arrive as the server sends them.
//
// Usage: map_time ROUNDS PROGRAM_A [PROGRAM_B]
// Runs the programs alternately (A, B, A, B, ...), ROUNDS times each, ends each one once mapped,
// and prints one line per program: "<path> median <ms> min <ms> max <ms> (...)", with the CPU time
// the program's main thread had used by then.
#include <X11/Xatom.h>
#include <X11/Xlib.h>
#include <fcntl.h>
#include <signal.h>
#include <sys/wait.h>
#include <time.h>
#include <unistd.h>

#include <algorithm>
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

// One start: milliseconds from exec to the map of the program's window, or -1 after 20 s; *cpu
// gets the CPU time of the main thread by then.
double one_start(Display* d, const char* program, double* cpu) {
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
  double took = -1;
  const int fd = ConnectionNumber(d);
  while (took < 0 && now_ms() - t0 < 20000) {
    if (!XPending(d)) {
      fd_set set;
      FD_ZERO(&set);
      FD_SET(fd, &set);
      timeval tv{0, 100000};
      select(fd + 1, &set, nullptr, nullptr, &tv);
      if (waitpid(child, nullptr, WNOHANG) == child) {
        std::fprintf(stderr, "%s exited before mapping a window\n", program);
        return -1;
      }
      continue;
    }
    XEvent e;
    XNextEvent(d, &e);
    if (e.type != MapNotify || e.xmap.event != DefaultRootWindow(d) || e.xmap.override_redirect) continue;
    const double at = now_ms();
    if (window_pid(d, e.xmap.window, pid_atom) == child) {
      took = at - t0;
      *cpu = main_thread_cpu_ms(child);
    }
  }
  kill(child, SIGKILL);  // a kill, not a close: the program's save stays as it was
  waitpid(child, nullptr, 0);
  return took;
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
  std::vector<std::vector<double>> times(argc - 2), cpus(argc - 2);
  for (int r = 0; r < rounds; ++r)
    for (int p = 2; p < argc; ++p) {
      double cpu = 0;
      const double ms = one_start(d, argv[p], &cpu);
      if (ms < 0) return 1;
      times[p - 2].push_back(ms);
      cpus[p - 2].push_back(cpu);
      usleep(200000);  // let the server settle after the window went away
    }
  for (int p = 2; p < argc; ++p) {
    auto& v = times[p - 2];
    auto& c = cpus[p - 2];
    std::sort(v.begin(), v.end());
    std::sort(c.begin(), c.end());
    std::printf("%s median %.1f min %.1f max %.1f (main thread on the processor: median %.1f)\n", argv[p],
                v[v.size() / 2], v.front(), v.back(), c[c.size() / 2]);
  }
  XCloseDisplay(d);
  return 0;
}
