#pragma once
#include <gtest/gtest.h>

#include <memory>

#include "platform/headless_host.h"
#include "support/program_dir.h"
#include "support/scripted_random.h"
#include "ui/game.h"
#include "ui/navigation.h"
#include "wiring/wiring.h"

// A game on the headless host in a scratch program folder, with a scripted random generator.
struct GameFixture : ::testing::Test {
  ProgramDir dir;
  platform::HeadlessHost host{dir.path()};
  ScriptedRandom rng;
  std::unique_ptr<ui::Game> game = make();

  std::unique_ptr<ui::Game> make() {
    auto g = std::make_unique<ui::Game>(host, rng);
    wiring::wire_game(*g);
    return g;
  }
  ui::Game& g() { return *game; }
  ui::Form& f() { return game->form; }
};
