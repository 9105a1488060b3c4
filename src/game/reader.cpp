/*
 * Turns bytes into texts and numbers while counting lines for error messages. Each read starts
 * where the last one stopped and, when it succeeds, moves past the line it used, so callers must
 * read values in the file's order.
 */
#include "game/reader.h"

#include <cerrno>
#include <charconv>

namespace game {

namespace {
// Like the original's number reader: every control character and the space count as blank.
bool is_blank(char c) { return static_cast<unsigned char>(c) <= ' '; }
}  // namespace

ReadError file_read_error(const std::string& path, int code, bool not_regular, bool too_large) {
  ReadError e{path, 0, ReadError::Why::unreadable, code};
  // Later tests win: a file that is too large is reported as such whatever the error code says.
  if (code == ENOENT) e.why = ReadError::Why::missing;
  if (not_regular) e.why = ReadError::Why::not_regular;
  if (too_large) e.why = ReadError::Why::too_large;
  return e;
}

void LineReader::skip_line_end() {
  // Skips the rest of the current line and its end (CR LF, LF or a lone CR).
  while (pos_ < data_.size() && data_[pos_] != '\n' && data_[pos_] != '\r') ++pos_;
  if (pos_ < data_.size() && data_[pos_] == '\r') ++pos_;
  if (pos_ < data_.size() && data_[pos_] == '\n') ++pos_;
  ++line_;
}

std::string LineReader::text() {
  if (at_end()) return {};
  std::size_t start = pos_;
  while (pos_ < data_.size() && data_[pos_] != '\n' && data_[pos_] != '\r') ++pos_;
  std::string s(data_.substr(start, pos_ - start));
  skip_line_end();
  return s;
}

std::optional<std::int32_t> LineReader::integer() {
  while (pos_ < data_.size() && is_blank(data_[pos_])) {
    // A CR followed by LF is not counted, because its LF will be; a lone CR is.
    if (data_[pos_] == '\n' || (data_[pos_] == '\r' && (pos_ + 1 >= data_.size() || data_[pos_ + 1] != '\n')))
      ++line_;
    ++pos_;
  }
  if (at_end()) return 0;
  std::size_t start = pos_;
  while (pos_ < data_.size() && !is_blank(data_[pos_]) && pos_ - start < 32) ++pos_;
  std::string_view run = data_.substr(start, pos_ - start);
  std::string_view digits = run;
  // from_chars accepts a minus but no plus, so one plus is stripped here; the check below refuses
  // "+-5", which would otherwise read as -5.
  if (!digits.empty() && digits[0] == '+') digits.remove_prefix(1);
  std::int32_t value = 0;
  auto [end, ec] = std::from_chars(digits.data(), digits.data() + digits.size(), value);
  bool ok = ec == std::errc() && end == digits.data() + digits.size() && !digits.empty() &&
            !(run.size() > 1 && run[0] == '+' && run[1] == '-');
  // Returns before skip_line_end, so line() still names the bad line.
  if (!ok) return std::nullopt;
  skip_line_end();
  return value;
}

std::optional<std::uint8_t> LineReader::byte() {
  auto v = integer();
  if (!v) return std::nullopt;
  // 300 becomes 44 and -1 becomes 255.
  return static_cast<std::uint8_t>(static_cast<std::uint32_t>(*v) & 0xFF);
}

}  // namespace game
