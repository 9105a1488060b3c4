/*
 * Draws the battle's animations on the 200 x 200 picture cg, frame by frame, and takes them off
 * again. Some effects copy cg to cg_bak first and copy it back to undo a frame, while others
 * repaint a quarter from the slot's portrait holder. There is one cg_bak, so an effect that saves
 * has to finish before another one saves. The place comes from sel_target, acting_slot or an
 * argument, so callers set these before the call.
 */
#include "battle/effects.h"

#include <algorithm>

#include "platform/color.h"
#include "text/cp932.h"
#include "ui/lifecycle.h"
#include "ui/pacing.h"

namespace battle {

using platform::Canvas;
using platform::Color;
using platform::rgb;

namespace {

constexpr Color red = rgb(255, 0, 0), green = rgb(0, 255, 0), blue = rgb(0, 0, 255),
                white = rgb(255, 255, 255), magenta = rgb(255, 0, 255);

Canvas& cg(ui::Game& g) { return ui::drawing_canvas(g.form.cg); }

// A filled rectangle whose corners may have crossed: drawn the right way round, as the
// original's pulses grow back once they pass the centre.
void fill(ui::Game& g, int x1, int y1, int x2, int y2, Color c) {
  cg(g).fill_rect(std::min(x1, x2), std::min(y1, y2), std::max(x1, x2), std::max(y1, y2), c);
}

void save_picture(ui::Game& g) {
  ui::drawing_canvas(g.form.cg_bak).copy_rect(0, 0, 200, 200, cg(g), 0, 0, 200, 200);
}
void restore_picture(ui::Game& g) { cg(g).copy_rect(0, 0, 200, 200, g.form.cg_bak.canvas(), 0, 0, 200, 200); }

bool is_slot(int s) { return s >= 1 && s <= 4; }

// The overlays: save the picture, then each frame draws, paints, pauses 1 ms and restores.
template <typename Draw>
void overlay(ui::Game& g, int first, int last, Draw draw) {
  save_picture(g);
  ui::Pace pace(g);
  const int step = first <= last ? 1 : -1;
  // The test sits at the end of the loop so that the last frame is drawn too, in either direction:
  // 0 to 25 and 25 to 0 both give 26 frames.
  for (int n = first;; n += step) {
    draw(n);
    pace.frame(1);
    restore_picture(g);
    if (n == last) break;
  }
}

void sweep_white(ui::Game& g, int first, int last) {
  overlay(g, first, last, [&](int n) { cg(g).fill_rect(0, 8 * n, 200, 8 * n + 25, white); });
}

// The margin grows from both sides, so the block shrinks to the centre and then grows: at i = 13
// the whole-picture edges are 104 and 96, already crossed, and at i = 25 they are 200 and 0, full
// size again.
void pulse(ui::Game& g, Color c) {
  const int t = g.sel_target;
  overlay(g, 0, 25, [&](int i) {
    if (t == 0) {
      fill(g, 8 * i, 8 * i, 200 - 8 * i, 200 - 8 * i, c);
    } else if (is_slot(t)) {
      const Corner q = quarter(t);
      fill(g, q.x + 4 * i, q.y + 4 * i, q.x + 100 - 4 * i, q.y + 100 - 4 * i, c);
    }
  });
}

void fill_quarter(ui::Game& g, int slot, Color c) {
  const Corner q = quarter(slot);
  cg(g).fill_rect(q.x, q.y, q.x + 100, q.y + 100, c);
}

}  // namespace

Corner quarter(int slot) { return {slot == 2 || slot == 4 ? 100 : 0, slot >= 3 ? 100 : 0}; }

ui::Component& holder(ui::Game& g, int slot) {
  ui::Component* holders[4] = {&g.form.bak, &g.form.bak2, &g.form.bak3, &g.form.bak4};
  return *holders[slot - 1];
}

void redraw_slot(ui::Game& g, int slot) {
  if (!is_slot(slot)) return;
  const Corner q = quarter(slot);
  cg(g).copy_rect(q.x, q.y, q.x + 100, q.y + 100, holder(g, slot).canvas(), 0, 0, 64, 64);
}

void zoom_into_slot(ui::Game& g, int slot, const ui::Component& picture) {
  const Corner q = quarter(slot);
  for (int s = 0; s <= 25; ++s) {
    // At s = 0 the margin is 50 and the drawn area has no size; at s = 25 it is 0 and the picture
    // fills the quarter.
    const int m = 2 * (25 - s);
    cg(g).copy_rect(q.x + m, q.y + m, q.x + 100 - m, q.y + 100 - m, picture.canvas(), 0, 0, 64, 64);
    g.host.repaint();
  }
}

void flash_unit(ui::Game& g, int slot) {
  if (!is_slot(slot)) return;
  const int k = g.sel_skill;
  const bool coloured = k >= 1 && k <= 24;
  // Skills 1..8 flash red, 9..16 white and 17..24 magenta; for another value the portrait is
  // redrawn instead, which keeps the frames but shows no colour.
  const Color c = k <= 8 ? red : k <= 16 ? white : magenta;
  ui::Pace pace(g);
  for (int round = 0; round < 4; ++round) {
    if (coloured)
      fill_quarter(g, slot, c);
    else
      redraw_slot(g, slot);
    pace.frame(10);
    redraw_slot(g, slot);
    pace.frame(10);
  }
}

void sweep_white_up(ui::Game& g) { sweep_white(g, 25, 0); }
void sweep_white_down(ui::Game& g) { sweep_white(g, 0, 25); }

void sweep_blue(ui::Game& g) {
  const int t = g.sel_target;
  overlay(g, 24, 0, [&](int n) {
    if (t == 0) {
      cg(g).fill_rect(0, 8 * n, 200, 8 * n + 25, blue);
    } else if (is_slot(t)) {
      const Corner q = quarter(t);
      cg(g).fill_rect(q.x, q.y + 4 * n, q.x + 100, q.y + 4 * n + 12, blue);
    }
  });
}

void pulse_red(ui::Game& g) { pulse(g, red); }
void pulse_green(ui::Game& g) { pulse(g, green); }

// y is 200 - 4 * i: the text starts at the bottom edge, has reached 100 at i = 25 when the halt
// comes, and ends at 0 for i = 50.
void rise_caption(ui::Game& g, const std::string& text) {
  save_picture(g);
  const std::string shown = text::to_utf8(text);
  ui::Pace pace(g);
  auto rise = [&](int first, int last) {
    for (int i = first; i <= last; ++i) {
      cg(g).draw_text(0, 200 - 4 * i, shown, white, "IPAPGothic", 24, true);  // 18 point
      pace.frame(2);
      restore_picture(g);
    }
  };
  rise(0, 25);
  pace.pause(400);
  rise(26, 50);
}

void flash_actor(ui::Game& g) {
  if (!is_slot(g.acting_slot)) return;
  save_picture(g);
  ui::Pace pace(g);
  for (int round = 0; round < 4; ++round) {
    fill_quarter(g, g.acting_slot, white);
    pace.frame(10);
    restore_picture(g);
    pace.frame(10);
  }
}

void sweep_red_actor(ui::Game& g) {
  if (!is_slot(g.acting_slot)) return;
  const Corner q = quarter(g.acting_slot);
  save_picture(g);
  ui::Pace pace(g);
  for (int n = 25; n >= 0; --n) {
    restore_picture(g);
    cg(g).fill_rect(q.x, q.y + 4 * n, q.x + 100, q.y + 4 * n + 12, red);
    pace.frame(1);
  }
  // Restoring comes before drawing in this loop, so the last band is still on the picture when it
  // ends; this copy takes it off.
  restore_picture(g);
}

void sweep_red_up(ui::Game& g) {
  save_picture(g);
  for (int n = 25; n >= 0; --n) {
    cg(g).fill_rect(0, 8 * n, 200, 8 * n + 12, red);
    g.host.repaint();
    restore_picture(g);
  }
}

}  // namespace battle
