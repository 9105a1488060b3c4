#pragma once
#include <unistd.h>

#include <memory>

#include "platform/headless_host.h"
#include "support/program_dir.h"
#include "support/scripted_random.h"
#include "ui/game.h"

// One game on a scratch program folder, for tables of cases that each need a fresh folder.
struct Start {
  ProgramDir dir;
  platform::HeadlessHost host{dir.path()};
  ScriptedRandom rng;
  std::unique_ptr<ui::Game> game = std::make_unique<ui::Game>(host, rng);
  ui::Game& g() { return *game; }
};

// A read that blocks on a FIFO would hang the test for ever: the alarm ends it as a failure.
struct HangGuard {
  HangGuard() { ::alarm(30); }
  ~HangGuard() { ::alarm(0); }
};
