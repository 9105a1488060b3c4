#include "app/line_breaking.h"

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

}  // namespace

QStringList label_lines(const QString& text, const QFontMetrics& fm, int width, bool wrap) {
  QStringList out;
  for (const QString& para : text.split('\n')) {
    if (!wrap || width <= 0 || para.isEmpty()) {
      out << para;
      continue;
    }
    int start = 0;
    while (start < para.size()) {
      int brk = -1, i = start;
      for (; i < para.size(); ++i) {
        // The line as drawn, kerning and all (Latin text is narrower than its letters' sum).
        if (fm.horizontalAdvance(para.mid(start, i - start + 1)) > width && i > start) break;
        const bool next_ok = i + 1 >= para.size() || !no_line_start(para[i + 1]);
        if (next_ok && !no_line_end(para[i]) &&
            (para[i] == ' ' || breaks_around(para[i]) || (i + 1 < para.size() && breaks_around(para[i + 1]))))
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
