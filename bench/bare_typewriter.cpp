// The yardstick of a typing frame: a plain Qt window of the game's size at each zoom (x1 to x4)
// with one QLabel where the game's message box is, in the same font, colours and wrap, its text
// grown by one full-width character (two bytes of the game's code page) every 10 ms and just that
// label repainted. Each step's setText and repaint are timed; one line per zoom (see
// frame_clock.h). The message is the one the game's typing bench types.
#include <QApplication>
#include <QLabel>
#include <QTimer>
#include <QWidget>

#include "frame_clock.h"

int main(int argc, char** argv) {
  QApplication app(argc, argv);
  const QString text = QStringLiteral("ライズはゆめの国の奥で、きらきら光る小さな星のかけらを見つけた。とてもうれしい！！");
  QWidget w;
  w.setWindowTitle(QStringLiteral("bare typewriter"));
  w.setAutoFillBackground(true);
  w.setPalette(QPalette(QColor(0, 128, 128)));
  auto* label = new QLabel(&w);
  label->setWordWrap(true);
  label->setAlignment(Qt::AlignLeft | Qt::AlignTop);
  label->setAutoFillBackground(true);
  QPalette pal;
  pal.setColor(QPalette::Window, Qt::white);
  pal.setColor(QPalette::WindowText, QColor(0, 128, 128));
  label->setPalette(pal);
  bench::FrameClock clock;
  int zoom = 0, round = 0, shown = 0;
  QTimer step;
  step.setTimerType(Qt::PreciseTimer);
  step.setInterval(10);
  auto next_zoom = [&] {
    if (++zoom > 4) {
      app.quit();
      return;
    }
    QFont f;
    f.setFamilies({QStringLiteral("IPAMincho"), QStringLiteral("IPAPGothic"), QStringLiteral("IPAGothic"),
                   QStringLiteral("Noto Sans CJK JP"), QStringLiteral("VL PGothic")});
    f.setPixelSize(16 * zoom);
    f.setBold(true);
    f.setStyleStrategy(QFont::PreferAntialias);  // the game's rendering of its fonts
    f.setHintingPreference(QFont::PreferDefaultHinting);
    label->setFont(f);
    w.setFixedSize(707 * zoom, 368 * zoom);
    label->setGeometry(156 * zoom, 208 * zoom, 201 * zoom, 157 * zoom);
    round = shown = 0;
    QTimer::singleShot(100, &step, qOverload<>(&QTimer::start));  // let the window settle
  };
  QObject::connect(&step, &QTimer::timeout, [&] {
    // As the game does: none, then one character more each step, until the whole text is out.
    clock.start();
    label->setText(text.left(shown));
    label->repaint();
    clock.stop();
    if (++shown <= text.size()) return;
    shown = 0;
    if (++round < bench::typing_rounds) return;
    step.stop();
    clock.report(zoom);
    next_zoom();
  });
  w.show();
  QTimer::singleShot(300, next_zoom);
  return app.exec();
}
