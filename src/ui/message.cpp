#include "ui/message.h"

namespace ui {

void show_message(Game& g, const std::string& text) {
  g.host.message_started(text);
  const long long length = static_cast<long long>(text.size());
  // Steps are paced to deadlines from the start, so painting time does not stretch the rhythm.
  const std::int64_t t0 = g.host.now_ms();
  int step = 0;
  while (length + 1 >= 2LL * g.type_pos) {
    // A held key shows the rest at once; the pause after the message stays (a close skips it).
    if (g.host.closing() || g.host.hurry()) {
      g.form.moji_l.set_caption(text);
      g.host.repaint();
      break;
    }
    const std::size_t shown = 2 * static_cast<std::size_t>(g.type_pos);
    g.form.moji_l.set_caption(shown >= text.size() ? text : text.substr(0, shown));
    ++g.type_pos;
    g.host.repaint();
    ++step;
    g.host.sleep_until(t0 + 10LL * step);
  }
  g.type_pos = 0;
  if (!g.host.closing()) g.host.sleep(g.my.msg_wait);
}

void show_message_wait(Game& g, const std::string& text, int wait_ms) {
  const int saved = g.my.msg_wait;
  g.my.msg_wait = wait_ms;
  show_message(g, text);
  g.my.msg_wait = saved;
}

void e_sp_lChange(Game& g) { g.my.msg_wait = g.form.e_sp_l.position() * 100 + 200; }

void Timer1Timer(Game& g) { g.form.mark.set_visible(!g.form.mark.visible()); }

void FormMouseMove(Game& g) {
  Form& f = g.form;
  if (!f.e_who_box.visible()) {
    g.sel_skill = 0;
  } else {
    f.mark.move_to(-100, -100);
    for (Component* l : f.enemy_labels()) l->set_transparent(true);
  }
}

}  // namespace ui
