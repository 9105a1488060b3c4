// The yardstick: a plain Qt window of the game's size running the game's timers, doing nothing.
#include <QApplication>
#include <QTimer>
#include <QWidget>

int main(int argc, char** argv) {
  QApplication app(argc, argv);
  QWidget w;
  w.setWindowTitle(QStringLiteral("bare window"));
  w.setFixedSize(707, 368);
  QPalette p = w.palette();
  p.setColor(QPalette::Window, QColor(0, 128, 128));
  w.setPalette(p);
  for (int ms : {75, 10, 50, 50, 300000}) {
    auto* t = new QTimer(&w);
    t->setInterval(ms);
    QObject::connect(t, &QTimer::timeout, [] {});
    t->start();
  }
  w.show();
  return app.exec();
}
