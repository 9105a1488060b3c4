#include "app/check_data.h"

#include <algorithm>
#include <array>
#include <cerrno>
#include <cstring>
#include <filesystem>
#include <optional>

#include "game/save.h"
#include "game/tables.h"
#include "platform/canvas.h"
#include "platform/files.h"

namespace app {

namespace {

namespace fs = std::filesystem;

using TableParser = std::optional<game::ReadError> (*)(const std::string&, game::Tables&);

// The game's own parsers, in the order and under the names it reads them.
const std::array<TableParser, 6>& table_parsers() {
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
constexpr std::array<const char*, 5> cue_files = {"1.wav", "on1.wav", "off1.wav", "item.wav", "walk.wav"};

int line_count(const std::string& bytes) {
  if (bytes.empty()) return 0;
  const auto ends = std::count(bytes.begin(), bytes.end(), '\n');
  return static_cast<int>(ends) + (bytes.back() == '\n' ? 0 : 1);
}

struct Checker {
  DataCheck out;
  void problem(const std::string& file, int line, std::string what) {
    out.problems.push_back({file, line, std::move(what)});
  }
  // The file's bytes, or a problem.
  std::optional<std::string> read(const std::string& path) {
    platform::FileError fe;
    auto bytes = platform::read_file(path, &fe);
    if (!bytes) {
      problem(path, 0,
              fe.code == ENOENT ? "missing" : std::string("cannot be read: ") + std::strerror(fe.code));
      return std::nullopt;
    }
    ++out.files;
    return bytes;
  }
};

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
  if (!is_dir(dat)) c.problem(dat, 0, "missing: a data folder holds dat/ with the tables, sounds and save");
  if (!is_dir(cg)) c.problem(cg, 0, "missing: a data folder holds cg/ with the pictures");

  if (is_dir(dat)) {
    game::Tables tables;
    for (std::size_t i = 0; i < game::table_files.size(); ++i) {
      const std::string path = dat + "/" + game::table_files[i];
      auto bytes = c.read(path);
      if (!bytes) continue;
      if (auto err = table_parsers()[i](*bytes, tables))
        c.problem(path, err->line, "the number on this line does not read");
      else if (int lines = line_count(*bytes); lines < table_lines[i])
        c.problem(path, lines,
                  "the table ends here, but it holds " + std::to_string(table_lines[i]) +
                      " lines; the game leaves the rest empty");
    }
    const std::string save = dat + "/my.dat";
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
      }
    }
    for (const char* cue : cue_files)
      if (std::error_code ec; !fs::exists(dat + "/" + cue, ec))
        c.problem(dat + "/" + cue, 0, "missing (the game plays on without it)");
  }

  if (is_dir(cg)) {
    std::vector<std::string> pictures;
    std::error_code ec;
    for (const auto& e : fs::directory_iterator(cg, ec)) {
      std::string name = e.path().filename().string();
      std::string lower = name;
      std::transform(lower.begin(), lower.end(), lower.begin(),
                     [](unsigned char ch) { return std::tolower(ch); });
      if (lower.size() > 4 && lower.ends_with(".bmp")) pictures.push_back(name);
    }
    std::sort(pictures.begin(), pictures.end());
    for (const std::string& name : pictures) {
      const std::string path = cg + "/" + name;
      auto bytes = c.read(path);
      if (!bytes) continue;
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
