#pragma once
#include <QImage>
#include <string>
#include <utility>

#include "platform/color.h"

namespace platform {

// Counts every change to any component or canvas, so a front end can tell in one comparison
// whether anything at all needs to be shown anew.
inline unsigned long long& change_count() {
  static unsigned long long n = 0;
  return n;
}
// The same for canvases alone: a front end that is told of every other change by name (see
// Component::log_changes_to) need look at its pictures only when this moved.
inline unsigned long long& canvas_change_count() {
  static unsigned long long n = 0;
  return n;
}

// The drawing surface of a picture component: a fixed-size RGB image.
// Stretching is always nearest neighbour, as the game's pixel art expects.
class Canvas {
 public:
  Canvas() = default;
  Canvas(int width, int height);

  // Loads a Windows bitmap file. On any failure returns false and leaves the canvas as it was.
  bool load_bitmap(const std::string& path);
  // The same from bytes already read (for tests and fuzzing).
  bool load_bitmap_bytes(const std::string& bytes);

  int width() const { return image_.width(); }
  int height() const { return image_.height(); }
  bool empty() const { return image_.isNull(); }
  Color pixel(int x, int y) const;

  // Resizes, keeping the top-left pixels; new pixels are black.
  void resize(int width, int height);
  void fill_rect(int x1, int y1, int x2, int y2, Color brush);
  void frame_rect(int x1, int y1, int x2, int y2, Color pen, int pen_width);
  // Copies src's rectangle (sx1,sy1)-(sx2,sy2) stretched onto our (dx1,dy1)-(dx2,dy2).
  void copy_rect(int dx1, int dy1, int dx2, int dy2, const Canvas& src, int sx1, int sy1, int sx2, int sy2);
  // Writes one line of text (UTF-8) with its top-left corner at (x, y), over what is there.
  // Needs the font system: without a running GUI application nothing is drawn.
  void draw_text(int x, int y, const std::string& utf8, Color color, const char* family, int px, bool bold);

  const QImage& image() const { return image_; }
  // Bumped on every change, so a front end knows when to redraw.
  unsigned revision() const { return revision_; }
  // The part of the picture changed since the last call (empty when nothing was), so a front end
  // need show only that part anew.
  QRect take_changed_area() { return std::exchange(changed_area_, QRect()); }

 private:
  bool take(QImage img);  // false (canvas unchanged) for a null image
  QImage image_;
  void changed(const QRect& area) {
    if (area.isValid()) changed_area_ |= area & image_.rect();
    ++revision_;
    ++change_count();
    ++canvas_change_count();
  }
  void changed() { changed(image_.rect()); }
  unsigned revision_ = 0;
  QRect changed_area_;
};

}  // namespace platform
