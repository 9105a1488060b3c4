#pragma once
#include "platform/component.h"

namespace ui {

struct Form;
using platform::Component;
using platform::Kind;

// The home room (my_box, besides its figures, room picture and pet button declared with the
// window) and the pet panel (p_box, besides its picture jau_cg).
struct HomePanels {
  // my_box
  Component Label41{Kind::label, "Label41"};  // ▼ここには、きみの買ったおもちゃが並ぶよ
  Component hana{Kind::picture, "hana"};      // the plant
  Component Label74{Kind::label, "Label74"};  // ▼家のそとに落ちてた手袋だよ
  Component state_my{Kind::label, "state_my"};   // collection rate, trophy and title
  Component Button24{Kind::button, "Button24"};  // 出る

  // p_box
  Component p_state_l{Kind::label, "p_state_l"};  // the pet's name, values and mood
  Component BitBtn6{Kind::button, "BitBtn6"};     // 閉じる

  void layout(Form& f);
};

}  // namespace ui
