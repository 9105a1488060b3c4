#pragma once
#include <stdio.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <string>

// The offscreen platform with two screens of a desktop: a 3840 × 2160 one first (room for the
// window at ×4, where every window opens) and a 1920 × 1080 one right of it. The value for
// QT_QPA_PLATFORM, for this process and for the programs a test starts.
inline const std::string& offscreen_platform() {
  static const std::string value = [] {
    const std::string path = (std::filesystem::temp_directory_path() / "luminacle3-offscreen-screens-1.json").string();
    if (!std::filesystem::exists(path)) {
      // Written whole under another name and renamed, as tests run side by side.
      const std::string part = path + "." + std::to_string(::getpid());
      std::ofstream(part) << R"({"screens": [
  {"name": "big", "x": 0, "y": 0, "width": 3840, "height": 2160, "logicalDpi": 96, "dpr": 1},
  {"name": "hd", "x": 3840, "y": 0, "width": 1920, "height": 1080, "logicalDpi": 96, "dpr": 1}
]})";
      ::rename(part.c_str(), path.c_str());
    }
    return "offscreen:configfile=" + path;
  }();
  return value;
}
