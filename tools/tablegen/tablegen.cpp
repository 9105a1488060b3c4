// tablegen: turns one of the game's table sources (data/*.txt, UTF-8) into the file the game
// reads (dat/*.dat: code page 932, one value per line, every line ended by CR LF).
//
//   tablegen <table> <source.txt> <output.dat>
//
// <table> is one of: name, e_job, magic, aiko, item, f.
//
// Source format, shared by all six tables:
//   - a line whose first non-blank character is '#' is a comment; blank lines are ignored;
//   - every other line is one record: "key | field | field ...", fields separated by '|',
//     blanks around each field dropped;
//   - the key is a record number, a range "a..b" (every record a to b gets the same fields),
//     or, in the skill table only, "k.n": skill k (1..24) at level n (1..10);
//   - records that are not listed are empty (empty texts, integers 0).
// Any fault (bad UTF-8, a character code page 932 cannot hold, an unknown key, a record given
// twice, a wrong number of fields, a bad integer) is reported as "file:line: message" and the
// program exits with status 1 without leaving an output file behind.
//
// Built for the host with plain g++: no -fexec-charset, all conversion goes through iconv.

#include <iconv.h>

#include <cerrno>
#include <cstdint>
#include <cstdio>
#include <fstream>
#include <iostream>
#include <map>
#include <optional>
#include <sstream>
#include <string>
#include <vector>

namespace {

enum class FieldType { text, integer };

struct Schema {
  const char* table;
  int records;
  std::vector<FieldType> fields;
  int min_fields;  // a record line must give at least this many fields (the rest default)
  bool skill_keys;
};

const Schema kSchemas[] = {
    {"name", 226, {FieldType::text}, 1, false},
    {"e_job", 100, {FieldType::text}, 1, false},
    // name, (unused), spirit power, MP cost, comment. Only the level-1 record of a skill needs
    // the last four, so a record may give just its name.
    {"magic",
     256,
     {FieldType::text, FieldType::text, FieldType::text, FieldType::text, FieldType::text},
     1,
     true},
    {"aiko", 256, {FieldType::text}, 1, false},
    // name, description, kind, value: an item is always given whole, so a forgotten kind
    // cannot slip through as 0.
    {"item", 769, {FieldType::text, FieldType::text, FieldType::integer, FieldType::integer}, 4,
     false},
    {"f", 100, {FieldType::text}, 1, false},
};

struct Failure {
  int line;
  std::string message;
};

std::string trim(const std::string& s) {
  std::size_t b = 0, e = s.size();
  while (b < e && (s[b] == ' ' || s[b] == '\t')) ++b;
  while (e > b && (s[e - 1] == ' ' || s[e - 1] == '\t')) --e;
  return s.substr(b, e - b);
}

// Length of the UTF-8 sequence starting at s[i], or 0 when it is not well formed.
std::size_t utf8_length(const std::string& s, std::size_t i, std::uint32_t& cp) {
  const auto c = static_cast<unsigned char>(s[i]);
  std::size_t n;
  if (c < 0x80) {
    cp = c;
    return 1;
  } else if (c >= 0xC2 && c <= 0xDF) {
    n = 2;
    cp = c & 0x1F;
  } else if (c >= 0xE0 && c <= 0xEF) {
    n = 3;
    cp = c & 0x0F;
  } else if (c >= 0xF0 && c <= 0xF4) {
    n = 4;
    cp = c & 0x07;
  } else {
    return 0;
  }
  if (i + n > s.size()) return 0;
  for (std::size_t k = 1; k < n; ++k) {
    const auto t = static_cast<unsigned char>(s[i + k]);
    if ((t & 0xC0) != 0x80) return 0;
    cp = (cp << 6) | (t & 0x3F);
  }
  const std::uint32_t min_for[] = {0, 0, 0x80, 0x800, 0x10000};
  if (cp < min_for[n] || cp > 0x10FFFF || (cp >= 0xD800 && cp <= 0xDFFF)) return 0;
  return n;
}

class Cp932 {
 public:
  Cp932() : cd_(iconv_open("CP932", "UTF-8")) {}
  ~Cp932() {
    if (ok()) iconv_close(cd_);
  }
  Cp932(const Cp932&) = delete;
  Cp932& operator=(const Cp932&) = delete;
  bool ok() const { return cd_ != reinterpret_cast<iconv_t>(-1); }

  // Converts one character (its UTF-8 bytes); nullopt when code page 932 has no form for it.
  std::optional<std::string> convert(const std::string& utf8) {
    iconv(cd_, nullptr, nullptr, nullptr, nullptr);
    std::string in = utf8;
    char out[16];
    char* inp = in.data();
    std::size_t inleft = in.size();
    char* outp = out;
    std::size_t outleft = sizeof out;
    if (iconv(cd_, &inp, &inleft, &outp, &outleft) == static_cast<std::size_t>(-1) || inleft != 0)
      return std::nullopt;
    return std::string(out, static_cast<std::size_t>(outp - out));
  }

 private:
  iconv_t cd_;
};

std::string hex_cp(std::uint32_t cp) {
  char buf[16];
  std::snprintf(buf, sizeof buf, "U+%04X", static_cast<unsigned>(cp));
  return buf;
}

// UTF-8 field text to code page 932 bytes.
std::string to_cp932(Cp932& conv, const std::string& utf8, int line) {
  std::string out;
  for (std::size_t i = 0; i < utf8.size();) {
    std::uint32_t cp = 0;
    const std::size_t n = utf8_length(utf8, i, cp);
    if (n == 0) throw Failure{line, "the line is not valid UTF-8"};
    if (cp < 0x20 || cp == 0x7F)
      throw Failure{line, "control character " + hex_cp(cp) + " inside a text"};
    const std::string ch = utf8.substr(i, n);
    const auto bytes = conv.convert(ch);
    if (!bytes)
      throw Failure{line, "character '" + ch + "' (" + hex_cp(cp) + ") has no code page 932 form"};
    out += *bytes;
    i += n;
  }
  return out;
}

std::optional<long long> parse_number(const std::string& s) {
  if (s.empty() || s.size() > 12) return std::nullopt;
  std::size_t i = (s[0] == '-' || s[0] == '+') ? 1 : 0;
  if (i == s.size()) return std::nullopt;
  long long v = 0;
  for (; i < s.size(); ++i) {
    if (s[i] < '0' || s[i] > '9') return std::nullopt;
    v = v * 10 + (s[i] - '0');
  }
  return s[0] == '-' ? -v : v;
}

// The record numbers a key stands for.
std::pair<int, int> parse_key(const Schema& schema, const std::string& key, int line) {
  auto in_range = [&](long long v) {
    if (v < 0 || v >= schema.records)
      throw Failure{line, "record " + std::to_string(v) + " is outside 0.." +
                              std::to_string(schema.records - 1)};
    return static_cast<int>(v);
  };
  if (const auto dots = key.find(".."); dots != std::string::npos) {
    const auto a = parse_number(key.substr(0, dots));
    const auto b = parse_number(key.substr(dots + 2));
    if (!a || !b) throw Failure{line, "bad record range '" + key + "'"};
    if (*a > *b) throw Failure{line, "record range '" + key + "' runs backwards"};
    return {in_range(*a), in_range(*b)};
  }
  if (const auto dot = key.find('.'); dot != std::string::npos) {
    if (!schema.skill_keys) throw Failure{line, "bad record number '" + key + "'"};
    const auto k = parse_number(key.substr(0, dot));
    const auto n = parse_number(key.substr(dot + 1));
    if (!k || !n || key[0] == '-' || key[0] == '+')
      throw Failure{line, "bad skill key '" + key + "' (expected skill.level)"};
    if (*k < 1 || *k > 24) throw Failure{line, "skill " + std::to_string(*k) + " is outside 1..24"};
    if (*n < 1 || *n > 10) throw Failure{line, "level " + std::to_string(*n) + " is outside 1..10"};
    const int r = static_cast<int>((*k - 1) * 10 + (*n - 1));
    return {r, r};
  }
  const auto v = parse_number(key);
  if (!v || key[0] == '+') throw Failure{line, "bad record number '" + key + "'"};
  return {in_range(*v), in_range(*v)};
}

std::vector<std::string> split_fields(const std::string& line) {
  std::vector<std::string> parts;
  std::size_t start = 0;
  for (;;) {
    const auto bar = line.find('|', start);
    parts.push_back(trim(line.substr(start, bar == std::string::npos ? bar : bar - start)));
    if (bar == std::string::npos) break;
    start = bar + 1;
  }
  return parts;
}

// Builds the whole output file from the source text.
std::string build(const Schema& schema, const std::string& source) {
  Cp932 conv;
  if (!conv.ok()) throw Failure{0, "this system's iconv cannot convert to CP932"};

  const std::size_t nf = schema.fields.size();
  std::vector<std::vector<std::string>> records(schema.records);
  for (auto& r : records)
    for (std::size_t f = 0; f < nf; ++f)
      r.push_back(schema.fields[f] == FieldType::integer ? "0" : "");
  std::map<int, int> given_at;  // record -> source line

  std::istringstream in(source);
  std::string raw;
  int line = 0;
  while (std::getline(in, raw)) {
    ++line;
    if (!raw.empty() && raw.back() == '\r') raw.pop_back();
    if (line == 1 && raw.rfind("\xEF\xBB\xBF", 0) == 0) raw.erase(0, 3);
    const std::string t = trim(raw);
    if (t.empty() || t[0] == '#') continue;

    auto parts = split_fields(t);
    const std::string key = parts.front();
    parts.erase(parts.begin());
    if (key.empty()) throw Failure{line, "the record has no number"};
    const auto [first, last] = parse_key(schema, key, line);
    if (parts.size() < static_cast<std::size_t>(schema.min_fields) || parts.size() > nf) {
      std::string want = std::to_string(schema.min_fields);
      if (static_cast<std::size_t>(schema.min_fields) != nf) want += " to " + std::to_string(nf);
      throw Failure{line, "expected " + want + " field(s) after the record number, found " +
                              std::to_string(parts.size())};
    }

    std::vector<std::string> values(nf);
    for (std::size_t f = 0; f < nf; ++f) {
      if (schema.fields[f] == FieldType::integer) {
        if (f >= parts.size()) {
          values[f] = "0";
          continue;
        }
        const auto v = parse_number(parts[f]);
        if (!v || *v < INT32_MIN || *v > INT32_MAX)
          throw Failure{line, "field " + std::to_string(f + 1) + " must be an integer, not '" +
                                  parts[f] + "'"};
        values[f] = std::to_string(*v);
      } else {
        values[f] = f < parts.size() ? to_cp932(conv, parts[f], line) : "";
      }
    }
    for (int r = first; r <= last; ++r) {
      if (const auto it = given_at.find(r); it != given_at.end())
        throw Failure{line, "record " + std::to_string(r) + " was already given on line " +
                                std::to_string(it->second)};
      given_at[r] = line;
      records[r] = values;
    }
  }

  std::string out;
  for (const auto& r : records)
    for (const auto& v : r) out += v + "\r\n";
  return out;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 4) {
    std::cerr << "usage: tablegen <name|e_job|magic|aiko|item|f> <source.txt> <output.dat>\n";
    return 2;
  }
  const std::string table = argv[1], src = argv[2], dst = argv[3];
  const Schema* schema = nullptr;
  for (const auto& s : kSchemas)
    if (table == s.table) schema = &s;
  if (!schema) {
    std::cerr << "tablegen: unknown table '" << table << "'\n";
    return 2;
  }

  std::ifstream f(src, std::ios::binary);
  if (!f) {
    std::cerr << src << ":0: cannot open the source\n";
    return 1;
  }
  std::ostringstream ss;
  ss << f.rdbuf();

  std::string bytes;
  try {
    bytes = build(*schema, ss.str());
  } catch (const Failure& e) {
    std::cerr << src << ":" << e.line << ": " << e.message << "\n";
    std::remove(dst.c_str());  // never leave a stale table that looks up to date
    return 1;
  }

  // Write beside the target and rename, so a half-written table never exists.
  const std::string tmp = dst + ".tmp";
  {
    std::ofstream o(tmp, std::ios::binary | std::ios::trunc);
    o.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
    if (!o) {
      std::cerr << dst << ":0: cannot write the table\n";
      std::remove(tmp.c_str());
      return 1;
    }
  }
  if (std::rename(tmp.c_str(), dst.c_str()) != 0) {
    std::cerr << dst << ":0: cannot replace the table\n";
    std::remove(tmp.c_str());
    return 1;
  }
  return 0;
}
