#include "battle/commands.h"

#include "battle/skills.h"
#include "ui/message.h"
#include "ui/sound.h"

namespace battle {

namespace {

void open_family(ui::Game& g, ui::Component& box, int first) {
  ui::Form& f = g.form;
  ui::play_sound(g, "1.wav");
  for (ui::Component* b : {&f.w_box, &f.m_box, &f.t_box})
    if (b != &box) b->set_visible(false);
  f.shop_box.set_visible(false);
  f.about_box.set_visible(true);
  // Buttons are only ever shown: a learned skill stays on offer.
  for (int k = first; k < first + 8; ++k)
    if (g.my.skill_lv[k] != 0) f.battle.w(k).set_visible(true);
  box.set_visible(true);
}

}  // namespace

bool without_target(int k) {
  static const int untargeted[] = {7, 9, 10, 14, 15, 16, 19, 21, 24};
  for (int u : untargeted)
    if (u == k) return true;
  return false;
}

void w1_bClick(ui::Game& g) { open_family(g, g.form.w_box, 1); }
void w2_bClick(ui::Game& g) { open_family(g, g.form.m_box, 9); }
void w3_bClick(ui::Game& g) { open_family(g, g.form.t_box, 17); }

void skill_hover(ui::Game& g, int k) { g.sel_skill = static_cast<game::byte>(k); }

void skill_click(ui::Game& g, int k) {
  // Reached without a hover first (the button appeared under a resting pointer) and nothing
  // selected: the button's own skill is meant.
  if (g.sel_skill == 0) g.sel_skill = static_cast<game::byte>(k);
  w1Click(g);
}

void w1Click(ui::Game& g) {
  ui::Form& f = g.form;
  ui::play_sound(g, "1.wav");
  // A skill that costs nothing is never refused: drained below 0 by an enemy, the hero would
  // otherwise have nothing left to fight with, でこぴん included.
  const int cost = g.sel_skill / 2;
  if (cost > 0 && cost > g.my.mp) {
    ui::show_message(g, "Mpが足りません");
    return;
  }
  for (ui::Component* b : {&f.battle_box, &f.w_box, &f.m_box, &f.t_box}) b->set_visible(false);
  g.host.repaint();
  if (without_target(g.sel_skill))
    use_skill(g);
  else
    show_target_box(g);
}

void show_target_box(ui::Game& g) {
  ui::Form& f = g.form;
  for (int s = 1; s <= 4; ++s) f.battle.e(s).set_visible(false);
  for (int s = 1; s <= 4; ++s) {
    if (g.units[s].e_hp < 1) continue;
    f.battle.e(s).set_visible(true);
    f.battle.e(s).set_caption(g.units[s].e_name);
  }
  // Long names are cut by bytes, as the buttons are narrow.
  for (int s = 1; s <= 4; ++s) {
    ui::Component& b = f.battle.e(s);
    if (b.caption().size() > 10) b.set_caption(b.caption().substr(0, 8) + "..");
  }
  f.e_who_box.set_visible(true);
}

void target_hover(ui::Game& g, int slot) {
  ui::Form& f = g.form;
  f.mark.move_to(f.cg.left() + (slot == 2 || slot == 4 ? 142 : 42), f.cg.top() + (slot >= 3 ? 100 : 0));
  auto labels = f.enemy_labels();
  for (int s = 1; s <= 4; ++s) labels[s - 1]->set_transparent(s != slot);
}

void target_click(ui::Game& g, int slot) {
  g.sel_target = slot;
  use_skill(g);
}

void Button8Click(ui::Game& g) {
  g.form.e_who_box.set_visible(false);
  g.form.battle_box.set_visible(true);
  ui::play_sound(g, "1.wav");
}

}  // namespace battle
