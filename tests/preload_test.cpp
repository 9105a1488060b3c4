// Pictures read ahead on a thread during the start: the start must end up with exactly the
// pictures it would have read itself, and nothing read ahead may outlive the start.
#include "platform/preload.h"

#include <gtest/gtest.h>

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
  if (read_ahead) platform::preload_bitmaps(dir.path() + "/cg");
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

}  // namespace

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

// Only the read-ahead files, and only until the start is over: later loads read their files.
TEST(Preload, LaterLoadsReadTheirFiles) {
  ProgramDir dir;
  put_bitmap(dir, "a.bmp", 2, 2, qRgb(255, 0, 0));
  platform::preload_bitmaps(dir.path() + "/cg");
  put_bitmap(dir, "new.bmp", 4, 4, qRgb(0, 0, 255));
  platform::Canvas c;
  EXPECT_TRUE(c.load_bitmap(dir.cg("a.bmp")));
  platform::Canvas fresh;
  ASSERT_TRUE(fresh.load_bitmap(dir.cg("new.bmp")));  // not in the folder when reading started
  EXPECT_EQ(fresh.width(), 4);
  platform::end_preload();

  put_bitmap(dir, "a.bmp", 5, 5, qRgb(0, 0, 0));
  ASSERT_TRUE(c.load_bitmap(dir.cg("a.bmp")));
  EXPECT_EQ(c.width(), 5) << "read again after the start";
  dir.remove("cg/a.bmp");
  EXPECT_FALSE(c.load_bitmap(dir.cg("a.bmp")));
  EXPECT_EQ(c.width(), 5) << "a failed load leaves the canvas as it was";
}
