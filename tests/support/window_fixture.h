#pragma once
// The real Qt window as a test fixture, on a hero of the test's own (a new one unless given), with
// the keyboard's and the mouse's ways in.
#include <QElapsedTimer>
#include <QMouseEvent>
#include <functional>

#include "support/qt_window.h"

struct WindowFixture : ::testing::Test, QtWindow {
  explicit WindowFixture(std::uint64_t seed = 7) : QtWindow(seed) {}

  void open(const game::tmy& hero = new_hero(), int zoom = 1) { QtWindow::open(hero, zoom); }
  static game::tmy new_hero() {
    game::tmy my;
    my.msg_wait = 0;
    return my;
  }
  // A key as the window gets it, sent where the focus is.
  void key(int qt_key) { fe->pad_key(qt_key); }
  // A real press and release of the mouse, as the window sees a player's click.
  void mouse_click(const ui::Component& c) {
    auto* b = qobject_cast<QPushButton*>(w(c));
    ASSERT_NE(b, nullptr) << c.name();
    ASSERT_TRUE(b->isVisible()) << c.name();
    const QPoint at = b->rect().center();
    QMouseEvent press(QEvent::MouseButtonPress, at, b->mapToGlobal(at), Qt::LeftButton, Qt::LeftButton, {});
    QCoreApplication::sendEvent(b, &press);
    QMouseEvent release(QEvent::MouseButtonRelease, at, b->mapToGlobal(at), Qt::LeftButton, {}, {});
    QCoreApplication::sendEvent(b, &release);
    QCoreApplication::processEvents();
  }
  std::string focus() {
    ui::Component* c = fe->focused();
    return c ? c->name() : "-";
  }
  // Runs the event loop until `done` holds or `ms` have passed; whether it held.
  static bool wait_for(const std::function<bool()>& done, int ms = 3000) {
    QElapsedTimer t;
    t.start();
    while (!done() && t.elapsed() < ms) QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
    return done();
  }
};
