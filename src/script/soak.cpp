/*
 * Drives a headless run with a bot that supplies each script line when the run asks for it. The
 * lines come from a Source whose pull function checks the game after the previous event, then
 * draws the next one from what legal_events finds on screen. A depth counter, raised by wrappers
 * around the form's handlers, tells a request for an answer from a request for a new event.
 * Returning nothing from the pull ends the input, either because enough events were played or
 * because a check failed. The result keeps the first failure and the latest lines.
 */
#include "script/soak.h"

#include <fstream>
#include <iterator>
#include <optional>
#include <sstream>
#include <vector>

#include "game/save.h"
#include "platform/random.h"
#include "script/headless_run.h"
#include "script/screen.h"
#include "script/source.h"
#include "ui/lifecycle.h"

namespace script {

using platform::Kind;
using ui::Component;

namespace {

constexpr std::size_t kKeptLines = 40;

// Counts the rule handlers running: a line asked for while one runs answers its question.
void count_handlers(ui::Game& g, int& depth) {
  // The handler is replaced by a wrapper holding a copy of it. Empty handlers must stay empty,
  // because legal_events takes a set handler as the sign that a component reacts. The counter is
  // held by reference and has to outlive the wrapped handlers.
  auto plain = [&depth](std::function<void()>& f) {
    if (f) f = [inner = f, &depth] { ++depth; inner(); --depth; };
  };
  auto at = [&depth](std::function<void(int, int)>& f) {
    if (f) f = [inner = f, &depth](int x, int y) { ++depth; inner(x, y); --depth; };
  };
  for (Component* c : g.form.all()) {
    plain(c->on_click);
    plain(c->on_change);
    plain(c->on_timer);
    at(c->on_mouse_move);
    at(c->on_mouse_down);
  }
}

// What a click at the centre of `c` reaches is `c` itself.
bool reachable(ui::Form& f, Component& c) {
  int x = 0, y = 0;
  // Being on screen is not enough: a component covered at its centre by another would pass the
  // click to that one, so it is not offered.
  return centre_of(f, c, x, y) && component_at(f, x, y) == &c;
}

// The deepest panel on screen: the box the game is asking the player to deal with now.
Component* front_panel(ui::Form& f, const std::vector<Component*>& shown) {
  Component* best = nullptr;
  int best_depth = -1;
  for (Component* c : shown) {
    if (c->kind() != Kind::panel) continue;
    int depth = 0;
    for (const Component* p = c->parent(); p; p = p->parent()) ++depth;
    // On equal depth the later panel wins, matching the rule that later siblings lie on top. A
    // panel directly on the window has depth 1, and one inside it has depth 2.
    if (depth >= best_depth) {
      best = c;
      best_depth = depth;
    }
  }
  (void)f;
  return best;
}

bool lies_in(const Component* c, const Component* panel) {
  // The walk starts at the component itself, so a panel counts as lying in itself and its own
  // clicks belong to the front box.
  for (; c; c = c->parent())
    if (c == panel) return true;
  return false;
}

// Every event a player could make now, as script lines; `in_front` those on the front panel.
std::vector<std::string> legal_events(ui::Game& g, std::vector<std::string>* in_front = nullptr) {
  std::vector<std::string> out;
  ui::Form& f = g.form;
  const std::vector<Component*> shown = shown_components(f);
  Component* front = in_front ? front_panel(f, shown) : nullptr;
  for (Component* c : shown) {
    // Marks where this component's lines begin, so that just those are copied to the front list
    // below.
    const std::size_t before = out.size();
    if (c->name().empty() || c == &f.window) continue;
    switch (c->kind()) {
      case Kind::button:
        if (c->enabled() && reachable(f, *c)) {
          out.push_back("click " + c->name());
          // Listed twice to double its weight in the even draw: a button that also takes a hover
          // is clicked in two of three picks of it.
          out.push_back("click " + c->name());
          if (c->on_mouse_move) out.push_back("hover " + c->name());
        }
        break;
      case Kind::list_box:
        for (std::size_t row = 0; row < c->items().size(); ++row)
          out.push_back("pick " + c->name() + " " + std::to_string(row));
        break;
      case Kind::track_bar:
        // Only a placeholder: the position is added after the draw, so the bar counts as one
        // choice however long its range is.
        if (c == &f.e_sp_l) out.push_back("track");
        break;
      case Kind::label:
      case Kind::picture:
      case Kind::shape:
      case Kind::gauge:
      case Kind::panel:
        if ((c->on_click || c->on_mouse_move || c->on_mouse_down) && c->enabled() && reachable(f, *c)) {
          if (c->on_click) out.push_back("click " + c->name());
          if (c->on_mouse_move) out.push_back("hover " + c->name());
        }
        break;
      default: break;
    }
    if (front && lies_in(c, front)) in_front->insert(in_front->end(), out.begin() + before, out.end());
  }
  return out;
}

}  // namespace

std::string check_invariants(ui::Game& g, game::tmy* last_checked) {
  // Breaches are collected instead of stopping at the first, so one report can name several.
  std::ostringstream why;
  if (g.sel_target < 0 || g.sel_target > 4) why << "sel_target " << g.sel_target << " is no battle slot; ";
  // One past the last slot: the round's actors are done.
  if (g.acting_slot < 0 || g.acting_slot > 5) why << "acting_slot " << g.acting_slot << " is no battle slot; ";
  if (g.sel_item < 0 || g.sel_item >= game::item_count_max) why << "sel_item " << g.sel_item << " is no item; ";
  if (g.type_pos != 0) why << "type_pos " << g.type_pos << " left over after a message; ";
  // Every panel that is shown, in panels all shown, has some part inside the window to click.
  for (Component* c : g.form.all()) {
    if (c->kind() != Kind::panel) continue;
    bool shown = true;
    // Stops at the first hidden box, so a panel marked visible inside a hidden one is exempt.
    for (const Component* p = c; p && shown; p = p->parent()) shown = p->visible();
    if (shown && !on_screen(*c)) why << "the panel " << c->name() << " is shown but lies outside the window; ";
  }
  // The hero's record survives its save: read back and written again byte for byte (looked at
  // again only when the record changed).
  if (!last_checked || !(g.my == *last_checked)) {
    const std::string bytes = game::serialize_save(g.my);
    game::tmy back;
    // The bytes are compared, not the records, so a field the save does not write cannot show up
    // as a difference here.
    if (auto e = game::parse_save(bytes, back))
      why << "the save does not read back (line " << e->line << "); ";
    else if (game::serialize_save(back) != bytes)
      why << "the save read back writes different bytes; ";
    // Updated even after a breach, so the same unchanged record is not reported again on the next
    // call.
    if (last_checked) *last_checked = g.my;
  }
  return why.str();
}

std::string SoakResult::report(std::uint64_t seed) const {
  std::ostringstream out;
  out << "soak seed " << seed << ": " << events << " events, " << questions << " questions, status " << status;
  if (!failure.empty()) out << "\nafter event " << events << ": " << failure;
  out << "\nthe last events:\n";
  for (const std::string& l : last_lines) out << "  " << l << "\n";
  return out.str();
}

SoakResult soak(const SoakOptions& o) {
  SoakResult result;
  // The bot has its own generator, so its choices use up none of the game's draws, while one seed
  // still repeats the whole run. Seed 1 gives the bot 2654435778.
  platform::SeededRandom bot(o.seed * 2654435761u + 17);
  ui::Game* game = nullptr;
  int depth = 0;
  game::tmy last_checked;
  bool started = false;
  bool ended = false;

  auto keep = [&](const std::string& line) {
    result.last_lines.push_back(line);
    if (result.last_lines.size() > kKeptLines) result.last_lines.pop_front();
  };
  auto fail = [&](const std::string& why) {
    // The first failure is kept, as later ones may only follow from it.
    if (result.failure.empty()) result.failure = why;
    ended = true;
  };

  Source source([&]() -> std::optional<std::string> {
    if (ended || !game) return std::nullopt;
    ui::Game& g = *game;
    // A handler is still running here, so the game may be halfway through a change: the invariants
    // wait until it returns, and an answer does not count as an event.
    if (depth > 0) {
      // A question: either answer is legal.
      ++result.questions;
      std::string line = bot.random(2) ? "answer yes" : "answer no";
      keep(line);
      return line;
    }
    // A request at depth 0 means the line handed out before has been played. The first request has
    // none behind it and skips the checks. With a limit of 1000, the 1001st such request checks
    // event 1000 and then ends the run.
    if (started) {
      ++result.events;
      if (std::string why = check_invariants(g, &last_checked); !why.empty()) {
        fail(why);
        return std::nullopt;
      }
      if (o.also_check)
        if (std::string why = o.also_check(g); !why.empty()) {
          fail(why);
          return std::nullopt;
        }
      // With the default of 100 this runs after events 100, 200 and so on; zero or less turns it
      // off. The file is read in binary, since a changed line ending would break the byte
      // comparison.
      if (o.save_every > 0 && result.events % o.save_every == 0) {
        if (auto why = ui::save_game(g)) {
          fail("the save could not be written: " + *why);
          return std::nullopt;
        }
        std::ifstream in(g.save_file, std::ios::binary);
        const std::string on_disk{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
        game::tmy back;
        if (game::parse_save(on_disk, back) || game::serialize_save(back) != on_disk) {
          fail("the save written does not read back byte for byte");
          return std::nullopt;
        }
      }
      if (result.events >= o.events) return std::nullopt;
    }
    started = true;
    std::vector<std::string> front;
    std::vector<std::string> choices = legal_events(g, &front);
    // Half the time the bot deals with the box in front, as a player does; else anything.
    if (!front.empty() && bot.random(2) == 0) choices.swap(front);
    // No dead end: what is on screen always offers the player something to click or pick.
    if (choices.empty() && started) {
      fail("nothing on screen takes a click or a pick");
      return std::nullopt;
    }
    std::string line;
    // Values 0 to 2 press a key instead, about 3 draws in 100, whatever the screen offers.
    const int r = bot.random(100);
    if (choices.empty() || r < 3) {
      static const char* keys[] = {"key Tab", "key Return", "key Escape", "key Left", "key Down"};
      line = keys[bot.random(5)];
    } else {
      line = choices[static_cast<std::size_t>(bot.random(static_cast<int>(choices.size())))];
      // Both ends of the range can be drawn: from 1 to 5, random(5) gives 0 to 4 and adding the
      // minimum gives 1 to 5.
      if (line == "track") line = "track " + std::to_string(bot.random(g.form.e_sp_l.max() - g.form.e_sp_l.min() + 1) + g.form.e_sp_l.min());
    }
    keep(line);
    return line;
  });

  HeadlessOptions h;
  h.program_dir = o.program_dir;
  h.seed = o.seed;
  // Hands the game to the pull function, which ends the input at once while it has none. Handlers
  // must be set by now, as empty ones are not wrapped.
  h.also_wire = [&](ui::Game& g) {
    game = &g;
    count_handlers(g, depth);
  };
  // Catches the run's error text for the failure message. If no temporary file can be made, the
  // text goes to stderr and a bad end shows only in the status.
  std::FILE* err = std::tmpfile();
  result.status = run_headless(h, source, err ? err : stderr);
  if (err) {
    if (result.status != 0) {
      std::rewind(err);
      std::string text;
      for (int c; (c = std::fgetc(err)) != EOF;) text += static_cast<char>(c);
      if (result.failure.empty()) result.failure = "the run ended with status " + std::to_string(result.status) + ": " + text;
    }
    std::fclose(err);
  }
  return result;
}

}  // namespace script
