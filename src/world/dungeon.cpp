/*
 * Plays the walk through an area. Each step forward moves the position, costs life and then starts
 * the boss fight or draws a random event; a step back draws no event and leaves the area at
 * position 0. The visible cue buttons link one press to the next: an event shows one, and
 * Button27Click looks at them to choose between springing a trap and walking on. Both kinds of
 * fight start from here and come back through end_battle.
 */
#include "world/dungeon.h"

#include "battle/shake.h"
#include "battle/start.h"
#include "text/cp932.h"
#include "ui/lifecycle.h"
#include "ui/message.h"
#include "ui/pacing.h"
#include "ui/status.h"
#include "world/battle_end.h"

namespace world {

using platform::colors::black;

namespace {

// --- Traps ------------------------------------------------------------------------------------

// Applies a trap's harm; returns the line that tells what was lost.
using TrapHit = std::string (*)(ui::Game& g, Trap column, const char* lost);

// The stat is a template argument, so one function serves hp, mp, exp and spirits and still fits
// the TrapHit pointer. The division drops the remainder: 50 becomes 25 in an ordinary trap and 16
// in a box.
template <std::int32_t game::tmy::*value>
std::string divide(ui::Game& g, Trap column, const char* lost) {
  g.my.*value = g.my.*value / (column == Trap::box ? 3 : 2);
  return lost;
}

// The sum is known only after the draw, so this hit builds its own line and ignores the row's
// text. A draw of 5 costs 15 in an ordinary trap and 30 in a box.
std::string drop_money(ui::Game& g, Trap column, const char*) {
  const int r = g.random(90);
  const int n = column == Trap::box ? 2 * (10 + r) : 10 + r;
  g.my.money -= n;
  return "お金を" + text::dec(n) + "円落としてしまった";
}

// hurt and lost are indexed by the value of Trap, so the ordinary text must come first.
// spring_trap finds a row by its place in the table, so the row for roll n must stand at index n.
struct TrapRow {
  int roll;
  TrapHit hit;          // nullptr: the hero dodged
  const char* hurt[2];  // ordinary trap, trap box
  const char* lost[2];
};

// clang-format off
const TrapRow trap_table[] = {
  {0, divide<&game::tmy::hp>,      {"は足をケガした。", "は足を大ケガした。"}, {"Hpが半分になってしまった",     "Hpが1/3になってしまった"}},
  {1, divide<&game::tmy::mp>,      {"は頭をケガした。", "は頭を大ケガした。"}, {"Mpが半分になってしまった",     "Mpが1/3になってしまった"}},
  {2, nullptr,                     {"は素早くかわした。", "は素早くかわした。"}, {nullptr, nullptr}},
  {3, divide<&game::tmy::exp>,     {"は腕をケガした。", "は腕を大ケガした。"}, {"経験値が半分になってしまった", "経験値が1/3になってしまった"}},
  {4, drop_money,                  {"はつまづいた。",   "はつまづいた。"},     {nullptr, nullptr}},
  {5, divide<&game::tmy::spirits>, {"は胸をケガした。", "は胸を大ケガした。"}, {"精霊達が半分減少した",         "精霊達が2/3減少した"}},
};
// clang-format on

// --- Events of a step -------------------------------------------------------------------------

void encounter(ui::Game& g) {
  // Both come back in end_battle after an ordinary fight.
  g.form.d_state.set_visible(false);
  g.form.danjyon_box.set_visible(false);
  battle::start_battle(g);
}
// The button appears only when the flash has ended on black, and stays until its own handler or a
// later move hides it.
void white_cue(ui::Game& g) {
  cue_flash(g, find_cue);
  g.form.dungeon.sira_b.set_visible(true);
}
void red_cue(ui::Game& g) {
  cue_flash(g, trap_cue);
  g.form.dungeon.wana_b.set_visible(true);
}
void yellow_cue(ui::Game& g) {
  cue_flash(g, box_cue);
  g.form.dungeon.d_wana_b.set_visible(true);
}

// Both ends belong to the range, and the rows cover 0 to 27 without gap or overlap. Of the 28
// rolls, 4 start a fight, 2 give a white cue, 1 a red one, 1 a yellow one and 20 do nothing.
struct EventRow {
  int first, last;
  void (*event)(ui::Game&);  // nullptr: nothing happens
};

// clang-format off
const EventRow event_table[] = {
  {0,  0,  encounter},
  {1,  1,  white_cue},
  {2,  2,  red_cue},
  {3,  3,  yellow_cue},
  {4,  6,  encounter},
  {7,  7,  white_cue},
  {8,  27, nullptr},
};
// clang-format on

void draw_event(ui::Game& g) {
  const int roll = g.random(28);
  for (const EventRow& row : event_table)
    if (roll >= row.first && roll <= row.last) {
      if (row.event) row.event(g);
      return;
    }
}

// The band widens as it comes down: at s = 0 it spans x 75 to 125 and y 0 to 25, at s = 25 it
// spans x 0 to 200 and y 200 to 225.
void band(platform::Canvas& cg, int s) {
  const int x = 3 * (25 - s), y = 8 * s;
  cg.fill_rect(x, y, 200 - x, y + 25, walk_band_color);
  cg.frame_rect(x, y, 200 - x, y + 25, black, 1);
}

void hide_cues(ui::Game& g) {
  g.form.dungeon.sira_b.set_visible(false);
  g.form.dungeon.wana_b.set_visible(false);
  g.form.dungeon.d_wana_b.set_visible(false);
}

}  // namespace

void spring_trap(ui::Game& g, Trap column) {
  const int c = static_cast<int>(column);
  const int roll = g.random(6);
  // A roll outside 0 to 5 is read as row 2, the dodge, which keeps the index inside the table.
  const TrapRow& row = trap_table[roll >= 0 && roll < 6 ? roll : 2];
  if (!row.hit) {
    ui::show_message(g, g.my.hero_name + row.hurt[c]);
    return;
  }
  battle::shake_window(g);
  // The hit must come before the refresh, or the status would still show the old values.
  const std::string lost = row.hit(g, column, row.lost[c]);
  ui::refresh_status(g);
  ui::show_message(g, g.my.hero_name + row.hurt[c] + "\r↓\r" + lost);
}

void spend_life(ui::Game& g) {
  game::tmy& my = g.my;
  my.life -= 1;
  if (my.life > 0) {
    g.form.moji_l2.set_visible(false);
    return;
  }
  // The step that takes life from 1 to 0 already pays with hp and spirits. Each later one goes to
  // -1, is set back to 0 here and pays again.
  my.life = 0;
  g.form.moji_l2.set_caption("寿命が0です＞Hp,精霊-1");
  g.form.moji_l2.set_visible(true);
  my.hp -= 1;
  my.spirits -= 1;
  // An hp of 1 drops to 0 and is raised to 1 again, so a worn-out lifespan alone does not bring
  // the hero to 0.
  if (my.hp <= 1) my.hp = 1;
  if (my.spirits <= 1) my.spirits = 1;
}

void walk_band(ui::Game& g) {
  platform::Canvas& cg = ui::drawing_canvas(g.form.cg);
  ui::Pace pace(g);
  for (int s = 0; s <= 25; ++s) {
    band(cg, s);
    pace.frame(1);
    // Blacks out the rectangle that band() has just drawn, so that one band seems to move and the
    // picture ends black. The two formulas must change together.
    cg.fill_rect(3 * (25 - s), 8 * s, 200 - 3 * (25 - s), 8 * s + 25, black);
  }
}

void walk_band_back(ui::Game& g) {
  platform::Canvas& cg = ui::drawing_canvas(g.form.cg);
  for (int s = 25; s >= 0; --s) {
    band(cg, s);
    g.host.repaint();
    cg.fill_rect(3 * (25 - s), 8 * s, 200 - 3 * (25 - s), 8 * s + 25, black);
  }
}

void cue_flash(ui::Game& g, platform::Color c) {
  platform::Canvas& cg = ui::drawing_canvas(g.form.cg);
  ui::Pace pace(g);
  // The square grows from the centre: s = 0 gives a = 100 and no area, s = 10 gives a = 60 and a
  // square from 60 to 140.
  auto square = [&](int s) {
    const int a = 4 * (25 - s);
    cg.fill_rect(a, a, 200 - a, 200 - a, c);
    cg.frame_rect(a, a, 200 - a, 200 - a, black, 1);
  };
  for (int s = 0; s <= 10; ++s) {
    square(s);
    pace.frame(1);
  }
  // While shrinking, a smaller square doesn't cover the larger one before it, so the whole picture
  // is cleared after each frame. The growing loop above needs no such step.
  for (int s = 10; s >= 0; --s) {
    square(s);
    pace.frame(1);
    cg.fill_rect(0, 0, 200, 200, black);
  }
}

void open_map(ui::Game& g) {
  platform::Canvas& cg = ui::drawing_canvas(g.form.cg);
  const platform::Canvas& map = g.form.bakmap.canvas();
  ui::Pace pace(g);
  for (int s = 0; s <= 25; ++s) {
    const int a = 4 * (25 - s);
    // Source and target are the same rectangle, so the map is uncovered in place and not scaled.
    cg.copy_rect(a, a, 200 - a, 200 - a, map, a, a, 200 - a, 200 - a);
    pace.frame(1);
  }
}

void walk_step(ui::Game& g) {
  hide_cues(g);
  walk_band(g);
  g.area.area_pos += 1;
  spend_life(g);
  // The last step has already cost its life here. An area of length 2, entered at position 1,
  // meets its boss on the first step.
  if (g.area.area_pos >= g.area.area_length) {
    // end_battle reads this flag to pay the boss's reward instead of returning to the walk.
    g.boss_battle = true;
    g.form.d_state.set_visible(false);
    g.form.danjyon_box.set_visible(false);
    battle::start_boss_battle(g);
    // Reaching the tower's end is progress of its own, whatever the fight brings.
    if (g.area.area_no == 7) g.my.area_flags[0] = 1;
    return;
  }
  draw_event(g);
}

// A waiting trap uses up the whole press: it springs, while the position and the life stay as they
// are, and the hero moves on with the next press. A white cue doesn't hold him back; walk_step
// simply hides it.
void Button27Click(ui::Game& g) {
  ui::DungeonPanel& d = g.form.dungeon;
  if (d.wana_b.visible()) {
    d.wana_b.set_visible(false);
    ui::show_message(g, "トラップ！！");
    spring_trap(g, Trap::ordinary);
  } else if (d.d_wana_b.visible()) {
    d.d_wana_b.set_visible(false);
    ui::show_message(g, "トラップ！！");
    spring_trap(g, Trap::box);
  } else {
    walk_step(g);
  }
}

void Button16Click(ui::Game& g) {
  // A find or a trap is left behind; a trap box waits where it was passed.
  g.form.dungeon.sira_b.set_visible(false);
  g.form.dungeon.wana_b.set_visible(false);
  walk_band_back(g);
  g.area.area_pos -= 1;
  spend_life(g);
  ui::refresh_status(g);
  if (g.area.area_pos <= 0) leave_dungeon(g);
}

// Called at position 0 by Button16Click and by end_battle after most bosses. The area record is
// left as it is, since its name is needed for the message and enter_area sets position and number
// anew.
void leave_dungeon(ui::Game& g) {
  ui::Form& f = g.form;
  f.d_state.set_visible(false);
  f.map_box.set_visible(true);
  f.danjyon_box.set_visible(false);
  // A trap box passed on the way out belongs to this area, not to the next one entered.
  hide_cues(g);
  open_map(g);
  ui::show_message_wait(g, "････" + g.my.hero_name + "は" + g.area.area_name + "から地上へ出た", 0);
}

}  // namespace world
