/*
 * Parses event scripts, one event to a line, into typed events. parse_script numbers the lines and
 * hands each to parse_line, which strips comments and blanks, splits the rest into words and
 * checks the arguments by the first word. Only the form of an event is checked here; whether a
 * named component exists or can be used depends on the form at the time, which aim() looks at.
 */
#include "script/events.h"

#include <cctype>
#include <charconv>
#include <sstream>

#include "script/key_names.h"

namespace script {

namespace {

std::vector<std::string> words(const std::string& s) {
  std::vector<std::string> out;
  std::size_t i = 0;
  while (i < s.size()) {
    while (i < s.size() && (s[i] == ' ' || s[i] == '\t')) ++i;
    std::size_t j = i;
    while (j < s.size() && s[j] != ' ' && s[j] != '\t') ++j;
    if (j > i) out.push_back(s.substr(i, j - i));
    i = j;
  }
  return out;
}

// True only when the whole word is a number in int's range, so "12x" fails. from_chars takes no
// leading '+', hence the skip; a lone "+" leaves nothing to parse and fails.
bool number(const std::string& w, int& out) {
  if (w.empty()) return false;
  const char* b = w.data();
  const char* e = w.data() + w.size();
  if (*b == '+') ++b;
  auto r = std::from_chars(b, e, out);
  return r.ec == std::errc() && r.ptr == e && b != e;
}

// A name cannot start with a digit or a sign, which keeps it apart from a coordinate: "click 5" is
// refused as a name rather than read as half a point.
bool is_name(const std::string& w) {
  if (w.empty() || (w[0] >= '0' && w[0] <= '9') || w[0] == '-' || w[0] == '+') return false;
  // unsigned char matters: isalnum is undefined for the negative values a plain char may hold.
  for (unsigned char c : w)
    if (!(std::isalnum(c) || c == '_')) return false;
  return true;
}

Parsed fail(std::string why) { return Parsed{std::nullopt, std::move(why)}; }

}  // namespace

// Has three outcomes: an event, an error, or neither for a line that is blank or only a comment.
// Callers must test both fields.
Parsed parse_line(const std::string& raw, int line_no) {
  if (raw.size() > kMaxLine) return fail("the line is longer than " + std::to_string(kMaxLine) + " bytes");
  std::string line = raw;
  // A '#' starts a comment wherever it stands, even inside a word, so the length limit above
  // counts comment text too.
  if (auto hash = line.find('#'); hash != std::string::npos) line.erase(hash);
  while (!line.empty() &&
         (line.back() == '\r' || line.back() == '\n' || line.back() == ' ' || line.back() == '\t'))
    line.pop_back();
  std::size_t lead = line.find_first_not_of(" \t");
  // Past this point the line holds at least one word, which makes w[0] below valid.
  if (lead == std::string::npos) return {};
  line.erase(0, lead);

  const auto w = words(line);
  Event e;
  // Holds the trimmed text without its comment, not the raw line.
  e.line = line;
  e.line_no = line_no;
  const std::string& verb = w[0];
  const std::size_t args = w.size() - 1;

  if (verb == "click" || verb == "hover") {
    e.type = verb == "click" ? Event::Type::click : Event::Type::hover;
    if (args == 1) {
      if (!is_name(w[1])) return fail("'" + w[1] + "' is not a component name");
      e.name = w[1];
    } else if (args == 2) {
      if (!number(w[1], e.x) || !number(w[2], e.y))
        return fail(verb + " takes a name or two whole numbers X Y");
    } else {
      return fail(verb + " takes a component name or X Y");
    }
  } else if (verb == "pick") {
    e.type = Event::Type::pick;
    if (args != 2) return fail("pick takes a list box name and a row");
    if (!is_name(w[1])) return fail("'" + w[1] + "' is not a component name");
    if (!number(w[2], e.row) || e.row < 0) return fail("the row must be a whole number from 0");
    e.name = w[1];
  } else if (verb == "answer") {
    e.type = Event::Type::answer;
    if (args != 1 || (w[1] != "yes" && w[1] != "no")) return fail("answer takes yes or no");
    e.yes = w[1] == "yes";
  } else if (verb == "track") {
    e.type = Event::Type::track;
    if (args != 1 || !number(w[1], e.value)) return fail("track takes a whole number");
  } else if (verb == "wait") {
    e.type = Event::Type::wait;
    if (args != 1 || !number(w[1], e.value) || e.value < 0 || e.value > kMaxWaitMs)
      return fail("wait takes milliseconds from 0 to " + std::to_string(kMaxWaitMs));
  } else if (verb == "key") {
    e.type = Event::Type::key;
    if (args != 1 || !key_named(w[1])) return fail("key takes one of " + key_names());
    e.key = w[1];
  } else if (verb == "snapshot" || verb == "close") {
    e.type = verb == "snapshot" ? Event::Type::snapshot : Event::Type::close;
    if (args != 0) return fail(verb + " takes nothing after it");
  } else {
    return fail("unknown event '" + verb + "'");
  }
  return Parsed{std::move(e), {}};
}

Script parse_script(const std::string& text) {
  Script s;
  std::istringstream in(text);
  std::string line;
  int n = 0;
  while (std::getline(in, line)) {
    // Blank and comment lines count too, so the number matches what an editor shows.
    ++n;
    Parsed p = parse_line(line, n);
    if (!p.error.empty()) {
      s.error_line = n;
      s.error = std::to_string(n) + ": " + p.error;
      s.events.clear();
      return s;
    }
    if (p.event) s.events.push_back(std::move(*p.event));
  }
  return s;
}

}  // namespace script
