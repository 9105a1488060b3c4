/*
 * Places the dungeon command buttons on danjyon_box, with two large ones on top and the three cue
 * buttons below.
 */
#include "ui/panels/dungeon_panel.h"

#include "ui/form.h"
#include "ui/layout.h"

namespace ui {

using namespace layout;

void DungeonPanel::layout(Form& f) {
  Component& box = f.danjyon_box;
  // clang-format off
  button(box, Button27, "すすむ",   4, 12, 89, 93).font(pgothic, 24, true);
  button(box, Button16, "さがる",  96, 12, 89, 93).font(pgothic, 24, true);
  // The three cues start hidden in one rectangle, so showing two would stack them.
  button(box, sira_b,   "調べる",   4, 108, 181, 41).font(pgothic, 16, true).fg(colors::navy).hidden();
  button(box, wana_b,   "ワナ解除", 4, 108, 181, 41).font(pgothic, 16, true).fg(colors::red).hidden();
  button(box, d_wana_b, "ﾄﾗｯﾌﾟ箱",  4, 108, 181, 41).font(pgothic, 16, true).fg(platform::rgb(128, 128, 0)).hidden();
  // clang-format on
}

}  // namespace ui
