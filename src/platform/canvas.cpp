/*
 * Holds a picture in a QImage and changes it by replacing it whole or by writing its rows
 * directly. Loading and resizing swap in another image, while fills and copies clip to the canvas
 * and write 32-bit pixels through scanLine. Each path that alters the picture ends in changed(),
 * which gathers the dirty area and bumps the counters front ends compare.
 */
#include "platform/canvas.h"

#include <QPainter>
#include <algorithm>

#include "platform/preload.h"

namespace platform {

Canvas::Canvas(int width, int height) { resize(width, height); }

bool Canvas::load_bitmap(const std::string& path) { return take(load_bitmap_file(path)); }

bool Canvas::load_bitmap_bytes(const std::string& bytes) { return take(decode_bitmap(bytes)); }

bool Canvas::take(QImage img) {
  if (img.isNull()) return false;
  image_ = std::move(img);
  changed();
  return true;
}

// An empty canvas has zero width and height, so every position on it reads as black.
Color Canvas::pixel(int x, int y) const {
  if (x < 0 || y < 0 || x >= width() || y >= height()) return colors::black;
  QRgb p = image_.pixel(x, y);
  return rgb(qRed(p), qGreen(p), qBlue(p));
}

void Canvas::resize(int width, int height) {
  width = std::max(width, 0);
  height = std::max(height, 0);
  if (width == this->width() && height == this->height() && !image_.isNull()) return;
  QImage img(width, height, QImage::Format_RGB32);
  img.fill(qRgb(255, 255, 255));
  if (!image_.isNull()) {
    QPainter p(&img);
    p.drawImage(0, 0, image_);
  }
  image_ = img;
  changed();
}

void Canvas::fill_rect(int x1, int y1, int x2, int y2, Color brush) {
  if (image_.isNull()) return;
  // Windows rectangles leave out their right and bottom edges.
  x1 = std::clamp(x1, 0, width());
  x2 = std::clamp(x2, 0, width());
  y1 = std::clamp(y1, 0, height());
  y2 = std::clamp(y2, 0, height());
  QRgb c = qRgb(brush.r, brush.g, brush.b);
  for (int y = y1; y < y2; ++y) {
    auto* line = reinterpret_cast<QRgb*>(image_.scanLine(y));
    std::fill(line + x1, line + x2, c);
  }
  // A fill wholly off the canvas adds no dirty area but still bumps the revision.
  changed(QRect(x1, y1, x2 - x1, y2 - y1));
}

void Canvas::frame_rect(int x1, int y1, int x2, int y2, Color pen, int pen_width) {
  // Each pass draws a ring one pixel thick, i pixels further in: a 10 by 10 frame of width 2
  // leaves 6 by 6 untouched.
  for (int i = 0; i < pen_width; ++i) {
    fill_rect(x1 + i, y1 + i, x2 - i, y1 + i + 1, pen);
    fill_rect(x1 + i, y2 - i - 1, x2 - i, y2 - i, pen);
    fill_rect(x1 + i, y1 + i, x1 + i + 1, y2 - i, pen);
    fill_rect(x2 - i - 1, y1 + i, x2 - i, y2 - i, pen);
  }
}

void Canvas::copy_rect(int dx1, int dy1, int dx2, int dy2, const Canvas& src, int sx1, int sy1, int sx2,
                       int sy2) {
  if (image_.isNull()) return;
  int dw = dx2 - dx1, dh = dy2 - dy1;
  // Leaving here also keeps the divisions below from dividing by zero.
  if (dw == 0 || dh == 0) return;
  const bool blank = src.image_.isNull();
  // An unstretched copy that lies inside both pictures is row by row (the battle's overlays
  // save and restore the whole picture every frame).
  if (!blank && dw > 0 && dh > 0 && dw == sx2 - sx1 && dh == sy2 - sy1 && dx1 >= 0 && dy1 >= 0 && sx1 >= 0 &&
      sy1 >= 0 && dx2 <= width() && dy2 <= height() && sx2 <= src.width() && sy2 <= src.height() &&
      src.image_.format() == image_.format()) {
    // Holding this second reference makes scanLine detach image_, so overlapping rows are still
    // read as they were before the copy.
    const QImage from = src.image_;  // a shared copy: src may be this canvas
    for (int j = 0; j < dh; ++j)
      std::copy_n(reinterpret_cast<const QRgb*>(from.constScanLine(sy1 + j)) + sx1, dw,
                  reinterpret_cast<QRgb*>(image_.scanLine(dy1 + j)) + dx1);
    changed(QRect(dx1, dy1, dw, dh));
    return;
  }
  // Nearest neighbour: each target pixel takes the source pixel its centre falls on.
  for (int j = 0; j < std::abs(dh); ++j) {
    // A reversed target runs upwards from the excluded edge: dy1 = 10, dy2 = 6 gives rows 9, 8, 7,
    // 6.
    int y = dh > 0 ? dy1 + j : dy1 - 1 - j;
    if (y < 0 || y >= height()) continue;
    auto* line = reinterpret_cast<QRgb*>(image_.scanLine(y));
    // Two source rows over four target rows give offsets 0, 0, 1, 1; the product is widened first
    // so it cannot overflow int.
    int syj = sy1 + static_cast<int>((static_cast<long long>(2 * j + 1) * (sy2 - sy1)) / (2LL * std::abs(dh)));
    // Division truncates towards zero, so a mirrored source needs one less: from 4 to 0 over four
    // rows reads 3, 2, 1, 0.
    if (sy2 < sy1) syj -= 1;
    for (int i = 0; i < std::abs(dw); ++i) {
      int x = dw > 0 ? dx1 + i : dx1 - 1 - i;
      if (x < 0 || x >= width()) continue;
      int sxi = sx1 + static_cast<int>((static_cast<long long>(2 * i + 1) * (sx2 - sx1)) / (2LL * std::abs(dw)));
      if (sx2 < sx1) sxi -= 1;
      // An empty source paints white, whereas pixels that fall outside a real source leave the
      // target as it was.
      if (blank) {
        line[x] = qRgb(255, 255, 255);
      } else if (sxi >= 0 && syj >= 0 && sxi < src.width() && syj < src.height()) {
        line[x] = reinterpret_cast<const QRgb*>(src.image_.constScanLine(syj))[sxi];
      }
    }
  }
  // The target rectangle, whichever way it runs.
  changed(QRect(QPoint(std::min(dx1, dx2), std::min(dy1, dy2)), QPoint(std::max(dx1, dx2) - 1, std::max(dy1, dy2) - 1)));
}

}  // namespace platform
