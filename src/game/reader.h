#pragma once
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace game {

// What went wrong reading an outside file: which file, which line (1-based; 0 when the file as a
// whole could not be read).
struct ReadError {
  std::string file;  // path as given
  int line = 0;
  enum class Why {
    missing,
    unreadable,
    not_regular,
    too_large,
    malformed_number,
    cut_short,  // a save that ends early: `line` is the last line there is
    not_whole   // a save with a blank or broken line, or lines beyond its end, at `line`
  } why = Why::malformed_number;
  int code = 0;  // the system's errno when the file could not be read
};

// The read error for a file that could not be read at all.
ReadError file_read_error(const std::string& path, int code, bool not_regular, bool too_large);

// Reads values line by line, with the tolerant rules of the game's text files:
// a text is the rest of the line; an integer skips blanks and line ends, takes a run of at most 32
// non-blank characters as a signed decimal and skips the rest of its line; a byte is an integer's
// low 8 bits; at the end of the data an integer is 0 and a text is empty.
class LineReader {
 public:
  explicit LineReader(std::string_view bytes) : data_(bytes) {}

  std::string text();
  // nullopt when the run is not a number; line() then names the offending line.
  std::optional<std::int32_t> integer();
  std::optional<std::uint8_t> byte();

  // 1-based line number of the current position.
  int line() const { return line_; }
  bool at_end() const { return pos_ >= data_.size(); }

 private:
  void skip_line_end();
  std::string_view data_;
  std::size_t pos_ = 0;
  int line_ = 1;
};

}  // namespace game
