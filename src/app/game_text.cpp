/*
 * Measures and draws a line of text that may mix two fonts: the line is cut into runs of one font
 * each, and width and drawing both add up the same run advances, so measured and painted text
 * agree.
 */
#include "app/game_text.h"

#include <QPainter>

#include "app/frontend.h"

namespace app {

namespace {

platform::Font full_width_font(const platform::Font& f) {
  platform::Font out = f;
  out.face = platform::full_width_face(f);
  return out;
}

}  // namespace

// The metrics are built from main_ and full_, which the class declares ahead of them; that member
// order must stay.
GameText::GameText(const platform::Font& f, int zoom)
    : main_(Frontend::font_for(f, zoom)),
      full_(Frontend::font_for(full_width_font(f), zoom)),
      fm_(main_),
      full_fm_(full_),
      split_(!platform::full_width_face(f).empty()) {}

int GameText::advance(QChar c) const {
  return split_ && full_width_form(c) ? full_fm_.horizontalAdvance(c) : fm_.horizontalAdvance(c);
}

// Calls `f(run, font, metrics)` for each run of the line drawn in one font, in order.
template <typename F>
void GameText::runs(const QString& line, F&& f) const {
  int start = 0;
  while (start < line.size()) {
    const bool full = split_ && full_width_form(line[start]);
    // Starting one past the run's first character means each pass consumes something, so the loop
    // ends.
    int end = start + 1;
    while (end < line.size() && (split_ && full_width_form(line[end])) == full) ++end;
    f(line.mid(start, end - start), full ? full_ : main_, full ? full_fm_ : fm_);
    start = end;
  }
}

int GameText::width(const QString& s) const {
  int w = 0;
  runs(s, [&](const QString& run, const QFont&, const QFontMetrics& fm) { w += fm.horizontalAdvance(run); });
  return w;
}

void GameText::draw(QPainter& p, QPointF baseline, const QString& line) const {
  runs(line, [&](const QString& run, const QFont& font, const QFontMetrics& fm) {
    p.setFont(font);
    p.drawText(baseline, run);
    // Moves this call's own copy of the point, so the next run starts where this one ended.
    baseline.rx() += fm.horizontalAdvance(run);
  });
}

}  // namespace app
