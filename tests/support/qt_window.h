#pragma once
// A game in the real Qt window, offscreen, started from a save as the program starts (for the
// front end's tests, compiled as UTF-8).
#include <QApplication>
#include <QPushButton>
#include <gtest/gtest.h>
#include <memory>

#include "app/frontend.h"
#include "app/qt_host.h"
#include "game/save.h"
#include "platform/random.h"
#include "support/program_dir.h"
#include "support/qt_app.h"
#include "ui/lifecycle.h"
#include "wiring/wiring.h"

struct QtWindow {
  explicit QtWindow(std::uint64_t seed = 1) : rng(seed) {}

  ProgramDir dir;
  std::unique_ptr<platform::Mixer> mixer;  // the sound the host gets, if any
  std::unique_ptr<app::QtHost> host;
  platform::SeededRandom rng;
  std::unique_ptr<ui::Game> game;
  std::unique_ptr<app::Frontend> fe;

  void open(const game::tmy& my, int zoom = 1) {
    dir.write("dat/my.dat", game::serialize_save(my));
    start_game(zoom);
    fe->top()->show();
    QCoreApplication::processEvents();
  }
  // Makes the window on the save dat/ holds (if any) and runs the game's start, not yet shown.
  void start_game(int zoom = 1) {
    qt();
    host = std::make_unique<app::QtHost>(dir.path(), std::move(mixer), nullptr);
    game = std::make_unique<ui::Game>(*host, rng);
    wiring::wire_game(*game);
    fe = std::make_unique<app::Frontend>(*game);
    host->attach(fe.get());
    fe->set_zoom(zoom);
    fe->dispatch([&] { ui::FormCreate(*game); });
  }
  void close() {
    fe.reset();
    game.reset();
    host.reset();
  }
  ui::Form& f() { return game->form; }
  QWidget* w(const ui::Component& c) { return fe->widget_of(c); }
  // A real click on a button on screen.
  void click(const ui::Component& c) {
    auto* b = qobject_cast<QPushButton*>(w(c));
    ASSERT_NE(b, nullptr) << c.name();
    ASSERT_TRUE(b->isVisible()) << c.name();
    b->click();
    QCoreApplication::processEvents();
  }
};
