#pragma once
#include <cstdint>
#include <deque>
#include <functional>
#include <string>

#include "ui/game.h"

// A bot that plays the headless game with random legal input, one event at a time, chosen from
// what is on screen now, and checks the game after every event.
namespace script {

struct SoakOptions {
  std::string program_dir;  // a scratch program folder: its save is written
  std::uint64_t seed = 1;   // the bot's choices and the game's draws both follow it
  long events = 1000;
  int save_every = 100;     // the save is written and read back every this many events
  // Called after every event with the game (more checks of a test's own); a text fails the run.
  std::function<std::string(ui::Game&)> also_check;
};

struct SoakResult {
  long events = 0;           // events played
  long questions = 0;        // questions answered
  int status = 0;            // the headless run's exit status
  std::string failure;       // the first broken invariant, empty when none
  std::deque<std::string> last_lines;  // the last events, oldest first, to replay a failure
  bool ok() const { return failure.empty() && status == 0; }
  // The seed, the failure and the last events, for a report.
  std::string report(std::uint64_t seed) const;
};

SoakResult soak(const SoakOptions& options);

// The invariants checked after every event (besides the bot's own: a screen that offers nothing
// to do): what is broken, or empty. `last_checked`, when given, is the hero's record last looked
// at, so an unchanged record is not read back again.
std::string check_invariants(ui::Game& g, game::tmy* last_checked = nullptr);

}  // namespace script
