#include "ui/panels/battle_panels.h"

#include "ui/form.h"
#include "ui/layout.h"

namespace ui {

using namespace layout;

namespace {

// Button captions of the 24 skills, in skill order.
// clang-format off
const char* const skill_captions[24] = {
    "でこぴん", "剣術", "弓矢狼", "機械", "暗黒剣", "けもの", "スターソード", "ビンタ",
    "まじゅつ", "占星術", "りゅうげんごまほう", "猫しょうかん", "ｳﾞｧﾝﾊﾟｲｱ･ﾌﾞﾗｯﾃﾞｨｰ", "Ｍ法", "ようせい術", "ダンス",
    "でこぴん２", "タマネギ剣", "シルヴィア剣", "盗む", "泣く", "カード化", "食べる", "星を見上げる"};
// clang-format on

}  // namespace

void BattlePanels::layout(Form& f) {
  // clang-format off
  button(f.battle_box, Button50, "逃亡", 4, 12, 33, 137);
  button(f.battle_box, w1_b, "こうげき", 36, 12, 149, 49).font(pgothic, 29, true).hidden();
  button(f.battle_box, w2_b, "まほう", 36, 60, 149, 45).font(pgothic, 29, true).hidden();
  button(f.battle_box, w3_b, "とくしゅ", 36, 104, 149, 45).font(pgothic, 29, true);

  Component* boxes[3] = {&f.w_box, &f.m_box, &f.t_box};
  for (int k = 1; k <= 24; ++k)
    button(*boxes[(k - 1) / 8], w(k), skill_captions[k - 1], 4, 12 + 24 * ((k - 1) % 8), 145, 25).hidden();

  button(f.e_who_box, e(1), "", 4, 16, 73, 45).hidden();
  button(f.e_who_box, e(2), "", 76, 16, 73, 45).hidden();
  button(f.e_who_box, e(3), "", 4, 60, 73, 45).hidden();
  button(f.e_who_box, e(4), "", 76, 60, 73, 45).hidden();
  button(f.e_who_box, Button8, "Cancel", 4, 168, 145, 33);

  // The enemy status labels show a dark teal behind the slot that acts or is aimed at.
  for (Component* l : f.enemy_labels()) l->set_color(rgb(0, 64, 64));

  // The ending: the star count with its rising arrows over the picture, the hero beside it.
  Place{f.star_cl}.at(16, 16, 400, 16).text("星の数：").font(pgothic, 16, true).fg(colors::white).clear();
  f.star_cl.set_wrap(false);
  Component* arrows[3] = {&Label60, &Label59, &Label58};
  for (int i = 0; i < 3; ++i)
    put(f.end_box, *arrows[i]).at(16, 36 + 16 * i, 16, 16).text("↑").font(pgothic, 16, true).fg(colors::white).clear();
  put(f.end_box, Label78).at(548, 272, 149, 77)
      .text("ライジン・スターダンス：　通称ライズと呼ばれた男。宇宙150億年周期を改定させた創世主スターダンスの末裔。"
            "「全生命は星となって昇れ」が遺言。")
      .font(pgothic, 12, true).fg(colors::white).clear().wrap();
  // clang-format on
}

}  // namespace ui
