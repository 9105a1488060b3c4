#include "app/game_text.h"

#include <QPainter>
#include <memory>
#include <vector>

#include "app/frontend.h"
#include "i18n/language.h"

namespace app {

namespace {

platform::Font full_width_font(const platform::Font& f) {
  platform::Font out = f;
  out.face = platform::full_width_face(f);
  return out;
}

// Widths kept per font: the texts typed in a session, as the game's messages are few and short.
constexpr qsizetype kKeptWidths = 8192;

}  // namespace

// The metrics are built from main_ and full_, which the class declares ahead of them; that member
// order must stay.
GameText::GameText(const platform::Font& f, int zoom)
    : main_(Frontend::font_for(f, zoom)),
      full_(Frontend::font_for(full_width_font(f), zoom)),
      fm_(main_),
      full_fm_(full_),
      split_(!platform::full_width_face(f).empty()) {}

const GameText& GameText::of(const platform::Font& f, int zoom) {
  struct Kept {
    platform::Font font;
    int zoom;
    bool translated;  // the fonts of a translation (see Frontend::make_font)
    std::unique_ptr<GameText> text;
  };
  // A few dozen fonts and zooms at most: a short list, the last one found first.
  static std::vector<Kept> kept;
  const bool translated = i18n::active() != nullptr;
  for (auto it = kept.rbegin(); it != kept.rend(); ++it)
    if (it->zoom == zoom && it->translated == translated && it->font == f) {
      if (it != kept.rbegin()) std::iter_swap(it, kept.rbegin());
      return *kept.back().text;
    }
  kept.push_back(Kept{f, zoom, translated, std::make_unique<GameText>(f, zoom)});
  return *kept.back().text;
}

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
  if (auto it = widths_.constFind(s); it != widths_.constEnd()) return *it;
  int w = 0;
  runs(s, [&](const QString& run, const QFont&, const QFontMetrics& fm) { w += fm.horizontalAdvance(run); });
  if (widths_.size() >= kKeptWidths) widths_.clear();
  widths_.insert(s, w);
  return w;
}

void GameText::draw(QPainter& p, QPointF baseline, const QString& line) const {
  runs(line, [&](const QString& run, const QFont& font, const QFontMetrics&) {
    p.setFont(font);
    p.drawText(baseline, run);
    baseline.rx() += width(run);
  });
}

}  // namespace app
