/*
 * Queues script lines and hands them out in order, whether they were parsed beforehand, pushed in
 * or pulled on demand. next and peek both go through fill, which asks pull for a line only when
 * the queue is empty. LineSplitter stands apart and turns raw bytes into lines.
 */
#include "script/source.h"

#include <utility>

namespace script {

// Ended from the start, so ready() holds at once and an `end` line follows the last event.
Source::Source(std::vector<Event> events) : ended_(true) {
  for (auto& e : events) {
    Line l;
    l.kind = Line::Kind::event;
    l.raw = e.line;
    l.event = std::move(e);
    lines_.push_back(std::move(l));
  }
}

Source::Source(std::function<std::optional<std::string>()> pull) : pull_(std::move(pull)), interactive_(true) {}

void Source::push_line(const std::string& raw) {
  // Blank and bad lines are numbered too, so errors carry the line's place in the input.
  Parsed p = parse_line(raw, ++line_no_);
  Line l;
  l.raw = raw;
  while (!l.raw.empty() && (l.raw.back() == '\r' || l.raw.back() == '\n')) l.raw.pop_back();
  if (!p.error.empty()) {
    l.kind = Line::Kind::bad;
    l.error = p.error;
  } else if (p.event) {
    l.kind = Line::Kind::event;
    l.event = std::move(*p.event);
  } else {
    l.kind = Line::Kind::blank;
  }
  lines_.push_back(std::move(l));
}

bool Source::fill() {
  if (!lines_.empty()) return true;
  if (ended_ || !pull_) return false;
  auto raw = pull_();
  if (!raw) {
    // Remembered, so pull is not called again after the end.
    ended_ = true;
    return false;
  }
  push_line(*raw);
  return true;
}

Source::Line Source::next() {
  if (!fill()) return Line{};
  Line l = std::move(lines_.front());
  lines_.pop_front();
  return l;
}

const Source::Line* Source::peek() {
  // The pointer is good only until next() takes that line.
  return fill() ? &lines_.front() : nullptr;
}

std::vector<std::string> LineSplitter::feed(const char* p, std::size_t n) {
  std::vector<std::string> lines;
  for (std::size_t i = 0; i < n; ++i) {
    if (p[i] == '\n') {
      lines.push_back(std::move(partial_));
      // A moved-from string has no specified content, so it is emptied explicitly.
      partial_.clear();
      has_partial_ = false;
      continue;
    }
    has_partial_ = true;
    if (partial_.size() <= kMaxLine) partial_ += p[i];
  }
  return lines;
}

std::optional<std::string> LineSplitter::end() {
  if (!has_partial_) return std::nullopt;
  has_partial_ = false;
  return std::exchange(partial_, {});
}

}  // namespace script
