// The pictures of cg/: every file the game loads is there, is a plain Windows bitmap of
// its size, loads through the game's own loader, and comes out of artgen byte for byte
// the same each time.
#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <set>
#include <string>
#include <vector>

#include "platform/canvas.h"

namespace {

namespace fs = std::filesystem;

const fs::path kCg = fs::path(LUMINACLE3_BUILD_DIR) / "cg";

struct Picture {
  std::string file;
  int width, height;
};

// Every picture of cg/ with its size in the file.
std::vector<Picture> all_pictures() {
  std::vector<Picture> v = {
      {"map.bmp", 200, 200},  {"char-1.bmp", 64, 64}, {"ghost.bmp", 64, 64}, {"f.bmp", 640, 64},
      {"jau.bmp", 140, 140},  {"jau2.bmp", 140, 140}, {"jau3.bmp", 140, 140}, {"room.bmp", 80, 80},
      {"title.bmp", 179, 118}, {"hero.bmp", 51, 87},  {"icon.bmp", 32, 32},
  };
  for (int i = 0; i <= 25; ++i) v.push_back({"unit" + std::to_string(i) + ".bmp", 64, 64});
  for (int i = 2; i <= 12; ++i) v.push_back({"boss" + std::to_string(i) + ".bmp", 64, 64});
  for (int i = 1; i <= 6; ++i) v.push_back({"o" + std::to_string(i) + ".bmp", 64, 64});
  for (int i = 1; i <= 5; ++i) v.push_back({"hana" + std::to_string(i) + ".bmp", 137, 137});
  return v;
}

std::string read_file(const fs::path& p) {
  std::ifstream in(p, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

std::uint32_t u32(const std::string& b, size_t at) {
  return static_cast<std::uint8_t>(b[at]) | static_cast<std::uint8_t>(b[at + 1]) << 8 |
         static_cast<std::uint8_t>(b[at + 2]) << 16 | static_cast<std::uint32_t>(static_cast<std::uint8_t>(b[at + 3])) << 24;
}
std::uint16_t u16(const std::string& b, size_t at) {
  return static_cast<std::uint16_t>(static_cast<std::uint8_t>(b[at]) | static_cast<std::uint8_t>(b[at + 1]) << 8);
}

platform::Canvas load(const std::string& file) {
  platform::Canvas c;
  EXPECT_TRUE(c.load_bitmap((kCg / file).string())) << file;
  return c;
}

int brightness(platform::Color c) { return c.r + c.g + c.b; }

TEST(Art, EveryPictureIsAPlainBitmapOfItsSizeAndLoads) {
  for (const auto& pic : all_pictures()) {
    SCOPED_TRACE(pic.file);
    const std::string b = read_file(kCg / pic.file);
    ASSERT_GE(b.size(), 54u) << "missing or truncated";
    // 24-bit BI_RGB with a 40-byte header, rows bottom-up (positive height) padded to 4 bytes:
    // the one form every bitmap reader understands.
    EXPECT_EQ(b.substr(0, 2), "BM");
    EXPECT_EQ(u32(b, 2), b.size());
    EXPECT_EQ(u32(b, 10), 54u);
    EXPECT_EQ(u32(b, 14), 40u);
    EXPECT_EQ(static_cast<int>(u32(b, 18)), pic.width);
    EXPECT_EQ(static_cast<int>(u32(b, 22)), pic.height);
    EXPECT_EQ(u16(b, 26), 1);
    EXPECT_EQ(u16(b, 28), 24);
    EXPECT_EQ(u32(b, 30), 0u);
    const size_t row = (static_cast<size_t>(pic.width) * 3 + 3) / 4 * 4;
    ASSERT_EQ(b.size(), 54 + row * pic.height);

    platform::Canvas c = load(pic.file);
    ASSERT_EQ(c.width(), pic.width);
    ASSERT_EQ(c.height(), pic.height);
    // The loader sees the same pixels the file holds, bottom row first, blue-green-red.
    for (int y = 0; y < pic.height; y += 7)
      for (int x = 0; x < pic.width; x += 5) {
        size_t at = 54 + row * (pic.height - 1 - y) + 3 * x;
        platform::Color want = platform::rgb(static_cast<std::uint8_t>(b[at + 2]),
                                             static_cast<std::uint8_t>(b[at + 1]),
                                             static_cast<std::uint8_t>(b[at]));
        ASSERT_EQ(c.pixel(x, y), want) << "at " << x << "," << y;
      }
  }
}

// Pictures come out the right way up and in the right colour order: a mistake in either
// leaves every size check happy and turns the sea red or the sky into grass.
TEST(Art, PicturesAreUprightAndInTheirColours) {
  platform::Canvas pet = load("jau.bmp");
  platform::Color sky = pet.pixel(70, 4), grass = pet.pixel(70, 136);
  EXPECT_GT(sky.b, sky.r);
  EXPECT_GT(grass.g, grass.r);
  EXPECT_GT(grass.g, grass.b);

  platform::Canvas map = load("map.bmp");
  for (auto [x, y] : {std::pair{2, 100}, {197, 100}, {100, 197}}) {
    platform::Color sea = map.pixel(x, y);
    EXPECT_GT(sea.b, sea.r) << x << "," << y;
  }
}

// The ending writes its star count in white over the picture's top left (at 16,16 of the
// 537 x 353 it is stretched to), so that corner must stay dark.
TEST(Art, EndingLeavesRoomForItsWhiteText) {
  platform::Canvas title = load("title.bmp");
  const int x1 = 90 * title.width() / 537, y1 = 90 * title.height() / 353;
  long sum = 0, n = 0;
  for (int y = 0; y < y1; ++y)
    for (int x = 0; x < x1; ++x, ++n) sum += brightness(title.pixel(x, y));
  EXPECT_LT(sum / n, 3 * 40);
}

std::vector<std::uint32_t> pixels(const platform::Canvas& c, int x0, int w) {
  std::vector<std::uint32_t> v;
  for (int y = 0; y < c.height(); ++y)
    for (int x = x0; x < x0 + w; ++x) {
      platform::Color p = c.pixel(x, y);
      v.push_back(static_cast<std::uint32_t>(p.r) << 16 | p.g << 8 | p.b);
    }
  return v;
}

// Every portrait and figure has a drawn subject and none is a copy of another. A backdrop
// alone (a gradient, rays, a display card) has at most a handful of colours in its middle;
// any creature drawn over it brings outline, shadow, base and light of several hues.
TEST(Art, PortraitsAndFiguresAreDrawnAndAllDifferent) {
  struct Cell {
    std::string name;
    std::vector<std::uint32_t> px;
  };
  std::vector<Cell> cells;
  for (int i = 0; i <= 25; ++i) cells.push_back({"unit" + std::to_string(i), pixels(load("unit" + std::to_string(i) + ".bmp"), 0, 64)});
  for (int i = 2; i <= 12; ++i) cells.push_back({"boss" + std::to_string(i), pixels(load("boss" + std::to_string(i) + ".bmp"), 0, 64)});
  for (int i = 1; i <= 6; ++i) cells.push_back({"o" + std::to_string(i), pixels(load("o" + std::to_string(i) + ".bmp"), 0, 64)});
  cells.push_back({"ghost", pixels(load("ghost.bmp"), 0, 64)});
  cells.push_back({"char-1", pixels(load("char-1.bmp"), 0, 64)});
  platform::Canvas strip = load("f.bmp");
  for (int i = 0; i < 10; ++i) cells.push_back({"f.bmp cell " + std::to_string(i), pixels(strip, 64 * i, 64)});

  for (size_t i = 0; i < cells.size(); ++i) {
    std::set<std::uint32_t> middle;
    for (int y = 16; y < 48; ++y)
      for (int x = 16; x < 48; ++x) middle.insert(cells[i].px[static_cast<size_t>(y) * 64 + x]);
    EXPECT_GE(middle.size(), 8u) << cells[i].name << " looks empty";
    for (size_t j = 0; j < i; ++j) EXPECT_NE(cells[i].px, cells[j].px) << cells[i].name << " == " << cells[j].name;
  }
}

TEST(Art, GeneratorIsReproducible) {
  char tmpl[] = "/tmp/art_test_XXXXXX";
  ASSERT_NE(mkdtemp(tmpl), nullptr);
  const fs::path out = tmpl;
  const std::string cmd = std::string("\"") + LUMINACLE3_ARTGEN + "\" --out \"" + out.string() + "\"";
  ASSERT_EQ(std::system(cmd.c_str()), 0) << cmd;
  for (const auto& pic : all_pictures()) {
    const std::string built = read_file(kCg / pic.file), again = read_file(out / pic.file);
    EXPECT_FALSE(again.empty()) << pic.file;
    EXPECT_TRUE(built == again) << pic.file << " differs between two runs";
  }
  fs::remove_all(out);
}

}  // namespace
