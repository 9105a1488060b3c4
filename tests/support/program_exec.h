#pragma once
#include <unistd.h>

#include <cstdlib>
#include <string>
#include <vector>

// In a forked child: runs the program copied into `folder` with `args`, without sound and without
// the environment's own settings of a run (seed, transcript, input, recording). Never returns.
[[noreturn]] inline void exec_program(const std::string& folder, const std::vector<std::string>& args) {
  setenv("SDL_AUDIODRIVER", "dummy", 1);
  for (const char* v : {"LUMINACLE3_SEED", "LUMINACLE3_TRANSCRIPT", "LUMINACLE3_INPUT", "LUMINACLE3_RECORD"})
    unsetenv(v);
  const std::string exe = folder + "/luminacle3";
  std::vector<char*> argv{const_cast<char*>(exe.c_str())};
  for (const auto& a : args) argv.push_back(const_cast<char*>(a.c_str()));
  argv.push_back(nullptr);
  execv(exe.c_str(), argv.data());
  _exit(127);
}
