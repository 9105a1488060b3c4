// The yardstick: a plain Qt window of the game's size running the rules' four timers with empty
// handlers, showing what the start panel shows in the same fonts: its texts in the fonts and
// sizes the panel uses (full-width letters and digits from the fixed face, as the game draws them),
// and two buttons. Nothing else. Usage: bare_window [ZOOM] (1 to 4: the
// window, its texts and buttons that many times their size).
#include <QApplication>
#include <QFontMetricsF>
#include <QPainter>
#include <QPushButton>
#include <QTimer>
#include <QWidget>
#include <algorithm>
#include <cstdlib>

namespace {

QFont game_font(int px, bool bold = false, bool italic = false, bool fixed = false) {
  QFont f;
  QStringList families{QStringLiteral("IPAPGothic"), QStringLiteral("IPAGothic"), QStringLiteral("Noto Sans CJK JP"),
                       QStringLiteral("VL PGothic")};
  if (fixed) families.removeFirst();
  f.setFamilies(families);
  f.setPixelSize(px);
  f.setBold(bold);
  f.setItalic(italic);
  return f;
}

int zoom = 1;

bool full_width_form(QChar c) {
  const char16_t u = c.unicode();
  return (u >= 0xFF01 && u <= 0xFF5E) || (u >= 0xFFE0 && u <= 0xFFE6);
}

class Panel : public QWidget {
 protected:
  void paintEvent(QPaintEvent*) override {
    QPainter p(this);
    p.fillRect(rect(), QColor(0, 128, 128));
    p.scale(zoom, zoom);
    const struct {
      QFont font;
      QColor colour;
      QPoint at;
      const char16_t* text;
    } lines[] = {
        {game_font(160, true), Qt::blue, {310, 150}, u"3"},
        {game_font(24, true), Qt::white, {257, 115}, u"ルミナクル"},
        {game_font(16, true), Qt::white, {346, 88}, u"↑"},
        {game_font(12, true, true), Qt::white, {138, 127}, u"復刻版　ルミナクル３制作室　２０２６年１２月"},
        {game_font(12), Qt::white, {138, 331}, u"ご意見・ご感想をお待ちしています"},
    };
    for (const auto& l : lines) {
      QFont f = l.font;
      f.setPixelSize(f.pixelSize() * zoom);
      p.save();
      p.scale(1.0 / zoom, 1.0 / zoom);
      QFont fixed = game_font(f.pixelSize(), f.bold(), f.italic(), true);
      p.setPen(l.colour);
      // Runs of full-width forms in the fixed face, the rest in the proportional one.
      const QString text = QString::fromUtf16(l.text);
      QPointF at = l.at * zoom;
      for (qsizetype start = 0; start < text.size();) {
        const bool full = full_width_form(text[start]);
        qsizetype end = start + 1;
        while (end < text.size() && full_width_form(text[end]) == full) ++end;
        const QString run = text.mid(start, end - start);
        p.setFont(full ? fixed : f);
        p.drawText(at, run);
        at.rx() += QFontMetricsF(full ? fixed : f).horizontalAdvance(run);
        start = end;
      }
      p.restore();
    }
  }
};

}  // namespace

int main(int argc, char** argv) {
  QApplication app(argc, argv);
  if (argc > 1) zoom = std::clamp(std::atoi(argv[1]), 1, 4);
  Panel w;
  w.setWindowTitle(QStringLiteral("bare window"));
  w.setFixedSize(707 * zoom, 368 * zoom);
  const char16_t* captions[] = {u"コンティニュー", u"初期化して最初からプレイ"};
  for (int i = 0; i < 2; ++i) {
    auto* b = new QPushButton(QString::fromUtf16(captions[i]), &w);
    b->setFont(game_font(12 * zoom));
    b->setGeometry(242 * zoom, (160 + 56 * i) * zoom, 225 * zoom, 25 * zoom);
  }
  for (int ms : {75, 10, 50, 300000}) {
    auto* t = new QTimer(&w);
    t->setInterval(ms);
    QObject::connect(t, &QTimer::timeout, [] {});
    t->start();
  }
  w.show();
  return app.exec();
}
