#include "ui/panels/town_panels.h"

#include "ui/form.h"
#include "ui/layout.h"

namespace ui {

using namespace layout;

namespace {

const char* const pmincho = "ＭＳ Ｐ明朝";

// A shop's heading, and a price line under its good: white text on the panel.
Place heading(Component& box, Component& c, const char* text) {
  return put(box, c).at(8, 16, 185, 13).text(text).font(pgothic, 12, true).fg(colors::yellow).clear();
}
Place price(Component& box, Component& c, const char* text, int top) {
  return put(box, c).at(8, top, 189, 13).text(text).font(pgothic, 12, true).fg(colors::white).clear();
}

}  // namespace

void TownPanels::layout(Form& f) {
  // clang-format off
  // The inn: four rooms, each a button with its price line below; the dream room and the way
  // out share the bottom row.
  heading(f.yado_box, Label4, "▼泊まる部屋を選んでね");
  button(f.yado_box, Button26, "小さな部屋", 8, 32, 109, 21);
  price(f.yado_box, Label2, "10円／Hpを完全回復、Mpは少し", 54);
  button(f.yado_box, Button29, "癒しの部屋", 8, 68, 109, 21);
  price(f.yado_box, Label3, "50円／Hp・Mpともに完全回復", 90);
  button(f.yado_box, Button28, "スイート", 8, 104, 109, 21);
  price(f.yado_box, Label5, "100円／完全回復、寿命回復付", 126);
  button(f.yado_box, Button22, "スタールーム", 8, 140, 109, 21);
  price(f.yado_box, Label8, "500円／いい夢が見れるかも。", 162);
  button(f.yado_box, Button20, "出る", 120, 178, 73, 21);

  // The tool shop, laid out like the inn.
  heading(f.dougu_box, Label10, "▼持てるアイテムは１種類１コ");
  button(f.dougu_box, Button32, "ｽﾃｨｯｸﾊﾟﾝ", 8, 32, 109, 21);
  price(f.dougu_box, Label9, "10円／Hpを20回復させられる", 54);
  button(f.dougu_box, Button35, "Ｌ・ｽﾃｨｯｸﾊﾟﾝ", 8, 68, 109, 21);
  price(f.dougu_box, Label11, "30円／Hpを30回復。", 90);
  button(f.dougu_box, Button33, "スミレ草", 8, 104, 109, 21);
  price(f.dougu_box, Label13, "20円／Mpを10回復。", 126);
  button(f.dougu_box, Button34, "ｴﾘｽ石の欠片", 8, 140, 109, 21);
  price(f.dougu_box, Label14, "40円／寿命を20回復。", 162);
  button(f.dougu_box, Button31, "出る", 120, 178, 73, 21);

  // The inventory.
  put(f.item_box, item_list).at(4, 12, 181, 189).font(pgothic, 13, true).fg(colors::teal).bg(colors::white).hand();
  put(f.item_box, item_about).at(188, 36, 153, 133).text("-----------------").font(pmincho, 15, true).fg(colors::white).bg(colors::navy).wrap();
  put(f.item_box, item_mark).at(256, 148, 24, 21).text("▼").font(pgothic, 21, true).fg(colors::aqua).clear().hidden();
  const char* const use_tip = "左一覧から選択したｱｲﾃﾑを下の選択中のｷｬﾗに使用します";
  button(f.item_box, item_use, "アイテム使用", 188, 172, 153, 29).tip(use_tip);
  button(f.item_box, Button17, "Cancel", 188, 12, 153, 25).tip(use_tip);

  // The selected sword's and card's name and fee, in their shops.
  put(f.ken_box, ken_l).at(8, 36, 185, 13).text("ソード名").font(pgothic, 12, true).fg(colors::white).clear();
  put(f.ken_box, ken_l2).at(8, 56, 185, 13).text("交換料金").font(pgothic, 12, true).fg(colors::white).clear();
  put(f.card_box, card_l).at(8, 36, 185, 13).text("カード名").font(pgothic, 12, true).fg(colors::white).clear();
  put(f.card_box, card_l2).at(8, 56, 185, 13).text("交換料金").font(pgothic, 12, true).fg(colors::white).clear();
  // clang-format on
}

}  // namespace ui
