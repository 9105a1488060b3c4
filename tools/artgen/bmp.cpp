/*
 * Serialises an image into one in-memory string: a 54-byte header, then the pixel rows. put32 is
 * built on put16, so header numbers come out low byte first whatever the host's byte order.
 */
#include "bmp.h"

#include <cstdint>

namespace artgen {
namespace {

void put16(std::string& s, std::uint32_t v) {
  s.push_back(static_cast<char>(v & 255));
  s.push_back(static_cast<char>((v >> 8) & 255));
}
void put32(std::string& s, std::uint32_t v) {
  put16(s, v & 0xFFFF);
  put16(s, v >> 16);
}

}  // namespace

std::string encode_bmp(const Image& img) {
  // Rounds the row up to a multiple of four: width 3 gives 9 pixel bytes and a 12-byte row, so 3
  // zeros follow the pixels.
  const std::uint32_t row = (static_cast<std::uint32_t>(img.width) * 3 + 3) & ~3u;
  const std::uint32_t data = row * static_cast<std::uint32_t>(img.height);
  std::string s;
  s.reserve(54 + data);
  // BITMAPFILEHEADER
  s += "BM";
  put32(s, 54 + data);
  put32(s, 0);
  put32(s, 54);
  // BITMAPINFOHEADER
  put32(s, 40);
  put32(s, static_cast<std::uint32_t>(img.width));
  put32(s, static_cast<std::uint32_t>(img.height));  // positive: bottom-up
  put16(s, 1);
  put16(s, 24);
  put32(s, 0);  // BI_RGB
  put32(s, data);
  put32(s, 2835);
  put32(s, 2835);
  put32(s, 0);
  put32(s, 0);
  for (int y = img.height - 1; y >= 0; --y) {
    for (int x = 0; x < img.width; ++x) {
      std::uint32_t c = img.at(x, y);
      // 0xRRGGBB goes out as blue, green, red.
      s.push_back(static_cast<char>(c & 255));
      s.push_back(static_cast<char>((c >> 8) & 255));
      s.push_back(static_cast<char>((c >> 16) & 255));
    }
    for (std::uint32_t p = static_cast<std::uint32_t>(img.width) * 3; p < row; ++p) s.push_back(0);
  }
  return s;
}

}  // namespace artgen
