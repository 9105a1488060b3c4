/*
 * Fills the game's lookup tables from the files in one directory. load_tables reads each file
 * whole and passes its bytes to the parser at the same index, going on only while no error comes
 * back. The parsers overwrite the caller's Tables in place, record by record, through a
 * LineReader.
 */
#include "game/tables.h"

#include <cerrno>

#include "platform/files.h"

namespace game {

namespace {
template <std::size_t N>
void read_texts(const std::string& bytes, std::array<std::string, N>& out) {
  LineReader r(bytes);
  // Walks the whole array even past the end of the data, where text() gives empty strings, so no
  // old entry survives a short file.
  for (auto& s : out) s = r.text();
}
}  // namespace

void parse_name_table(const std::string& bytes, Tables& t) { read_texts(bytes, t.name_table); }
void parse_job_table(const std::string& bytes, Tables& t) { read_texts(bytes, t.job_table); }
void parse_aiko_table(const std::string& bytes, Tables& t) { read_texts(bytes, t.aiko_table); }
void parse_f_table(const std::string& bytes, Tables& t) { read_texts(bytes, t.f_table); }

void parse_magic_table(const std::string& bytes, Tables& t) {
  LineReader r(bytes);
  for (auto& m : t.magic_table) {
    m.name = r.text();
    m.unused = r.text();
    m.power = r.text();
    m.mp_cost = r.text();
    m.comment = r.text();
  }
}

std::optional<ReadError> parse_item_table(const std::string& bytes, Tables& t) {
  LineReader r(bytes);
  for (auto& it : t.item_table) {
    it.name = r.text();
    it.about = r.text();
    auto kind = r.integer();
    // The records before this one, and this one's two texts, are already replaced when a bad
    // number stops the parse.
    if (!kind) return ReadError{"item.dat", r.line(), ReadError::Why::malformed_number};
    it.kind = *kind;
    auto value = r.integer();
    if (!value) return ReadError{"item.dat", r.line(), ReadError::Why::malformed_number};
    it.value = *value;
  }
  return std::nullopt;
}

std::optional<ReadError> load_tables(const std::string& dat_dir, Tables& t) {
  using Parser = std::optional<ReadError> (*)(const std::string&, Tables&);
  // Must keep the order of table_files: item.dat is entry 4 in both. The other parsers return
  // nothing, so lambdas adapt them to the common signature.
  static const Parser parsers[6] = {
      [](const std::string& b, Tables& t) -> std::optional<ReadError> {
        parse_name_table(b, t);
        return {};
      },
      [](const std::string& b, Tables& t) -> std::optional<ReadError> {
        parse_job_table(b, t);
        return {};
      },
      [](const std::string& b, Tables& t) -> std::optional<ReadError> {
        parse_magic_table(b, t);
        return {};
      },
      [](const std::string& b, Tables& t) -> std::optional<ReadError> {
        parse_aiko_table(b, t);
        return {};
      },
      parse_item_table,
      [](const std::string& b, Tables& t) -> std::optional<ReadError> {
        parse_f_table(b, t);
        return {};
      },
  };
  for (std::size_t i = 0; i < table_files.size(); ++i) {
    std::string path = dat_dir + "/" + table_files[i];
    platform::FileError fe;
    auto bytes = platform::read_file(path, &fe);
    if (!bytes) {
      return file_read_error(path, fe.code, fe.kind == platform::FileError::Kind::not_regular,
                             fe.kind == platform::FileError::Kind::too_large);
    }
    if (auto err = parsers[i](*bytes, t)) {
      // The item parser knows only the bare file name, so the path that was opened takes its
      // place.
      err->file = path;
      return err;
    }
  }
  return std::nullopt;
}

}  // namespace game
