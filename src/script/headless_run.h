#pragma once
#include <cstdint>
#include <cstdio>
#include <functional>
#include <string>

#include "script/source.h"
#include "ui/game.h"

namespace script {

struct HeadlessOptions {
  std::string program_dir;       // where dat/ and cg/ lie
  std::uint64_t seed = 0;
  std::string transcript;        // a file, "-" for standard output, or empty
  std::string record;            // a file for the events applied, or empty
  // Called once the game is wired, before the start: lets a test add a handler of its own.
  std::function<void(ui::Game&)> also_wire;
  // True once the run is asked to end (a signal): it closes before the next event, saving as a
  // close does.
  std::function<bool()> interrupted;
};

// Exit statuses of a run besides 0.
// A save or table could not be read, the save not written, or the transcript or recording not.
inline constexpr int kStartFailed = 1;
inline constexpr int kUsage = 2;         // a wrong flag or script line
inline constexpr int kUnanswered = 3;    // a question came with no answer after it

// Plays the game without a window on a virtual clock: the same rules, timers firing at their
// virtual times, each event 50 ms after the game became idle. Ends at the end of the input, at
// `close` or when interrupted, saving as a close does. Returns the exit status.
int run_headless(const HeadlessOptions& options, Source& source, std::FILE* err = stderr);

// The pause a quick player leaves between two events.
inline constexpr int kEventGap = 50;

}  // namespace script
