#include "app/line_breaking.h"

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
    int start = 0;
    while (start < para.size()) {
      int x = 0, brk = -1, i = start;
      for (; i < para.size(); ++i) {
        int adv = fm.advance(para[i]);
        if (x + adv > width && i > start) break;
        x += adv;
        const bool next_ok = i + 1 >= para.size() || !no_line_start(para[i + 1]);
        if (next_ok && !no_line_end(para[i]) &&
            (para[i] == ' ' || may_break[i]))
          brk = i + 1;
      }
      if (i >= para.size()) {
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

}  // namespace app
