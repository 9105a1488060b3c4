/*
 * Builds the contact sheet in two passes. The first gives each picture and section title a
 * position and so finds the height, which the image needs at creation. The second loads each file
 * and paints it at its position. A file that fails to load gets a red box and is counted, and the
 * sheet is still saved before failure is reported.
 */
#include "sheet.h"

#include <QFont>
#include <QFontMetrics>
#include <QImage>
#include <QPainter>
#include <QString>
#include <algorithm>

namespace artgen {
namespace {

constexpr int kWidth = 1220;
constexpr int kGap = 12;
constexpr int kLabel = 16;
constexpr int kTitle = 24;

struct Placed {
  const SheetEntry* e;
  int x, y;
};

}  // namespace

bool write_contact_sheet(const std::vector<SheetEntry>& entries, const std::string& from_dir,
                         const std::string& png_path, std::string& error) {
  // Lay out first, to know the height: sections one under another, pictures left to right.
  std::vector<Placed> placed;
  std::vector<std::pair<std::string, int>> titles;
  int x = kGap, y = kGap, row_h = 0;
  std::string section;
  for (const auto& e : entries) {
    // Only neighbouring entries are compared, so a section that came back later would get a second
    // title.
    if (e.section != section) {
      if (!section.empty()) y += row_h + kGap;
      section = e.section;
      titles.emplace_back(section, y);
      y += kTitle;
      x = kGap;
      row_h = 0;
    }
    int w = std::max(e.show_width, 80), h = e.show_height + kLabel;
    // Wraps at 1208: pictures 400 wide land at x 12 and 424, and a third at 836 would end at 1236,
    // so it starts a new row. The x > kGap test keeps an overwide picture from leaving an empty
    // row behind.
    if (x + w > kWidth - kGap && x > kGap) {
      x = kGap;
      y += row_h + kGap;
      row_h = 0;
    }
    placed.push_back({&e, x, y});
    x += w + kGap;
    row_h = std::max(row_h, h);
  }
  y += row_h + kGap;

  QImage sheet(kWidth, y, QImage::Format_RGB32);
  sheet.fill(QColor(40, 40, 48));
  QPainter p(&sheet);
  p.setRenderHint(QPainter::SmoothPixmapTransform, false);
  QFont title_font("DejaVu Sans", 11, QFont::Bold);
  QFont name_font("DejaVu Sans", 8);
  p.setFont(title_font);
  p.setPen(QColor(255, 220, 120));
  for (auto& [t, ty] : titles) p.drawText(kGap, ty + 16, QString::fromStdString(t));

  int missing = 0;
  p.setFont(name_font);
  for (const auto& pl : placed) {
    const SheetEntry& e = *pl.e;
    QImage img;
    QRect r(pl.x, pl.y, e.show_width, e.show_height);
    if (img.load(QString::fromStdString(from_dir + "/" + e.file), "BMP")) {
      // Nearest neighbour, as the game stretches.
      p.drawImage(r, img.scaled(e.show_width, e.show_height, Qt::IgnoreAspectRatio, Qt::FastTransformation));
    } else {
      ++missing;
      p.fillRect(r, QColor(160, 0, 0));
    }
    p.setPen(QColor(230, 230, 230));
    p.drawText(QRect(pl.x, pl.y + e.show_height + 1, std::max(e.show_width, 80), kLabel - 2),
               Qt::AlignLeft | Qt::AlignVCenter, QString::fromStdString(e.file));
  }
  // Painting has to be finished before the image is saved.
  p.end();
  if (!sheet.save(QString::fromStdString(png_path), "PNG")) {
    error = "cannot write " + png_path;
    return false;
  }
  if (missing) {
    error = std::to_string(missing) + " picture file(s) missing or unreadable in " + from_dir;
    return false;
  }
  return true;
}

}  // namespace artgen
