#pragma once
#include <string>
#include <vector>

#include "art.h"

namespace artgen {

// One PNG with every picture file of `from`, each at the size the game shows it and named
// under it, grouped by the drawing file it comes from. Needs a QGuiApplication for the text.
struct SheetEntry {
  std::string file;     // "unit0.bmp"
  std::string section;  // "units"
  int show_width = 0, show_height = 0;
};
bool write_contact_sheet(const std::vector<SheetEntry>& entries, const std::string& from_dir,
                         const std::string& png_path, std::string& error);

}  // namespace artgen
