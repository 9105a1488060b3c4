/*
 * Converts the player's record to and from the lines of the save file. visit_save names the fields
 * once, and the visitor passed in decides the direction: Writer appends each as a line, Parser
 * fills it from a LineReader and stops the walk at the first bad number. read_save checks the
 * shape with check_whole first, since the parser alone would take missing lines as zeros.
 */
#include "game/save.h"

#include <algorithm>

namespace game {

namespace {

// One walk over the fields in file order serves both directions, so they cannot drift apart.
template <typename V>
bool visit_save(tmy& my, V&& v) {
  auto ints = [&](std::initializer_list<std::int32_t*> fields) {
    for (auto* f : fields)
      if (!v.integer(*f)) return false;
    return true;
  };
  auto bytes = [&](auto& arr) {
    for (auto& b : arr)
      if (!v.byte(b)) return false;
    return true;
  };
  // The order of these calls is the file format: moving or adding a field shifts the lines after
  // it and breaks existing saves, and a new number of lines needs save_lines changed too.
  if (!v.text(my.hero_name) || !v.text(my.spirit_name)) return false;
  if (!ints({&my.hp, &my.mp, &my.max_hp, &my.max_mp, &my.spirits, &my.money, &my.lv, &my.exp, &my.stars,
             &my.life, &my.luck}))
    return false;
  for (int k = 0; k < 100; ++k)
    if (!v.byte(my.skill_lv[k]) || !v.byte(my.skill_exp[k])) return false;
  if (!bytes(my.area_flags) || !bytes(my.item_count)) return false;
  if (!ints({&my.attr_sun, &my.attr_water, &my.attr_magic, &my.attr_angel, &my.atk, &my.mag, &my.def}))
    return false;
  if (!bytes(my.toys)) return false;
  if (!v.text(my.pet_name)) return false;
  if (!ints({&my.pet_str, &my.pet_wis, &my.pet_life, &my.pet_friendship, &my.play_ticks})) return false;
  if (!bytes(my.item_flags)) return false;
  return ints({&my.msg_wait, &my.escape_count});
}

struct Writer {
  std::string out;
  bool text(const std::string& s) {
    out += s;
    out += "\r\n";
    return true;
  }
  bool integer(std::int32_t n) {
    out += std::to_string(n);
    out += "\r\n";
    return true;
  }
  bool byte(std::uint8_t b) { return integer(b); }
};

struct Parser {
  LineReader r;
  int failed_line = 0;
  bool text(std::string& s) {
    s = r.text();
    return true;
  }
  bool integer(std::int32_t& n) {
    auto v = r.integer();
    if (!v) return fail();
    n = *v;
    return true;
  }
  bool byte(std::uint8_t& b) {
    auto v = r.byte();
    if (!v) return fail();
    b = *v;
    return true;
  }
  bool fail() {
    failed_line = r.line();
    return false;
  }
};

}  // namespace

std::string serialize_save(const tmy& my) {
  Writer w;
  w.out.reserve(8192);
  // The cast is needed because Parser shares this walk and must write to the fields; Writer only
  // reads them, so the caller's record stays unchanged.
  visit_save(const_cast<tmy&>(my), w);
  return w.out;
}

std::optional<ReadError> parse_save(const std::string& bytes, tmy& my) {
  Parser p{LineReader(bytes)};
  if (visit_save(my, p)) return std::nullopt;
  return ReadError{"my.dat", p.failed_line, ReadError::Why::malformed_number};
}

std::optional<ReadError> check_whole(const std::string& bytes) {
  // The lines holding text; every other line holds a number.
  auto is_text_line = [](int line) { return line == 1 || line == 2 || line == 1190; };
  int line = 1;
  std::size_t start = 0;
  while (start < bytes.size()) {
    const std::size_t end = bytes.find_first_of("\r\n", start);
    if (line > save_lines) return ReadError{"my.dat", line, ReadError::Why::not_whole};
    // A last line without its end: the file stops there.
    if (end == std::string::npos || (end + 1 == bytes.size() && bytes[end] == '\r'))
      return ReadError{"my.dat", line, ReadError::Why::cut_short};
    // A lone CR or LF would shift every line after it.
    if (bytes[end] != '\r' || bytes[end + 1] != '\n')
      return ReadError{"my.dat", line, ReadError::Why::not_whole};
    // An empty line counts as blank too, since all_of holds for an empty range.
    if (!is_text_line(line) &&
        std::all_of(bytes.begin() + static_cast<std::ptrdiff_t>(start), bytes.begin() + static_cast<std::ptrdiff_t>(end),
                    [](char c) { return static_cast<unsigned char>(c) <= ' '; }))
      return ReadError{"my.dat", line, ReadError::Why::not_whole};
    start = end + 2;
    ++line;
  }
  // line is already one past the last line read: after 1966 lines it is 1967 and passes, after 10
  // it is 11 and 10 is reported. Empty bytes report 0.
  if (line <= save_lines) return ReadError{"my.dat", line - 1, ReadError::Why::cut_short};
  return std::nullopt;
}

std::optional<ReadError> read_save(const std::string& bytes, tmy& my) {
  if (auto err = check_whole(bytes)) return err;
  return parse_save(bytes, my);
}

}  // namespace game
