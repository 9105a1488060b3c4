#pragma once
#include "platform/component.h"

namespace ui {

struct Form;
using platform::Component;
using platform::Kind;

// The star shop, the toy shop, and the sword and card shops.
struct MarketPanels {
  // --- star_box: the narrow part (x below 201) is the apprentice's shop, the rest the new shop.
  Component Label18{Kind::label, "Label18"};     // ▼すきなだけ星を買うといい
  Component Button13{Kind::button, "Button13"};  // 星
  Component Label17{Kind::label, "Label17"};
  Component Button38{Kind::button, "Button38"};  // 太陽
  Component Label19{Kind::label, "Label19"};
  Component Button36{Kind::button, "Button36"};  // 天使
  Component Label20{Kind::label, "Label20"};
  Component Button37{Kind::button, "Button37"};  // Ｍ
  Component Label21{Kind::label, "Label21"};
  Component Button7{Kind::button, "Button7"};  // ？？？？
  Component Button9{Kind::button, "Button9"};  // ヂャウfin.
  Component Label67{Kind::label, "Label67"};
  Component Button11{Kind::button, "Button11"};  // ビクトリ
  Component Label69{Kind::label, "Label69"};
  Component Button12{Kind::button, "Button12"};  // オーロラ
  Component Label70{Kind::label, "Label70"};
  Component Button51{Kind::button, "Button51"};  // ｵｸﾀﾋﾞｱﾝ･Yn.
  Component Label71{Kind::label, "Label71"};
  Component Button52{Kind::button, "Button52"};  // Ｍ
  Component Label68{Kind::label, "Label68"};
  Component Button53{Kind::button, "Button53"};  // ハジメロボット
  Component Label72{Kind::label, "Label72"};
  Component Button56{Kind::button, "Button56"};  // 水
  Component Label73{Kind::label, "Label73"};
  Component s_out{Kind::button, "s_out"};  // 出る

  // --- toy_box (f_b, f_b2, f_l, f_l2 and cg_f live on the form and lie above these).
  Component Label33{Kind::label, "Label33"};     // ▼全部ＳＲフィギュアだよ
  Component Button42{Kind::button, "Button42"};  // グーグー
  Component Label32{Kind::label, "Label32"};
  Component Button43{Kind::button, "Button43"};  // ビジョン
  Component Label34{Kind::label, "Label34"};
  Component Button45{Kind::button, "Button45"};  // ｼｭｰﾃｨﾝｸﾞ･ﾌﾗﾜｰ
  Component Label35{Kind::label, "Label35"};
  Component Button44{Kind::button, "Button44"};  // マクベス
  Component Label36{Kind::label, "Label36"};
  Component Button48{Kind::button, "Button48"};  // オクタビアン
  Component Button47{Kind::button, "Button47"};  // ハジメロボット
  Component Label38{Kind::label, "Label38"};
  Component Button46{Kind::button, "Button46"};  // イチゴ
  Component Label39{Kind::label, "Label39"};
  Component Button49{Kind::button, "Button49"};  // ハリー
  Component Button41{Kind::button, "Button41"};  // 出る

  // --- ken_box and card_box (the name and fee lines, which the inventory fills, are the town's).
  Component Label7{Kind::label, "Label7"};       // ▼選択中の剣
  Component Label6{Kind::label, "Label6"};       // the sword master's words
  Component Button18{Kind::button, "Button18"};  // 出る
  Component Label15{Kind::label, "Label15"};     // ▼選択中のカード
  Component Label12{Kind::label, "Label12"};     // the card master's words
  Component Button30{Kind::button, "Button30"};  // 出る

  void layout(Form& f);
};

}  // namespace ui
