/*
 * Handles the hero's two ways out of a battle other than winning: both end in world::end_battle,
 * while a refused or failed flight hands the turn to the enemies.
 */
#include "battle/flight.h"

#include "battle/turn.h"
#include "ui/message.h"
#include "ui/status.h"
#include "world/battle_end.h"

namespace battle {

int flight_range(int luck) {
  int k = 3 - luck / 10;
  if (k < 0) k = 1;
  return k;
}

void Button50Click(ui::Game& g) {
  ui::Form& f = g.form;
  f.battle_box.set_visible(false);
  f.w_box.set_visible(false);
  f.t_box.set_visible(false);
  f.m_box.set_visible(false);
  if (g.boss_battle) {
    ui::show_message(g, "逃げられない！");
    // The attempt costs the hero's turn, though no roll is made.
    next_enemy_action(g);
    return;
  }
  ui::show_message(g, g.my.hero_name + "＞逃げる\r↓\r↓\r↓");
  if (g.random(flight_range(g.my.luck)) == 0) {
    ui::show_message(g, "↓\r↓\r↓\r失敗！");
    next_enemy_action(g);
    return;
  }
  ui::show_message(g, "↓\r↓\r↓\r成功！");
  ui::show_message(g, "経験値を10取得した");
  g.my.exp += 10;
  g.my.escape_count += 1;
  world::end_battle(g);
}

void defeat(ui::Game& g) {
  auto& my = g.my;
  my.hp = 0;
  ui::show_message(g, my.hero_name + "は死んでしまった");
  my.spirits = 0;
  ui::refresh_status(g);
  ui::show_message(g, my.hero_name + "の精霊【" + my.spirit_name + "】が奪われた");
  my.spirit_name = "ぬけがら";
  ui::refresh_status(g);
  // Halved with the fraction dropped: 501 leaves 250.
  my.money /= 2;
  ui::refresh_status(g);
  ui::show_message(g, "お金が1/2になった\r････復活した");
  // Refilled before end_battle, so the hero leaves the battle with full hit points and Mp.
  my.hp = my.max_hp;
  my.mp = my.max_mp;
  g.boss_battle = false;
  world::end_battle(g);
  world::leave_dungeon(g);
}

}  // namespace battle
