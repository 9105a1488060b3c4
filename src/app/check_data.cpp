/*
 * Checks a data folder by running the game's own parsers and bitmap loader over it and collecting
 * what fails, so one pass can report many problems. check_data goes through the tables, the save,
 * the sound cues and the pictures in that fixed order, and a Checker gathers the problems and the
 * count of files read. A file that cannot be read is noted and passed over; only a root that is
 * not a folder ends the check early. format_problems then turns the collected list into text.
 */
#include "app/check_data.h"

#include <algorithm>
#include <array>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <optional>
#include <string_view>

#include "game/save.h"
#include "game/tables.h"
#include "platform/canvas.h"
#include "platform/files.h"
#include "app/save_import.h"
#include "text/cp932.h"

namespace app {

namespace {

namespace fs = std::filesystem;

using TableParser = std::optional<game::ReadError> (*)(const std::string&, game::Tables&);

// The game's own parsers, in the order and under the names it reads them.
const std::array<TableParser, 6>& table_parsers() {
  // Index i here, in table_lines and in game::table_files means the same table, so the three must
  // be reordered or extended together. The lambdas wrap parsers whose result is not used as an
  // error; only the item table's parser can report a line that does not read.
  static const std::array<TableParser, 6> parsers = {
      [](const std::string& b, game::Tables& t) -> std::optional<game::ReadError> {
        game::parse_name_table(b, t);
        return {};
      },
      [](const std::string& b, game::Tables& t) -> std::optional<game::ReadError> {
        game::parse_job_table(b, t);
        return {};
      },
      [](const std::string& b, game::Tables& t) -> std::optional<game::ReadError> {
        game::parse_magic_table(b, t);
        return {};
      },
      [](const std::string& b, game::Tables& t) -> std::optional<game::ReadError> {
        game::parse_aiko_table(b, t);
        return {};
      },
      game::parse_item_table,
      [](const std::string& b, game::Tables& t) -> std::optional<game::ReadError> {
        game::parse_f_table(b, t);
        return {};
      },
  };
  return parsers;
}

// The lines each table holds in full; the game reads a shorter one with its tail left empty.
constexpr std::array<int, 6> table_lines = {game::name_count, game::job_count,          game::magic_count * 5,
                                            game::aiko_count, game::item_count_max * 4, game::f_count};

// The pictures and sounds the start of the game cannot do without.
constexpr std::array<const char*, 15> start_pictures = {
    "map.bmp", "unit19.bmp", "char-1.bmp", "jau.bmp", "f.bmp",     "room.bmp", "o1.bmp",  "o2.bmp",
    "o3.bmp",  "o4.bmp",     "o5.bmp",     "o6.bmp",  "title.bmp", "hero.bmp", "icon.bmp"};
// Only the presence of these is checked; their contents are not opened.
constexpr std::array<const char*, 5> cue_files = {"1.wav", "on1.wav", "off1.wav", "item.wav", "walk.wav"};

// The lines of a file as the game's reader takes them: each ended by CR LF, LF or a lone CR.
std::vector<std::string_view> lines_of(std::string_view bytes) {
  // The views point into `bytes`, which must outlive them. "a\r\nb\n\nc" gives "a", "b", "" and
  // "c". A line end at the very end of the file adds no further line, so "a\n" is one line, while
  // "a\n\n" is two.
  std::vector<std::string_view> out;
  std::size_t at = 0;
  while (at < bytes.size()) {
    std::size_t end = bytes.find_first_of("\r\n", at);
    if (end == std::string_view::npos) end = bytes.size();
    out.push_back(bytes.substr(at, end - at));
    at = end;
    if (at < bytes.size() && bytes[at] == '\r') ++at;
    if (at < bytes.size() && bytes[at] == '\n') ++at;
  }
  return out;
}

// The first character of `line` that is not code page 932 text, as its bytes and place
// ("0x85 0x7F at byte 7"), or "" when the line is all text.
std::string bad_cp932(std::string_view line) {
  // Walks by character rather than by byte, so a trail byte is not judged on its own. A lead byte
  // that ends the line has no partner and is tested alone. For 'A' followed by 0x85 0x7F, the pair
  // starts at i = 1 and is reported "at byte 2", counting from 1.
  for (std::size_t i = 0; i < line.size();) {
    const std::size_t n = text::is_lead_byte(static_cast<unsigned char>(line[i])) && i + 1 < line.size() ? 2 : 1;
    const std::string decoded = text::to_utf8(line.substr(i, n));
    // The three bytes are U+FFFD in UTF-8, the mark a decoder puts where it found no character.
    if (decoded.empty() || decoded.find("\xEF\xBF\xBD") != std::string::npos) {
      char hex[32];
      if (n == 2)
        std::snprintf(hex, sizeof hex, "0x%02X 0x%02X", static_cast<unsigned char>(line[i]),
                      static_cast<unsigned char>(line[i + 1]));
      else
        std::snprintf(hex, sizeof hex, "0x%02X", static_cast<unsigned char>(line[i]));
      return std::string(hex) + " at byte " + std::to_string(i + 1);
    }
    i += n;
  }
  return {};
}

// Collects the result of one check. Each problem is appended, so the list keeps the order in which
// the folder was walked.
struct Checker {
  DataCheck out;
  void problem(const std::string& file, int line, std::string what) {
    out.problems.push_back({file, line, std::move(what)});
  }
  // Every line is code page 932 text, as the game shows it.
  void check_text(const std::string& file, const std::vector<std::string_view>& lines) {
    for (std::size_t i = 0; i < lines.size(); ++i)
      if (std::string bad = bad_cp932(lines[i]); !bad.empty())
        problem(file, static_cast<int>(i) + 1, "not code page 932 text: " + bad + " (shown as a box)");
  }
  // The file's bytes, or a problem.
  std::optional<std::string> read(const std::string& path) {
    platform::FileError fe;
    auto bytes = platform::read_file(path, &fe);
    if (!bytes) {
      problem(path, 0, fe.code == ENOENT ? "missing" : why_unreadable(path, fe));
      return std::nullopt;
    }
    ++out.files;
    return bytes;
  }
};

// The error_code overload does not throw: a path that is absent or cannot be examined simply
// counts as no folder.
bool is_dir(const std::string& p) {
  std::error_code ec;
  return fs::is_directory(p, ec);
}

}  // namespace

DataCheck check_data(const std::string& dir) {
  Checker c;
  const std::string dat = dir + "/dat", cg = dir + "/cg";
  if (!is_dir(dir)) {
    c.problem(dir, 0, "is not a folder");
    return c.out;
  }
  // The two subfolders are judged separately, so a folder without dat/ still has its pictures
  // checked.
  if (!is_dir(dat)) c.problem(dat, 0, "missing: a data folder holds dat/ with the tables, sounds and save");
  if (!is_dir(cg)) c.problem(cg, 0, "missing: a data folder holds cg/ with the pictures");

  if (is_dir(dat)) {
    // One Tables is handed to each parser in turn, so a later parser sees what the earlier ones
    // stored.
    game::Tables tables;
    for (std::size_t i = 0; i < game::table_files.size(); ++i) {
      const std::string path = dat + "/" + game::table_files[i];
      auto bytes = c.read(path);
      if (!bytes) continue;
      const auto lines = lines_of(*bytes);
      const int count = static_cast<int>(lines.size());
      if (auto err = table_parsers()[i](*bytes, tables))
        c.problem(path, err->line, "the number on this line does not read");
      else if (count < table_lines[i])
        c.problem(path, count,
                  "the table ends here, but it holds " + std::to_string(table_lines[i]) +
                      " lines; the game leaves the rest empty");
      else if (count > table_lines[i])
        c.problem(path, table_lines[i] + 1,
                  "a line more than the table's " + std::to_string(table_lines[i]) +
                      " (the game does not read it; an empty line at the end counts too)");
      // Runs even after a parse error, so bad text is listed beside a bad number.
      c.check_text(path, lines);
    }
    const std::string save = dat + "/my.dat";
    // A folder without a save is in order, so its absence is no problem.
    if (std::error_code ec; fs::exists(save, ec)) {
      if (auto bytes = c.read(save)) {
        game::tmy my;
        if (auto err = game::read_save(*bytes, my)) {
          if (err->why == game::ReadError::Why::cut_short)
            c.problem(save, err->line,
                      "the save ends here, but a save holds " + std::to_string(game::save_lines) + " lines");
          else if (err->why == game::ReadError::Why::not_whole)
            c.problem(save, err->line, "no line of a whole save looks like this one (blank, extra or not ended by CR LF)");
          else
            c.problem(save, err->line, "the number on this line does not read");
        }
        c.check_text(save, lines_of(*bytes));
      }
    }
    for (const char* cue : cue_files)
      if (std::error_code ec; !fs::exists(dat + "/" + cue, ec))
        c.problem(dat + "/" + cue, 0, "missing (the game plays on without it)");
  }

  if (is_dir(cg)) {
    std::vector<std::string> pictures;
    std::error_code ec;
    // If the folder cannot be opened, the iterator starts at its end; the list stays empty and
    // each start picture is then reported missing.
    for (const auto& e : fs::directory_iterator(cg, ec)) {
      std::string name = e.path().filename().string();
      std::string lower = name;
      std::transform(lower.begin(), lower.end(), lower.begin(),
                     [](unsigned char ch) { return std::tolower(ch); });
      // The ending is matched without regard to case, but the name is kept as it stands on disk,
      // since it is needed to open the file. The length test leaves out a file named just ".bmp".
      if (lower.size() > 4 && lower.ends_with(".bmp")) pictures.push_back(name);
    }
    // Directory order is unspecified; sorting makes two runs over the same folder report alike.
    std::sort(pictures.begin(), pictures.end());
    for (const std::string& name : pictures) {
      const std::string path = cg + "/" + name;
      auto bytes = c.read(path);
      if (!bytes) continue;
      // A fresh canvas for each picture: only whether it loads matters, and the pixels are
      // dropped.
      platform::Canvas canvas;
      if (!canvas.load_bitmap_bytes(*bytes)) c.problem(path, 0, "is not a Windows bitmap the game can read");
    }
    for (const char* name : start_pictures)
      if (std::find(pictures.begin(), pictures.end(), name) == pictures.end())
        c.problem(cg + "/" + name, 0, "missing (the game starts without it)");
  }
  return c.out;
}

std::string format_problems(const DataCheck& c) {
  std::string out;
  for (const DataProblem& p : c.problems) {
    out += p.file;
    if (p.line > 0) out += ":" + std::to_string(p.line);
    out += ": " + p.what + "\n";
  }
  return out;
}

}  // namespace app
