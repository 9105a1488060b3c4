#pragma once
// Text in one of the game's fonts, measured and drawn the same way by labels, box captions,
// buttons and list rows.
#include <QFont>
#include <QFontMetrics>
#include <QHash>
#include <QPointF>
#include <QString>

#include "platform/component.h"

class QPainter;

namespace app {

// Full-width forms: the full-width Latin letters, digits and signs (１, Ａ, ：, ￥).
inline bool full_width_form(QChar c) {
  const char16_t u = c.unicode();
  return (u >= 0xFF01 && u <= 0xFF5E) || (u >= 0xFFE0 && u <= 0xFFE6);
}

// One of the game's fonts at a zoom, in device pixels. A proportional face draws its full-width
// forms from the fixed face of the same design (platform::full_width_face), a full cell wide.
class GameText {
 public:
  explicit GameText(const platform::Font& f, int zoom = 1);
  GameText(const GameText&) = delete;
  GameText& operator=(const GameText&) = delete;
  // The one kept for the font at the zoom (and the language shown), for the window's thread:
  // its fonts, metrics and measured widths last from paint to paint.
  static const GameText& of(const platform::Font& f, int zoom = 1);
  const QFont& font() const { return main_; }
  int advance(QChar c) const;
  // Measured once for each text (a label's layout measures the same lines on every paint).
  int width(const QString& s) const;
  int ascent() const { return fm_.ascent(); }
  int descent() const { return fm_.descent(); }
  int height() const { return fm_.height(); }
  // Draws one line from the left end of its baseline, with the painter's pen.
  void draw(QPainter& p, QPointF baseline, const QString& line) const;

 private:
  template <typename F>
  void runs(const QString& line, F&& f) const;

  QFont main_, full_;
  QFontMetrics fm_, full_fm_;
  bool split_;
  mutable QHash<QString, int> widths_;
};

}  // namespace app
