#pragma once
// The drawings of art/: a palette of colour ramps and pictures made of shapes and
// pixel grids, rendered to plain RGB images. Nothing here depends on the time,
// the locale or the machine, so the same sources always give the same pixels.
#include <cstdint>
#include <string>
#include <vector>

namespace artgen {

struct Image {
  int width = 0;
  int height = 0;
  std::vector<std::uint32_t> rgb;  // 0xRRGGBB, row-major, top row first

  Image() = default;
  Image(int w, int h, std::uint32_t fill = 0) : width(w), height(h), rgb(static_cast<size_t>(w) * h, fill) {}
  std::uint32_t at(int x, int y) const { return rgb[static_cast<size_t>(y) * width + x]; }
  std::uint32_t& at(int x, int y) { return rgb[static_cast<size_t>(y) * width + x]; }
};

struct Picture {
  std::string name;      // file stem: written as name + ".bmp"
  std::string section;   // the drawing file it comes from, without ".art"
  bool is_file = true;   // false for parts that only serve other pictures (the figure cells)
  int show_width = 0;    // the size the game shows it at, for the contact sheet
  int show_height = 0;
  Image image;
};

// Reads art_dir/palette.txt and every art_dir/*.art (in name order) and renders all
// pictures, in the order they are written. Throws std::runtime_error naming the file
// and line of any mistake.
std::vector<Picture> render_all(const std::string& art_dir);

}  // namespace artgen
