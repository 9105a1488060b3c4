/*
 * Runs one use of a skill from selection to result: use_skill pays the costs, announces the skill
 * by its level name, then calls the effect found at the skill's number in a table. The effect's
 * return value decides whether the defeat pass follows, so an effect that has already passed the
 * battle on must return false.
 */
#include "battle/skills.h"

#include "battle/skill_effects.h"
#include "battle/special_skills.h"
#include "battle/victory.h"
#include "text/cp932.h"
#include "ui/message.h"
#include "ui/status.h"

namespace battle {

namespace {

// clang-format off
const SkillEffect effects[25] = {
    nullptr,
    decopin, kenjutsu, yumiya, kikai, ankoku, kemono, star_sword, binta,
    majutsu, senseijutsu, ryugengo, neko_shokan, jujutsu, m_hou, yousei, dance,
    decopin2, tamanegi, sylvia_sword, steal, cry, card, eat, star_gazing,
};
// clang-format on

const char* announcement_suffix(int k) {
  if (k <= 8) return "で攻撃した";
  if (k <= 16) return "を唱えた";
  return "を使った";
}

std::string level_name(const ui::Game& g, int k, int level) {
  // Names lie ten per skill, levels from 1: skill 2 at level 3 reads index 12.
  const int i = 10 * (k - 1) + level - 1;
  if (i < 0 || i >= game::magic_count) return "";
  return g.tables.magic_table[i].name;
}

}  // namespace

int shown_chance(int level) {
  static const int shown[11] = {0, 10, 11, 12, 14, 16, 20, 25, 33, 40, 60};
  return level >= 1 && level <= 10 ? shown[level] : 0;
}

void use_skill(ui::Game& g) {
  const int k = g.sel_skill;
  if (k < 1 || k > 24) return;
  auto& my = g.my;
  g.form.e_who_box.set_visible(false);
  g.form.mark.move_to(-100, -100);
  my.skill_exp[k] += 1;
  // The half rounds down: skill 1 costs nothing, skill 9 costs 4.
  my.mp -= k / 2;
  my.spirits = my.spirits - 1;
  if (my.spirits <= 1) my.spirits = 1;
  ui::refresh_status(g);
  const SkillUse use{k, my.skill_lv[k]};
  ui::show_message(g, "【" + level_name(g, k, use.L) + "】" + announcement_suffix(k));
  if (effects[k](g, use)) resolve_defeats(g);
}

}  // namespace battle
