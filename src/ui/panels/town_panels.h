#pragma once
#include "platform/component.h"

namespace ui {

struct Form;
using platform::Component;
using platform::Kind;

// The inn, the tool shop and the inventory.
struct TownPanels {
  // yado_box (やどや); its unlockable room yado_b is declared with the form.
  Component Label4{Kind::label, "Label4"};       // ▼泊まる部屋を選んでね
  Component Button26{Kind::button, "Button26"};  // 小さな部屋
  Component Label2{Kind::label, "Label2"};       // 10円／Hpを完全回復、Mpは少し
  Component Button29{Kind::button, "Button29"};  // 癒しの部屋
  Component Label3{Kind::label, "Label3"};       // 50円／Hp・Mpともに完全回復
  Component Button28{Kind::button, "Button28"};  // スイート
  Component Label5{Kind::label, "Label5"};       // 100円／完全回復、寿命回復付
  Component Button22{Kind::button, "Button22"};  // スタールーム
  Component Label8{Kind::label, "Label8"};       // 500円／いい夢が見れるかも。
  Component Button20{Kind::button, "Button20"};  // 出る

  // dougu_box (こびとのどうぐや); its unlockable good dougu_b is declared with the form.
  Component Label10{Kind::label, "Label10"};     // ▼持てるアイテムは１種類１コ
  Component Button32{Kind::button, "Button32"};  // ｽﾃｨｯｸﾊﾟﾝ
  Component Label9{Kind::label, "Label9"};       // 10円／Hpを20回復させられる
  Component Button35{Kind::button, "Button35"};  // Ｌ・ｽﾃｨｯｸﾊﾟﾝ
  Component Label11{Kind::label, "Label11"};     // 30円／Hpを30回復。
  Component Button33{Kind::button, "Button33"};  // スミレ草
  Component Label13{Kind::label, "Label13"};     // 20円／Mpを10回復。
  Component Button34{Kind::button, "Button34"};  // ｴﾘｽ石の欠片
  Component Label14{Kind::label, "Label14"};     // 40円／寿命を20回復。
  Component Button31{Kind::button, "Button31"};  // 出る

  // item_box (アイテム): the inventory, also the counter of the sword and card shops.
  Component item_list{Kind::list_box, "item_list"};  // names of the owned items
  Component item_about{Kind::label, "item_about"};   // the chosen item's description
  Component item_mark{Kind::label, "item_mark"};     // ▼ pointing at the use button
  Component item_use{Kind::button, "item_use"};      // アイテム使用 (relabelled by the shops)
  Component Button17{Kind::button, "Button17"};      // Cancel

  // The name and fee lines of the sword and card shops, which the inventory fills on every
  // click whether or not those shops are open.
  Component ken_l{Kind::label, "ken_l"};      // ソード名
  Component ken_l2{Kind::label, "ken_l2"};    // 交換料金
  Component card_l{Kind::label, "card_l"};    // カード名
  Component card_l2{Kind::label, "card_l2"};  // 交換料金

  void layout(Form& f);
};

}  // namespace ui
