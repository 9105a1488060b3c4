/*
 * Turns INI text into ordered sections of key and value pairs and back again. Parsing feeds every
 * pair through set(), so text read from a file and values set later follow the same rules for
 * repeats. Values stay strings; integer() converts one only when asked. Loading and saving wrap
 * this with a size-bounded read and an atomic write.
 */
#include "platform/settings.h"

#include <charconv>

#include "platform/paths.h"

namespace platform {

namespace {

std::string trimmed(std::string s) {
  const auto blank = [](char c) { return c == ' ' || c == '\t' || c == '\r'; };
  while (!s.empty() && blank(s.back())) s.pop_back();
  std::size_t lead = 0;
  while (lead < s.size() && blank(s[lead])) ++lead;
  return s.substr(lead);
}

}  // namespace

Settings Settings::parse(const std::string& text) {
  Settings s;
  // Keys before any header belong to Qt's "General" section, as QSettings wrote them.
  std::string section = "General";
  std::size_t start = 0;
  while (start < text.size()) {
    std::size_t end = text.find('\n', start);
    if (end == std::string::npos) end = text.size();
    const std::string line = trimmed(text.substr(start, end - start));
    // When the last line has no newline, end is text.size() and start goes one past it, which ends
    // the loop.
    start = end + 1;
    if (line.empty() || line[0] == ';' || line[0] == '#') continue;
    // A header without its closing bracket, or with a blank name, is skipped and the section
    // before it stays current.
    if (line.front() == '[') {
      if (line.back() == ']')
        if (std::string name = trimmed(line.substr(1, line.size() - 2)); !name.empty()) section = name;
      continue;
    }
    // Only the first '=' splits the line, so "a=b=c" gives key "a" the value "b=c".
    const std::size_t eq = line.find('=');
    if (eq == std::string::npos || eq == 0) continue;
    s.set(section, trimmed(line.substr(0, eq)), trimmed(line.substr(eq + 1)));
  }
  return s;
}

std::string Settings::format() const {
  std::string out;
  for (const Section& sec : sections_) {
    if (sec.keys.empty()) continue;
    if (!out.empty()) out += '\n';
    out += "[" + sec.name + "]\n";
    for (const auto& [k, v] : sec.keys) out += k + "=" + v + "\n";
  }
  return out;
}

std::optional<std::string> Settings::value(const std::string& section, const std::string& key) const {
  for (const Section& sec : sections_)
    if (sec.name == section)
      for (const auto& [k, v] : sec.keys)
        if (k == key) return v;
  return std::nullopt;
}

// A repeated key takes the new value but keeps its first position, and a repeated section name
// adds to the existing section, so format() writes each once.
void Settings::set(const std::string& section, const std::string& key, const std::string& value) {
  Section* target = nullptr;
  for (Section& sec : sections_)
    if (sec.name == section) target = &sec;
  if (!target) {
    sections_.push_back({section, {}});
    target = &sections_.back();
  }
  for (auto& [k, v] : target->keys)
    if (k == key) {
      v = value;
      return;
    }
  target->keys.emplace_back(key, value);
}

int Settings::integer(const std::string& section, const std::string& key, int lo, int hi, int fallback) const {
  auto v = value(section, key);
  if (!v) return fallback;
  int n = 0;
  auto [end, ec] = std::from_chars(v->data(), v->data() + v->size(), n);
  // The end check refuses trailing text: "12px" parses as 12 but stops early, so the fallback is
  // returned. A number too big for int fails through ec.
  if (ec != std::errc() || end != v->data() + v->size() || n < lo || n > hi) return fallback;
  return n;
}

Settings load_settings(const std::string& path) {
  auto text = read_file(path, nullptr, max_settings_file);
  return text ? Settings::parse(*text) : Settings{};
}

std::optional<FileError> save_settings(const std::string& path, const Settings& s) {
  // A bare file name or a file directly under "/" has no folder to make.
  if (auto slash = path.rfind('/'); slash != std::string::npos && slash > 0)
    if (int code = make_dirs(path.substr(0, slash))) return FileError{code, "create"};
  return write_file_atomic(path, s.format());
}

}  // namespace platform
