/*
 * Places the labels, picture and closing buttons of the home room and the pet panel on their two
 * parent boxes.
 */
#include "ui/panels/home_panels.h"

#include "ui/form.h"
#include "ui/layout.h"

namespace ui {

using namespace layout;

void HomePanels::layout(Form& f) {
  Component& room = f.my_box;
  // clang-format off
  put(room, Label41).at(8, 17).text("▼ここには、きみの買ったおもちゃが並ぶよ").fg(colors::white).clear();
  put(room, hana).at(224, 184, 137, 137).stretch();
  put(room, Label74).at(223, 324).text("▼家のそとに落ちてた手袋だよ").font(pgothic, 11, true).fg(colors::white).clear();
  // Only place and style are set here for state_my and p_state_l; no caption is given.
  put(room, state_my).at(364, 184, 181, 133).font(pgothic, 12, true).fg(colors::white).clear().wrap();
  button(room, Button24, "出る", 460, 328, 75, 25);

  Component& pet = f.p_box;
  put(pet, p_state_l).at(4, 20, 145, 149).font(pgothic, 12, true).fg(colors::white).clear().wrap();
  button(pet, BitBtn6, "閉じる", 68, 320, 75, 25);
  // clang-format on
}

}  // namespace ui
