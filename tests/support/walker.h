#pragma once
#include <string>

#include "game/state.h"
#include "platform/color.h"
#include "platform/component.h"
#include "ui/game.h"
#include "ui/lifecycle.h"
#include "world/map.h"

// A hero fit for walking: every number distinct, so a trap or a find on the wrong one shows.
inline void give_walker(game::tmy& my) {
  my.hero_name = "ライズ";
  my.spirit_name = "ｽﾀｰﾀﾞﾝｽ";
  my.lv = 7;
  my.max_hp = 90;
  my.hp = 61;
  my.max_mp = 40;
  my.mp = 31;
  my.exp = 51;
  my.money = 1000;
  my.spirits = 47;
  my.stars = 3;
  my.life = 100;
  my.msg_wait = 700;
}

// Stands the hero at km `km` of area n, on the dungeon panel, without the entry animation.
inline void stand_in_area(ui::Game& g, int n, int km) {
  const world::AreaRow* r = world::area_row(n);
  g.area.area_name = r->area_name;
  g.area.area_length = r->area_length;
  g.area.area_no = n;
  g.area.area_pos = km;
  g.form.map_box.set_visible(false);
  g.form.danjyon_box.set_visible(true);
  g.form.d_state.set_visible(true);
}

// Paints a picture one colour, so what an effect leaves alone can be told from what it drew.
inline void paint(ui::Component& picture, platform::Color c) {
  ui::drawing_canvas(picture).fill_rect(0, 0, 200, 200, c);
}
