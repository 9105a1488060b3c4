#pragma once
#include <array>
#include <memory>
#include <string>

#include "game/state.h"
#include "game/tables.h"
#include "platform/files.h"
#include "platform/host.h"
#include "platform/random.h"
#include "ui/battle_vars.h"
#include "ui/form.h"
#include "ui/home_vars.h"
#include "ui/market_vars.h"
#include "ui/town_vars.h"
#include "ui/world_vars.h"

namespace ui {

// One running game: the record, the current area, the battle units, the tables, the selections,
// the window and the host it talks through. Passed by reference to every rule.
struct Game {
  Game(platform::Host& h, platform::Random& r) : host(h), rng(r) {}
  Game(const Game&) = delete;

  platform::Host& host;
  platform::Random& rng;

  game::tmy my;
  game::td area;
  std::array<game::tenemy, 100> units{};
  game::Tables tables;

  game::byte sel_skill = 0;
  int sel_target = 0;
  int acting_slot = 0;
  bool boss_battle = false;
  int sel_item = 0;
  int type_pos = 0;

  Form form;

  // What each subsystem keeps between events.
  WorldVars world;
  BattleVars battle;
  TownVars town;
  MarketVars market;
  HomeVars home;

  // The handlers the window has started, each counted as it starts; the headless run counts
  // none. The window runs every rule through a handler.
  unsigned long long handlers_started = 0;

  // The state the status tick last ran on, the window's change count and the blinking mark's
  // revision then, and whether that run changed nothing at all (see status_tick); the handlers
  // started by the end of its last run.
  struct StatusSeen {
    bool known = false;
    unsigned long long handlers = 0;
    unsigned long long changes = 0;
    unsigned mark = 0;
    game::tmy my;
    game::td area;
    std::array<game::tenemy, 4> enemies{};
    game::byte sel_skill = 0;
  } status_seen;

  // A run whose save could not be read never writes it back, so a file that only this program
  // could not read is not replaced by a half-loaded one.
  bool save_blocked = false;
  // Where this run reads and writes its save, decided once at the start: a look at the folder
  // that fails later (a passing I/O error) must not send the close's save somewhere else.
  std::string save_file;
  // One game per save folder: held from the start to the end of the program.
  platform::FolderLock lock;
  // Another game holds the save folder: this one must end at once, touching nothing.
  bool already_running = false;
  // The start ended the program (another game plays on the save, or the save cannot be locked
  // and the player chose not to play without saving).
  bool end_at_start = false;
  // Whether a save that cannot be locked may be played on without saving, after asking; a run
  // nobody can ask (headless) stops instead.
  bool ask_to_play_unsaved = true;
  // A close nobody can answer (a signal, the end of the desktop session): a save that fails is
  // reported on standard error and the game ends all the same.
  bool unattended_close = false;
  // Such a close ended without its save: the program's exit status says so.
  bool ended_unsaved = false;

  int random(int n) { return rng.random(n); }
  // A chance of 1 in n: one draw of random(n), which must come out 0.
  bool one_in(int n) { return rng.random(n) == 0; }
  std::string dat_path(const std::string& name) const { return host.program_dir() + "/dat/" + name; }
  std::string cg_path(const std::string& name) const { return host.program_dir() + "/cg/" + name; }
};

}  // namespace ui
