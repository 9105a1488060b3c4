#pragma once
#include <optional>
#include <string>
#include <vector>

// Input scripts: one event a line, the same events a player makes with the mouse, fed to the
// game only when it is idle.
namespace script {

struct Event {
  enum class Type { click, hover, pick, answer, track, wait, snapshot, close, key };
  Type type = Type::snapshot;
  std::string name;        // click, hover, pick: the component's name; empty when at a point
  int x = 0, y = 0;        // click, hover at a point, in the game's client coordinates
  int row = 0;             // pick
  bool yes = false;        // answer
  int value = 0;           // track: the position; wait: milliseconds
  std::string key;         // key: its name (Tab, Return, ctrl+plus, ...)
  std::string line;        // the line as written, without comment and surrounding blanks
  int line_no = 0;
  bool at_point() const { return name.empty(); }
};

// One line: an event, nothing (blank or comment only), or the reason it does not parse.
struct Parsed {
  std::optional<Event> event;
  std::string error;  // non-empty: the line is wrong
};
Parsed parse_line(const std::string& line, int line_no = 0);

// A whole file's text; on the first wrong line, `error` is "LINE: reason".
struct Script {
  std::vector<Event> events;
  int error_line = 0;
  std::string error;
};
Script parse_script(const std::string& text);

// The longest line an input script may hold; a longer one is refused (and a stream never cut
// into lines, such as /dev/zero, is held to it).
inline constexpr std::size_t kMaxLine = 4096;

// The largest input script read whole before the start: some million events.
inline constexpr std::size_t kMaxScriptFile = std::size_t{16} << 20;

// The longest wait a line may ask for: a day, far beyond any session.
inline constexpr int kMaxWaitMs = 24 * 60 * 60 * 1000;

}  // namespace script
