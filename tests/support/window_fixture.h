#pragma once
// The real Qt window, offscreen, on a hero of the test's own in a scratch program folder.
#include <gtest/gtest.h>

#include <QApplication>
#include <QElapsedTimer>
#include <QMouseEvent>
#include <QPushButton>
#include <functional>
#include <memory>

#include "app/frontend.h"
#include "app/qt_host.h"
#include "game/save.h"
#include "platform/random.h"
#include "support/program_dir.h"
#include "support/qt_app.h"
#include "ui/lifecycle.h"
#include "wiring/wiring.h"

struct WindowFixture : ::testing::Test {
  explicit WindowFixture(std::uint64_t seed = 7) : rng(seed) {}
  ProgramDir dir;
  std::unique_ptr<app::QtHost> host;
  platform::SeededRandom rng;
  std::unique_ptr<ui::Game> game;
  std::unique_ptr<app::Frontend> fe;

  // A new hero's save unless `hero` is given.
  void open(const game::tmy& hero = new_hero()) {
    qt();
    dir.write("dat/my.dat", game::serialize_save(hero));
    host = std::make_unique<app::QtHost>(dir.path(), nullptr, nullptr);
    game = std::make_unique<ui::Game>(*host, rng);
    wiring::wire_game(*game);
    fe = std::make_unique<app::Frontend>(*game);
    host->attach(fe.get());
    fe->dispatch([&] { ui::FormCreate(*game); });
    fe->top()->show();
    QCoreApplication::processEvents();
  }
  static game::tmy new_hero() {
    game::tmy my;
    my.msg_wait = 0;
    return my;
  }
  ui::Form& f() { return game->form; }
  QWidget* w(const ui::Component& c) { return fe->widget_of(c); }
  // A key as the window gets it, sent where the focus is.
  void key(int qt_key) { fe->pad_key(qt_key); }
  void click(const ui::Component& c) {
    auto* b = qobject_cast<QPushButton*>(w(c));
    ASSERT_NE(b, nullptr) << c.name();
    ASSERT_TRUE(b->isVisible()) << c.name();
    b->click();
    QCoreApplication::processEvents();
  }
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
