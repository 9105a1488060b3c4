#pragma once
#include <cstddef>
#include <cstdint>
#include <string>

// The readers of every outside file, as the fuzz targets and the corpus replay feed them. Each
// returns false when what it read breaks a promise of the reader (beyond not crashing).
namespace fuzz {

bool save_reader(const std::uint8_t* data, std::size_t size);
bool name_table(const std::uint8_t* data, std::size_t size);
bool job_table(const std::uint8_t* data, std::size_t size);
bool magic_table(const std::uint8_t* data, std::size_t size);
bool aiko_table(const std::uint8_t* data, std::size_t size);
bool item_table(const std::uint8_t* data, std::size_t size);
bool f_table(const std::uint8_t* data, std::size_t size);
bool bitmap(const std::uint8_t* data, std::size_t size);
bool script_parser(const std::uint8_t* data, std::size_t size);
bool settings(const std::uint8_t* data, std::size_t size);

using Entry = bool (*)(const std::uint8_t*, std::size_t);
struct Target {
  const char* name;  // also the corpus folder's name
  Entry entry;
};
inline constexpr Target targets[] = {
    {"save_reader", save_reader}, {"name_table", name_table}, {"job_table", job_table},
    {"magic_table", magic_table}, {"aiko_table", aiko_table}, {"item_table", item_table},
    {"f_table", f_table},         {"bitmap", bitmap},         {"script_parser", script_parser},
    {"settings", settings},
};

}  // namespace fuzz
