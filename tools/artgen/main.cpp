// artgen: renders the drawings of art/ into the game's picture files, and a contact sheet
// of those files for review.
//
//   artgen --out DIR [--art ART_DIR]
//   artgen --contact-sheet FILE.png --from DIR [--art ART_DIR]
#include <QGuiApplication>
#include <cstdio>
#include <cstdlib>
#include <exception>
#include <filesystem>
#include <fstream>
#include <string>

#include "art.h"
#include "bmp.h"
#include "sheet.h"

#ifndef ARTGEN_ART_DIR
// A relative path: without a build-defined one, the drawings are looked up from the working
// directory.
#define ARTGEN_ART_DIR "art"
#endif

namespace {

int usage() {
  std::fprintf(stderr,
               "usage: artgen --out DIR [--art ART_DIR]\n"
               "       artgen --contact-sheet FILE.png --from DIR [--art ART_DIR]\n");
  return 2;
}

int write_files(const std::vector<artgen::Picture>& pics, const std::string& out) {
  std::filesystem::create_directories(out);
  for (const auto& p : pics) {
    if (!p.is_file) continue;
    std::string path = out + "/" + p.name + ".bmp";
    std::ofstream f(path, std::ios::binary | std::ios::trunc);
    std::string bytes = artgen::encode_bmp(p.image);
    f.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
    // A failed open is caught here too, because the write on that stream then fails as well.
    if (!f) {
      std::fprintf(stderr, "artgen: cannot write %s\n", path.c_str());
      return 1;
    }
  }
  return 0;
}

}  // namespace

int main(int argc, char** argv) {
  std::string out, sheet, from, art = ARTGEN_ART_DIR;
  for (int i = 1; i < argc; ++i) {
    std::string a = argv[i];
    // Each option takes a value, so an option in last place is refused before its name is looked
    // at; that keeps argv[++i] below within range.
    if (i + 1 >= argc) return usage();
    if (a == "--out") out = argv[++i];
    else if (a == "--contact-sheet") sheet = argv[++i];
    else if (a == "--from") from = argv[++i];
    else if (a == "--art") art = argv[++i];
    else return usage();
  }
  // Equal emptiness means both modes or neither were asked for. A sheet also needs --from, which
  // --out ignores.
  if (out.empty() == sheet.empty() || (!sheet.empty() && from.empty())) return usage();

  std::vector<artgen::Picture> pics;
  try {
    pics = artgen::render_all(art);
  } catch (const std::exception& e) {
    std::fprintf(stderr, "artgen: %s\n", e.what());
    return 1;
  }
  // Leaves before any Qt application exists; only the sheet needs one.
  if (!out.empty()) return write_files(pics, out);

  // Text needs a font system; no display is needed for it.
  if (!std::getenv("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
  // Built after the platform variable is set, since the constructor reads it, and before the sheet
  // draws text.
  QGuiApplication app(argc, argv);
  std::vector<artgen::SheetEntry> entries;
  // Only names, sections and sizes go to the sheet; its pixels are read back from the files in
  // --from.
  for (const auto& p : pics)
    if (p.is_file) entries.push_back({p.name + ".bmp", p.section, p.show_width, p.show_height});
  std::string error;
  // Also false when pictures are missing, though the PNG has been saved by then.
  if (!artgen::write_contact_sheet(entries, from, sheet, error)) {
    std::fprintf(stderr, "artgen: %s\n", error.c_str());
    return 1;
  }
  return 0;
}
