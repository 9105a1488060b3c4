#pragma once
// The cost of one typing frame, as the game's typing bench and the bare typewriter both time it:
// the main thread's CPU time and the wall time of a step's repaint, and the median over a run.
#include <time.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <vector>

namespace bench {

class FrameClock {
 public:
  void start() {
    cpu0_ = cpu_us();
    wall0_ = std::chrono::steady_clock::now();
  }
  void stop() {
    cpu_.push_back(cpu_us() - cpu0_);
    wall_.push_back(std::chrono::duration<double, std::micro>(std::chrono::steady_clock::now() - wall0_).count());
  }
  // One line per zoom, read by bench/run.sh: "x<zoom> cpu <us> wall <us> steps <n>", medians.
  void report(int zoom) {
    std::printf("x%d cpu %.1f wall %.1f steps %zu\n", zoom, median(cpu_), median(wall_), cpu_.size());
    std::fflush(stdout);
    cpu_.clear();
    wall_.clear();
  }

 private:
  static double cpu_us() {
    timespec t{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t);
    return t.tv_sec * 1e6 + t.tv_nsec / 1e3;
  }
  static double median(std::vector<double> v) {
    if (v.empty()) return 0;
    std::nth_element(v.begin(), v.begin() + v.size() / 2, v.end());
    return v[v.size() / 2];
  }
  double cpu0_ = 0;
  std::chrono::steady_clock::time_point wall0_;
  std::vector<double> cpu_, wall_;
};

// Each zoom types the message this many times; every step of every one counts.
inline constexpr int typing_rounds = 5;

}  // namespace bench
