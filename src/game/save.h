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

}  // namespace game
