#pragma once
#include <optional>
#include <string>

#include "game/reader.h"
#include "game/state.h"

namespace game {

inline constexpr int save_lines = 1966;

// The 1966 lines of the save file, each ended by CR LF.
std::string serialize_save(const tmy& my);

// Reads a save file's bytes into `my`, field by field in file order. A short file leaves the
// missing tail 0 or empty. On a malformed number it stops there and names the line; the fields
// read before it keep their new values, the rest stay as they were.
std::optional<ReadError> parse_save(const std::string& bytes, tmy& my);

// Whether the bytes are a whole save, as the game writes one: exactly its 1966 lines, each ended
// by CR LF, and a number on every line that holds one. An empty file, one cut short (a save
// stopped half-way by an outside tool, a recording written over it by mistake) or one padded
// with blank lines is not: the tolerant field reader would load it as a hero of zeros. Names the
// first line that breaks it (`cut_short`: the lines there are).
std::optional<ReadError> check_whole(const std::string& bytes);

// A save the game may play on: whole, and every field reads.
std::optional<ReadError> read_save(const std::string& bytes, tmy& my);

}  // namespace game
