#pragma once
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "platform/files.h"

namespace platform {

// The player's settings outside the save: an INI file of [section] headers and key=value lines
// (the zoom is "zoom" in [window]). Keys we do not know are kept as they were.
class Settings {
 public:
  // From the file's text; a line that is no header, key or comment is dropped.
  static Settings parse(const std::string& text);
  std::string format() const;

  std::optional<std::string> value(const std::string& section, const std::string& key) const;
  void set(const std::string& section, const std::string& key, const std::string& value);
  // A whole number within [lo, hi], else `fallback`.
  int integer(const std::string& section, const std::string& key, int lo, int hi, int fallback) const;

 private:
  struct Section {
    std::string name;
    std::vector<std::pair<std::string, std::string>> keys;
  };
  std::vector<Section> sections_;
};

// Settings files are a few lines; anything larger is no settings file of ours.
inline constexpr std::size_t max_settings_file = 64 * 1024;

// Reads the settings with the game's bounded reader: a missing file, or one that is no regular
// file (a FIFO, a device, a folder) or too large, gives empty settings; it never blocks.
Settings load_settings(const std::string& path);
// Writes them the atomic way, making their folder first.
std::optional<FileError> save_settings(const std::string& path, const Settings& s);

}  // namespace platform
