/*
 * Connects clicks, slider changes, mouse moves and timers to handlers that take the shared Game,
 * and holds the small handlers that switch between map and shop list or open and close the help
 * page.
 */
#include "ui/navigation.h"

#include "ui/lifecycle.h"
#include "ui/message.h"
#include "ui/sound.h"
#include "ui/status.h"

namespace ui {

void Button14Click(Game& g) {
  play_sound(g, "1.wav");
  g.form.map_box.set_visible(false);
  g.form.shop_box.set_visible(true);
}

void Button15Click(Game& g) {
  play_sound(g, "1.wav");
  g.form.shop_box.set_visible(false);
  g.form.map_box.set_visible(true);
}

void BitBtn3Click(Game& g) {
  play_sound(g, "1.wav");
  g.form.help_box.set_visible(true);
  // Inverse of e_sp_lChange, so the slider opens at the current setting: a msg_wait of 700 gives
  // position 5, and 5 * 100 + 200 is 700 again.
  g.form.e_sp_l.set_position((g.my.msg_wait - 200) / 100);
}

void BitBtn2Click(Game& g) {
  play_sound(g, "1.wav");
  g.form.help_box.set_visible(false);
}

void wire_handlers(Game& g) {
  Form& f = g.form;
  // The handler pointer is captured by value because the parameter is gone once this returns; g is
  // held by reference, so the Game must outlive these callbacks.
  auto on = [&g](void (*handler)(Game&)) { return [&g, handler] { handler(g); }; };
  f.Button39.on_click = on(continue_game);
  f.Button1.on_click = on(new_game);
  f.Button14.on_click = on(Button14Click);
  f.Button15.on_click = on(Button15Click);
  f.BitBtn3.on_click = on(BitBtn3Click);
  f.BitBtn2.on_click = on(BitBtn2Click);
  f.e_sp_l.on_change = on(e_sp_lChange);

  auto mouse_move = [&g](int, int) { FormMouseMove(g); };
  f.window.on_mouse_move = mouse_move;
  f.w_box.on_mouse_move = mouse_move;
  f.e_who_box.on_mouse_move = mouse_move;

  // The idle window runs these 53 times a second besides the status tick, which they leave alone.
  f.Timer1.on_timer = [&g] {
    Timer1Timer(g);
    status_unaffected(g);
  };
  f.Timer2.on_timer = on(status_tick);
  f.Timer3.on_timer = [&g] { status_unaffected(g); };  // the pet panel's text comes with the pet
  f.Timer4.on_timer = [&g] { status_unaffected(g); };
  f.Timer5.on_timer = on(Timer5Timer);
}

}  // namespace ui
