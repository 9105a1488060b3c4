// Pictures read ahead on a thread during the start: the start must end up with exactly the
// pictures it would have read itself, and nothing read ahead may outlive the start.
#include "platform/preload.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <iterator>

#include "platform/canvas.h"
#include "platform/headless_host.h"
#include "support/program_dir.h"
#include "support/scripted_random.h"
#include "ui/game.h"
#include "ui/lifecycle.h"

namespace {

// Every picture of the window, as pixels.
std::vector<QImage> pictures(ui::Game& g) {
  std::vector<QImage> out;
  for (ui::Component* c : g.form.all()) out.push_back(c->canvas().image());
  return out;
}

std::vector<QImage> start_pictures(ProgramDir& dir, bool read_ahead) {
  platform::HeadlessHost host(dir.path());
  ScriptedRandom rng;
  ui::Game g(host, rng);
  if (read_ahead) platform::preload_bitmaps(dir.path() + "/cg", ui::start_picture_files());
  ui::start_placement(g);
  platform::end_preload();
  return pictures(g);
}

// Writes a bitmap of one colour.
void put_bitmap(const ProgramDir& dir, const std::string& name, int w, int h, QRgb colour) {
  QImage img(w, h, QImage::Format_RGB32);
  img.fill(colour);
  ASSERT_TRUE(img.save(QString::fromStdString(dir.cg(name)), "BMP"));
}

// The bitmap Qt writes for an image.
std::string bmp_bytes(const ProgramDir& dir, const QImage& img) {
  const std::string path = dir.path() + "/written.bmp";
  EXPECT_TRUE(img.save(QString::fromStdString(path), "BMP"));
  std::ifstream in(path, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), {});
}

QImage pattern(int w, int h, QImage::Format format) {
  QImage img(w, h, QImage::Format_RGB32);
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < w; ++x) img.setPixel(x, y, qRgb(x * 40 % 256, y * 70 % 256, (x + y) * 25 % 256));
  return format == QImage::Format_RGB32 ? img : img.convertToFormat(format);
}

// A 24-bit bitmap written as rows from the top (a negative height), with a gap before the pixels.
std::string top_down_24_bit(const QImage& img, int gap) {
  const int stride = (img.width() * 3 + 3) & ~3;
  std::string b(54 + gap + stride * img.height(), '\0');
  auto put = [&](int at, std::uint32_t v, int n) {
    for (int i = 0; i < n; ++i) b[at + i] = static_cast<char>(v >> (8 * i));
  };
  b[0] = 'B', b[1] = 'M';
  put(2, b.size(), 4);
  put(10, 54 + gap, 4);
  put(14, 40, 4);
  put(18, img.width(), 4);
  put(22, static_cast<std::uint32_t>(-img.height()), 4);
  put(26, 1, 2);
  put(28, 24, 2);
  for (int y = 0; y < img.height(); ++y)
    for (int x = 0; x < img.width(); ++x) {
      QRgb p = img.pixel(x, y);
      const int at = 54 + gap + y * stride + x * 3;
      b[at] = static_cast<char>(qBlue(p)), b[at + 1] = static_cast<char>(qGreen(p)),
      b[at + 2] = static_cast<char>(qRed(p));
    }
  return b;
}

}  // namespace

// Every bitmap decodes to what Qt's own reader makes of it, in the canvas's format; the plain
// 24-bit ones (all of the game's) are decoded without it. A file cut short is a broken picture
// (Qt's reader would leave the missing rows as whatever lay in memory).
TEST(Preload, BitmapsDecodeAsQtReadsThem) {
  ProgramDir dir;
  const std::string plain = bmp_bytes(dir, pattern(5, 3, QImage::Format_RGB32));
  struct Case {
    const char* what;
    std::string bytes;
    bool decodes;
  } cases[] = {
      {"24-bit, odd width (padded rows)", plain, true},
      {"24-bit, one pixel", bmp_bytes(dir, pattern(1, 1, QImage::Format_RGB32)), true},
      {"24-bit, rows from the top, pixels after a gap",
       top_down_24_bit(pattern(3, 4, QImage::Format_RGB32), 6), true},
      {"8-bit with a palette", bmp_bytes(dir, pattern(6, 2, QImage::Format_Indexed8)), true},
      {"32-bit", bmp_bytes(dir, pattern(4, 4, QImage::Format_ARGB32)), true},
      {"24-bit cut short", plain.substr(0, plain.size() - 7), false},
      {"24-bit header only", plain.substr(0, 54), false},
      {"not a bitmap", "GIF89a" + std::string(60, 'x'), false},
      {"nothing", "", false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    const QImage ours = platform::decode_bitmap(c.bytes);
    EXPECT_EQ(!ours.isNull(), c.decodes);
    if (!c.decodes) continue;
    QImage qt;
    ASSERT_TRUE(qt.loadFromData(QByteArray::fromStdString(c.bytes), "BMP"));
    EXPECT_EQ(ours, qt.convertToFormat(QImage::Format_RGB32));
    EXPECT_EQ(ours.format(), QImage::Format_RGB32);
  }
  EXPECT_EQ(platform::decode_bitmap(top_down_24_bit(pattern(3, 4, QImage::Format_RGB32), 0)),
            pattern(3, 4, QImage::Format_RGB32));
}

// The same pictures in the same components, broken and missing files included.
TEST(Preload, TheStartGetsThePicturesItWouldHaveRead) {
  for (bool broken : {false, true}) {
    SCOPED_TRACE(broken ? "with a missing and a broken picture" : "all pictures present");
    ProgramDir dir;
    if (broken) {
      dir.remove("cg/unit19.bmp");
      dir.write("cg/room.bmp", "BM this is no bitmap at all.........");
    }
    const std::vector<QImage> read_ahead = start_pictures(dir, true), direct = start_pictures(dir, false);
    ASSERT_EQ(read_ahead.size(), direct.size());
    int loaded = 0;
    for (std::size_t i = 0; i < direct.size(); ++i) {
      EXPECT_EQ(read_ahead[i], direct[i]) << i;
      loaded += !direct[i].isNull();
    }
    EXPECT_GT(loaded, 10);
  }
}

// The start takes what was read ahead, not the files as they are by the time it loads them.
TEST(Preload, TheStartUsesWhatWasReadAhead) {
  ProgramDir dir;
  platform::preload_bitmaps(dir.path() + "/cg", ui::start_picture_files());
  platform::wait_for_preload();
  for (const std::string& name : ui::start_picture_files()) put_bitmap(dir, name, 3, 3, qRgb(1, 2, 3));
  platform::HeadlessHost host(dir.path());
  ScriptedRandom rng;
  ui::Game g(host, rng);
  ui::start_placement(g);
  platform::end_preload();
  EXPECT_NE(g.form.cg.canvas().width(), 3);
  EXPECT_NE(g.form.room.canvas().width(), 3);
  EXPECT_NE(g.form.Image17.canvas().width(), 3);
}

// The list read ahead is every picture the start loads: with the folder gone once they are read,
// the start still has them all.
TEST(Preload, TheStartLoadsOnlyWhatIsReadAhead) {
  ProgramDir dir;
  const std::vector<QImage> direct = start_pictures(dir, false);
  platform::preload_bitmaps(dir.path() + "/cg", ui::start_picture_files());
  platform::wait_for_preload();
  std::filesystem::remove_all(dir.path() + "/cg");
  platform::HeadlessHost host(dir.path());
  ScriptedRandom rng;
  ui::Game g(host, rng);
  ui::start_placement(g);
  platform::end_preload();
  EXPECT_EQ(pictures(g), direct);
}

// Only the read-ahead files, and only until the start is over: later loads read their files.
TEST(Preload, LaterLoadsReadTheirFiles) {
  ProgramDir dir;
  put_bitmap(dir, "a.bmp", 2, 2, qRgb(255, 0, 0));
  platform::preload_bitmaps(dir.path() + "/cg", {"a.bmp"});
  platform::wait_for_preload();
  put_bitmap(dir, "new.bmp", 4, 4, qRgb(0, 0, 255));
  platform::Canvas c;
  EXPECT_TRUE(c.load_bitmap(dir.cg("a.bmp")));
  platform::Canvas fresh;
  ASSERT_TRUE(fresh.load_bitmap(dir.cg("new.bmp")));  // not read ahead
  EXPECT_EQ(fresh.width(), 4);
  platform::end_preload();

  put_bitmap(dir, "a.bmp", 5, 5, qRgb(0, 0, 0));
  ASSERT_TRUE(c.load_bitmap(dir.cg("a.bmp")));
  EXPECT_EQ(c.width(), 5) << "read again after the start";
  dir.remove("cg/a.bmp");
  EXPECT_FALSE(c.load_bitmap(dir.cg("a.bmp")));
  EXPECT_EQ(c.width(), 5) << "a failed load leaves the canvas as it was";
}
