#pragma once
#include <QCoreApplication>
#include <memory>

#include "app/frontend.h"
#include "app/qt_host.h"
#include "platform/random.h"
#include "support/program_dir.h"
#include "support/qt_app.h"
#include "ui/lifecycle.h"
#include "wiring/wiring.h"

// The game in its real window, offscreen: a scratch program folder, the host, the game wired as
// the program wires it, and the front end.
struct GameWindow {
  explicit GameWindow(std::uint64_t seed = 1) : rng(seed) {}
  ProgramDir dir;
  std::unique_ptr<app::QtHost> host;
  platform::SeededRandom rng;
  std::unique_ptr<ui::Game> game;
  std::unique_ptr<app::Frontend> fe;

  // Makes the window on the save dat/ holds (if any) and runs the game's start.
  void start_game() {
    qt();
    host = std::make_unique<app::QtHost>(dir.path(), nullptr, nullptr);
    game = std::make_unique<ui::Game>(*host, rng);
    wiring::wire_game(*game);
    fe = std::make_unique<app::Frontend>(*game);
    host->attach(fe.get());
    fe->dispatch([&] { ui::FormCreate(*game); });
  }
};
