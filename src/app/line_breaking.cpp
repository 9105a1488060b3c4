#include "app/line_breaking.h"

#include <QHash>
#include <vector>

namespace app {

namespace {

// Where a long line of a label may break: after a blank, or on either side of a Japanese
// character (kana, kanji, full-width forms), as the original's word break did.
bool breaks_around(QChar c) {
  return c.unicode() >= 0x2E80 || (c.unicode() >= 0xFF61 && c.unicode() <= 0xFF9F);
}

// Punctuation that never starts a line, and openings that never end one (kinsoku).
bool no_line_start(QChar c) {
  static const QString set =
      QStringLiteral("、。，．）」』】〕！？ー・…ぁぃぅぇぉっゃゅょァィゥェォッャュョ｡､｣ｰﾞﾟ,.!?)");
  return set.contains(c);
}
bool no_line_end(QChar c) {
  static const QString set = QStringLiteral("（「『【〔｢(");
  return set.contains(c);
}

// Latin letters and digits hold on to their neighbours, and so does a run of kanji they touch:
// "消費Mp：1" is one word.
bool latin(QChar c) { return c.unicode() < 0x80 && c.isLetterOrNumber(); }
bool kanji(QChar c) { return c.unicode() >= 0x4E00 && c.unicode() <= 0x9FFF; }

// For each character of a paragraph, whether a line may break after it (before the next one).
std::vector<bool> breaks_after(const QString& para) {
  const int n = static_cast<int>(para.size());
  std::vector<bool> out(n, false);
  for (int i = 0; i + 1 < n; ++i)
    out[i] = !latin(para[i]) && !latin(para[i + 1]) && (breaks_around(para[i]) || breaks_around(para[i + 1]));
  for (int s = 0; s < n;) {
    if (!kanji(para[s])) {
      ++s;
      continue;
    }
    int e = s;
    while (e < n && kanji(para[e])) ++e;
    if ((s > 0 && latin(para[s - 1])) || (e < n && latin(para[e])))
      for (int i = s; i + 1 < e; ++i) out[i] = false;
    s = e;
  }
  return out;
}

}  // namespace

QStringList label_lines(const QString& text, const GameText& fm, int width, bool wrap) {
  QStringList out;
  for (const QString& para : text.split('\n')) {
    if (!wrap || width <= 0 || para.isEmpty()) {
      out << para;
      continue;
    }
    const std::vector<bool> may_break = breaks_after(para);
    const int n = static_cast<int>(para.size());
    int start = 0;
    while (start < n) {
      // The first character that no longer fits on the line (n when the rest fits), measuring the
      // line as drawn, kerning and all (Latin text is narrower than its letters' sum). A longer
      // line is never narrower than a shorter one, so halving finds it in a few measures where a
      // character-by-character search measured every length (a label's dearest part to paint).
      auto too_wide = [&](int i) { return fm.width(para.mid(start, i - start + 1)) > width; };
      int i = n;
      if (start + 1 < n && too_wide(n - 1)) {
        int fits = start, wide = n - 1;  // the line up to `fits` fits (or is one character); up to `wide` does not
        while (wide - fits > 1) {
          const int mid = fits + (wide - fits) / 2;
          (too_wide(mid) ? wide : fits) = mid;
        }
        i = wide;
      }
      int brk = -1;
      for (int k = start; k < i; ++k) {
        const bool next_ok = k + 1 >= n || !no_line_start(para[k + 1]);
        if (next_ok && !no_line_end(para[k]) && (para[k] == ' ' || may_break[k])) brk = k + 1;
      }
      if (i >= n) {
        out << para.mid(start);
        break;
      }
      int end = brk > start ? brk : i;
      out << para.mid(start, end - start);
      start = end;
      while (start < para.size() && para[start] == ' ') ++start;
    }
  }
  return out;
}

namespace {

struct LayoutKey {
  const GameText* text;
  QString shown;
  int width;
  bool wrap;
  bool operator==(const LayoutKey&) const = default;
};

size_t qHash(const LayoutKey& k, size_t seed = 0) {
  return qHashMulti(seed, k.text, k.shown, k.width, k.wrap);
}

// Enough for every label on the window, and the messages typed lately.
constexpr qsizetype kKeptLayouts = 512;

}  // namespace

QStringList label_lines(const QString& text, const platform::Font& f, int width, bool wrap) {
  static QHash<LayoutKey, QStringList> kept;
  const GameText& fm = GameText::of(f);
  LayoutKey key{&fm, text, wrap && width > 0 ? width : 0, wrap && width > 0};
  if (auto it = kept.constFind(key); it != kept.constEnd()) return *it;
  QStringList lines = label_lines(text, fm, width, wrap);
  if (kept.size() >= kKeptLayouts) kept.clear();
  kept.insert(std::move(key), lines);
  return lines;
}

}  // namespace app
