/*
 * Holds the display names of skills and ailments, indexed by their number, and the starting values
 * of a new hero.
 */
#include "game/state.h"

namespace game {

const std::array<const char*, 25> skill_status_names = {
    "",         "でこぴん",   "剣術",     "弓矢狼",     "機械",     "暗黒剣",       "獣",
    "スターソード", "ビンタ",   "魔術",     "占星術",     "竜言語魔法", "猫召喚",       "呪術",
    "Ｍ法",       "妖精術",   "ダンス",   "でこぴん２", "タマネギ剣", "シルヴィア剣", "盗む",
    "泣く",       "カード化", "食べる",   "星を見上げる"};

const std::array<const char*, 9> ailment_labels = {"",       "<眠>",   "<毒>",   "<石>",  "<癒>",
                                                   "<凶暴>", "<攻封>", "<魔封>", "<混乱>"};

void new_game_values(tmy& my, const std::function<int(int)>& random) {
  my.max_hp = 60;
  my.hp = 60;
  my.max_mp = 10;
  my.mp = 10;
  // Gives 100..129. It must be drawn before money (0..99), or the same random sequence would
  // produce another hero.
  my.life = 100 + random(30);
  my.lv = 1;
  my.luck = 0;
  my.spirits = 15;
  my.spirit_name = "ｽﾀｰﾀﾞﾝｽ";
  // Skill 1 is the only one known at the start; the pairs 0 and 25..99 keep what my held.
  my.skill_lv[1] = 1;
  for (int k = 2; k <= 24; ++k) my.skill_lv[k] = 0;
  for (int k = 1; k <= 24; ++k) my.skill_exp[k] = 0;
  my.area_flags.fill(0);
  my.item_count.fill(0);
  my.item_flags.fill(0);
  my.toys.fill(0);
  my.attr_sun = my.attr_water = my.attr_magic = my.attr_angel = 0;
  my.stars = 0;
  my.atk = my.mag = my.def = 0;
  my.exp = 0;
  my.money = random(100);
  my.hero_name = "ライズ";
  my.pet_name.clear();
  my.pet_friendship = 1;
  my.play_ticks = 0;
  my.msg_wait = 700;
  my.escape_count = 0;
}

}  // namespace game
