#pragma once
#include <string>

#include "game/save.h"
#include "game/state.h"

// A hero as a save holds him, distinct in every field a test looks at.
inline game::tmy hero_with(int money, const std::string& name = "ライズ") {
  game::tmy my;
  my.hero_name = name;
  my.spirit_name = "ｽﾀｰﾀﾞﾝｽ";
  my.hp = 40;
  my.max_hp = 60;
  my.mp = 3;
  my.max_mp = 10;
  my.money = money;
  my.lv = 7;
  my.life = 120;
  my.skill_lv[1] = 4;
  my.msg_wait = 500;
  return my;
}

inline std::string save_of(int money, const std::string& name = "ライズ") {
  return game::serialize_save(hero_with(money, name));
}
