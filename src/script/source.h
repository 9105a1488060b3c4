#pragma once
#include <deque>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "script/events.h"

namespace script {

// Where a run's events come from: a script read and checked whole before the start, or lines
// arriving one by one (standard input), each answered once the game is idle again.
class Source {
 public:
  struct Line {
    enum class Kind { event, blank, bad, end } kind = Kind::end;
    Event event;
    std::string raw;
    std::string error;
  };

  // A whole script, already parsed.
  explicit Source(std::vector<Event> events);
  // Lines as they come; `pull` blocks for the next line and returns nullopt at the end. Without
  // `pull`, lines are pushed with push_line / push_end (the window reads its input that way).
  explicit Source(std::function<std::optional<std::string>()> pull = {});

  bool interactive() const { return interactive_; }
  void push_line(const std::string& raw);
  void push_end() { ended_ = true; }
  // True when a line (or the end) can be taken without waiting.
  bool ready() const { return !lines_.empty() || ended_; }
  bool ended() const { return ended_ && lines_.empty(); }
  // The next line; blocks on `pull` when nothing is queued. With nothing queued and no pull,
  // an `end` line that does not end the source: check ready() first.
  Line next();
  // The next event's line, without taking it (questions look ahead for their answer).
  const Line* peek();

 private:
  bool fill();
  std::deque<Line> lines_;
  std::function<std::optional<std::string>()> pull_;
  bool interactive_ = false;
  bool ended_ = false;
  int line_no_ = 0;
};

// Cuts a stream into lines as it arrives. A line is kept to kMaxLine + 1 bytes (enough for the
// parser to refuse it), so a stream that never ends a line cannot fill the memory.
class LineSplitter {
 public:
  // Takes bytes; returns the lines they completed, without their LF.
  std::vector<std::string> feed(const char* p, std::size_t n);
  // The end of the stream: the unfinished last line, when there is one.
  std::optional<std::string> end();

 private:
  std::string partial_;
  bool has_partial_ = false;
};

}  // namespace script
