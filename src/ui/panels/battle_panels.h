#pragma once
#include <array>

#include "platform/component.h"

namespace ui {

struct Form;
using platform::Component;
using platform::Kind;

// The battle: the command panel, the three skill families, the target box and the ending.
struct BattlePanels {
  void layout(Form& f);

  // battle_box
  Component Button50{Kind::button, "Button50"};  // 逃亡
  Component w1_b{Kind::button, "w1_b"};          // こうげき
  Component w2_b{Kind::button, "w2_b"};          // まほう
  Component w3_b{Kind::button, "w3_b"};          // とくしゅ

  // w_box (1..8), m_box (9..16), t_box (17..24): one button per skill, captioned as in the comments.
  std::array<Component, 24> skills{
      Component{Kind::button, "w1"},   // でこぴん
      Component{Kind::button, "w2"},   // 剣術
      Component{Kind::button, "w3"},   // 弓矢狼
      Component{Kind::button, "w4"},   // 機械
      Component{Kind::button, "w5"},   // 暗黒剣
      Component{Kind::button, "w6"},   // けもの
      Component{Kind::button, "w7"},   // スターソード
      Component{Kind::button, "w8"},   // ビンタ
      Component{Kind::button, "w9"},   // まじゅつ
      Component{Kind::button, "w10"},  // 占星術
      Component{Kind::button, "w11"},  // りゅうげんごまほう
      Component{Kind::button, "w12"},  // 猫しょうかん
      Component{Kind::button, "w13"},  // ｳﾞｧﾝﾊﾟｲｱ･ﾌﾞﾗｯﾃﾞｨｰ
      Component{Kind::button, "w14"},  // Ｍ法
      Component{Kind::button, "w15"},  // ようせい術
      Component{Kind::button, "w16"},  // ダンス
      Component{Kind::button, "w17"},  // でこぴん２
      Component{Kind::button, "w18"},  // タマネギ剣
      Component{Kind::button, "w19"},  // シルヴィア剣
      Component{Kind::button, "w20"},  // 盗む
      Component{Kind::button, "w21"},  // 泣く
      Component{Kind::button, "w22"},  // カード化
      Component{Kind::button, "w23"},  // 食べる
      Component{Kind::button, "w24"},  // 星を見上げる
  };
  Component& w(int k) { return skills[k - 1]; }  // w1..w24

  // e_who_box: the four slots, laid out like the quarters of the picture, and Cancel.
  std::array<Component, 4> targets{Component{Kind::button, "e1"}, Component{Kind::button, "e2"},
                                   Component{Kind::button, "e3"}, Component{Kind::button, "e4"}};
  Component& e(int s) { return targets[s - 1]; }  // e1..e4
  Component Button8{Kind::button, "Button8"};     // Cancel

  // end_box, besides end_cg, Image17 and star_cl of the window.
  Component Label60{Kind::label, "Label60"};  // ↑
  Component Label59{Kind::label, "Label59"};  // ↑
  Component Label58{Kind::label, "Label58"};  // ↑
  Component Label78{Kind::label, "Label78"};  // the hero's epitaph
};

}  // namespace ui
