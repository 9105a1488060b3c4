/*
 * Hands raw bytes to the readers of outside data and answers whether what they made of them keeps
 * their promises: true when kept, false when broken. Each entry copies the bytes into a string,
 * parses them into a fresh object and inspects that, keeping nothing for the next call. Tables are
 * checked for line ends within their texts, while a save, a script or settings are also read a
 * second time. Refusing bad input is fine, as long as the refusal itself is well formed.
 */
#include "entry_points.h"

#include <memory>

#include "game/save.h"
#include "game/tables.h"
#include "platform/canvas.h"
#include "platform/settings.h"
#include "script/events.h"

namespace fuzz {

namespace {

std::string bytes_of(const std::uint8_t* data, std::size_t size) {
  return std::string(reinterpret_cast<const char*>(data), size);
}

// A text read from a line holds no line end: it could not be written back as one line.
bool one_line(const std::string& s) { return s.find_first_of("\r\n") == std::string::npos; }

template <std::size_t N>
bool all_one_line(const std::array<std::string, N>& texts) {
  for (const auto& s : texts)
    if (!one_line(s)) return false;
  return true;
}

}  // namespace

bool save_reader(const std::uint8_t* data, std::size_t size) {
  game::tmy my;
  if (auto err = game::parse_save(bytes_of(data, size), my)) return err->line >= 1;
  if (!one_line(my.hero_name) || !one_line(my.spirit_name) || !one_line(my.pet_name)) return false;
  // Whatever was read is written back and read again to the very same record.
  const std::string written = game::serialize_save(my);
  game::tmy again;
  if (game::parse_save(written, again)) return false;
  // Equal records show that writing lost nothing; equal texts show that the same record is written
  // the same way again.
  return again == my && game::serialize_save(again) == written;
}

bool name_table(const std::uint8_t* data, std::size_t size) {
  auto t = std::make_unique<game::Tables>();
  // Nothing is asked of the parse itself: whatever the table holds afterwards, even from broken
  // input, must be free of line ends.
  game::parse_name_table(bytes_of(data, size), *t);
  return all_one_line(t->name_table);
}

bool job_table(const std::uint8_t* data, std::size_t size) {
  auto t = std::make_unique<game::Tables>();
  game::parse_job_table(bytes_of(data, size), *t);
  return all_one_line(t->job_table);
}

bool magic_table(const std::uint8_t* data, std::size_t size) {
  auto t = std::make_unique<game::Tables>();
  game::parse_magic_table(bytes_of(data, size), *t);
  for (const auto& m : t->magic_table)
    if (!one_line(m.name) || !one_line(m.unused) || !one_line(m.power) || !one_line(m.mp_cost) ||
        !one_line(m.comment))
      return false;
  return true;
}

bool aiko_table(const std::uint8_t* data, std::size_t size) {
  auto t = std::make_unique<game::Tables>();
  game::parse_aiko_table(bytes_of(data, size), *t);
  return all_one_line(t->aiko_table);
}

bool item_table(const std::uint8_t* data, std::size_t size) {
  auto t = std::make_unique<game::Tables>();
  if (auto err = game::parse_item_table(bytes_of(data, size), *t)) return err->line >= 1;
  for (const auto& it : t->item_table)
    if (!one_line(it.name) || !one_line(it.about)) return false;
  return true;
}

bool f_table(const std::uint8_t* data, std::size_t size) {
  auto t = std::make_unique<game::Tables>();
  game::parse_f_table(bytes_of(data, size), *t);
  return all_one_line(t->f_table);
}

bool bitmap(const std::uint8_t* data, std::size_t size) {
  platform::Canvas c;
  // A refused picture must leave the canvas empty, not half filled.
  if (!c.load_bitmap_bytes(bytes_of(data, size))) return c.empty();
  // A picture that loaded can be drawn from, corner to corner.
  if (c.width() <= 0 || c.height() <= 0) return false;
  c.pixel(0, 0);
  // Coordinates end one short of the size; in a 1 by 1 picture this is (0, 0) again.
  c.pixel(c.width() - 1, c.height() - 1);
  return true;
}

bool script_parser(const std::uint8_t* data, std::size_t size) {
  const script::Script s = script::parse_script(bytes_of(data, size));
  // A script is taken whole or not at all: an error must come with a line from 1 up and without
  // events.
  if (!s.error.empty()) return s.error_line >= 1 && s.events.empty();
  // Every event read is its own line again: a recording of it replays the same.
  for (const script::Event& e : s.events) {
    const script::Parsed again = script::parse_line(e.line, e.line_no);
    if (!again.event || again.event->type != e.type || again.event->line != e.line) return false;
    if (e.line.size() > script::kMaxLine || !one_line(e.line)) return false;
  }
  return true;
}

bool settings(const std::uint8_t* data, std::size_t size) {
  const platform::Settings s = platform::Settings::parse(bytes_of(data, size));
  const int zoom = s.integer("window", "zoom", 1, 4, 1);
  if (zoom < 1 || zoom > 4) return false;
  // What is written reads back as itself.
  const std::string written = s.format();
  // The input itself is not compared, since its layout may differ from what format gives; only the
  // written form must be stable.
  return platform::Settings::parse(written).format() == written;
}

}  // namespace fuzz
