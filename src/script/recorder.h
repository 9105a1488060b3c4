#pragma once
#include <cstdint>
#include <cstdio>
#include <string>

#include "script/output.h"
#include "ui/form.h"

namespace script {

// Writes a player's real input as an input script, a line at a time as it comes, so that replaying
// it with the same seed plays the same game.
class Recorder {
 public:
  Recorder() = default;
  Recorder(const Recorder&) = delete;
  bool open(const std::string& path) { return out_.open(path, false); }
  bool is_open() const { return out_.is_open(); }
  OutputFile& output() { return out_; }

  // The game became idle at `now`; the next input written after a gap of 50 ms or more is
  // preceded by a wait for that gap.
  void idle_from(std::int64_t now) { idle_since_ = now; }
  void write(const std::string& line, std::int64_t now);

 private:
  OutputFile out_{"recording"};
  std::int64_t idle_since_ = -1;
};

// How the input at a point is written: by the name of what lies there, or by the point when it is
// the bare window or the free area of a box.
std::string click_line(ui::Form& f, int x, int y);
std::string hover_line(ui::Form& f, int x, int y);

// Shorter idle gaps are not written: a replay puts the 50 ms of a quick player there.
inline constexpr int kShortestWait = 50;

}  // namespace script
