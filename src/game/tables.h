#pragma once
#include <array>
#include <optional>
#include <string>
#include <vector>

#include "game/reader.h"

namespace game {

// One skill level's record: five lines in the table file.
struct tmagic {
  std::string name;     // shown as 【name】
  std::string unused;   // read but never used
  std::string power;    // spirit power text
  std::string mp_cost;  // MP cost text (display only)
  std::string comment;  // "0" means none
};

// One catalogue entry: four lines in the table file.
struct titem {
  std::string name;  // empty = no item
  std::string about;
  int kind = 0;
  int value = 0;
};

inline constexpr int name_count = 226;
inline constexpr int job_count = 100;
inline constexpr int magic_count = 256;
inline constexpr int aiko_count = 256;
inline constexpr int item_count_max = 769;
inline constexpr int f_count = 100;

// The six tables, read once at start, in this order.
struct Tables {
  std::array<std::string, name_count> name_table;
  std::array<std::string, job_count> job_table;
  std::array<tmagic, magic_count> magic_table;
  std::array<std::string, aiko_count> aiko_table;
  std::array<titem, item_count_max> item_table;
  std::array<std::string, f_count> f_table;
};

// File names inside dat/, in reading order.
inline const std::array<const char*, 6> table_files = {"name.dat", "e_job.dat", "magic.dat",
                                                        "aiko.dat", "item.dat",  "f.dat"};

// Each parser reads exactly its count of records from the first line; a short file leaves the
// rest empty or 0. Only the item table holds integers, so only it can fail on a malformed number.
void parse_name_table(const std::string& bytes, Tables& t);
void parse_job_table(const std::string& bytes, Tables& t);
void parse_magic_table(const std::string& bytes, Tables& t);
void parse_aiko_table(const std::string& bytes, Tables& t);
std::optional<ReadError> parse_item_table(const std::string& bytes, Tables& t);
void parse_f_table(const std::string& bytes, Tables& t);

// Reads the six files from `dat_dir` in order; stops at the first failure (missing or unreadable
// file, malformed number), leaving that table and the ones after it as they were.
std::optional<ReadError> load_tables(const std::string& dat_dir, Tables& t);

}  // namespace game
