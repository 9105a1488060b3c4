#include "ui/panels/market_panels.h"

#include "ui/form.h"
#include "ui/layout.h"

namespace ui {

using namespace layout;

namespace {

// A price line: white bold on the panel's teal, as on every shop.
Place price(Component& box, Component& label, const char* text, int l, int t, int w, int h = 13) {
  return put(box, label).at(l, t, w, h).text(text).font(pgothic, 12, true).fg(colors::white).clear();
}

}  // namespace

void MarketPanels::layout(Form& f) {
  Component& star = f.star_box;
  // clang-format off
  // The narrow part: the apprentice sells only this much (the panel is cut to 201 pixels).
  price(star, Label18, "▼すきなだけ星を買うといい", 8, 17, 185);
  button(star, Button13, "星",   4, 34, 45, 21);
  price(star, Label17, "30円／星１つ",                  54, 38, 145);
  button(star, Button38, "太陽", 4, 62, 45, 21);
  price(star, Label19, "500円／ 属性の<太陽>を1増加",   54, 60, 145, 26).wrap();
  button(star, Button36, "天使", 4, 90, 45, 21);
  price(star, Label20, "500円／ 属性の<天使>を1増加",   54, 88, 145, 26).wrap();
  button(star, Button37, "Ｍ",   4, 118, 45, 21);
  price(star, Label21, "500円／防御力を1上げる",        54, 122, 145);
  button(star, Button7,  "？？？？", 4, 176, 65, 21);
  // The wide part: the figures and the water, each with its price line beside it.
  button(star, Button9,  "ヂャウfin.",     208, 14, 109, 21);
  price(star, Label67, "10000円／ヂャウの最終進化形態",         322, 18, 222);
  button(star, Button11, "ビクトリ",       208, 38, 109, 21);
  price(star, Label69, "10000円／ビクトリー変色前ｖｅｒ．",     322, 42, 222);
  button(star, Button12, "オーロラ",       208, 62, 109, 21);
  price(star, Label70, "10000円／ｱｻｼﾝ兄妹の兄オーロラ",         322, 66, 222);
  button(star, Button51, "ｵｸﾀﾋﾞｱﾝ･Yn.",    208, 86, 109, 21);
  price(star, Label71, "10000円／ｵｸﾀﾋﾞアﾝ・若き日ｖｅｒ．",     322, 90, 222);
  button(star, Button52, "Ｍ",             208, 110, 109, 21);
  price(star, Label68, "10000円／       Ｍ・機械人間ｖｅｒ．",  322, 114, 222);
  button(star, Button53, "ハジメロボット", 208, 134, 109, 21);
  price(star, Label72, "10000円／ハジメロボットNomalver.",      322, 138, 222);
  button(star, Button56, "水",             208, 158, 109, 21);
  price(star, Label73, "500円／植物用",                         322, 162, 130);
  // Moved to 124 or 464 by the map button that opens the shop.
  button(star, s_out, "出る", 464, 176, 73, 25);

  Component& toy = f.toy_box;
  price(toy, Label33, "▼全部ＳＲフィギュアだよ", 8, 17, 200);
  button(toy, Button42, "グーグー",       4, 36, 109, 21);
  price(toy, Label32, "100円／夢のけもの",           4, 60, 170);
  button(toy, Button43, "ビジョン",       4, 76, 109, 21);
  price(toy, Label34, "200円／暗殺者兄妹の妹",       4, 100, 170);
  button(toy, Button45, "ｼｭｰﾃｨﾝｸﾞ･ﾌﾗﾜｰ", 4, 116, 109, 21);
  price(toy, Label35, "300円／ｽﾍﾟｼｬﾘｽﾄの1人",        4, 140, 170);
  button(toy, Button44, "マクベス",       4, 156, 109, 21);
  price(toy, Label36, "500円／通称Ｍの若き日",       4, 180, 170);
  button(toy, Button48, "オクタビアン",   176, 36, 109, 21);
  price(toy, f.f_l,   "1000円／別ver.もあるらしい",  176, 60, 200);
  button(toy, Button47, "ハジメロボット", 176, 76, 109, 21);
  price(toy, Label38, "1000円／血しぶきver.",        176, 100, 200);
  button(toy, Button46, "イチゴ",         176, 116, 109, 21);
  price(toy, Label39, "1000円／？？？？",            176, 140, 200);
  button(toy, Button49, "ハリー",         176, 156, 109, 21);
  price(toy, f.f_l2,  "1000円／？？？？",            176, 180, 200);
  // The two hidden figures come later, so that once shown they lie over Button48 and Button49.
  button(toy, f.f_b,  "オクタビアン女王継承ver.", 176, 36, 161, 21).hidden();
  button(toy, f.f_b2, "ロラン",                   176, 156, 109, 21).hidden();
  put(toy, f.cg_f).at(384, 12, 160, 160);
  button(toy, Button41, "出る", 464, 176, 81, 25);

  // The exchange counters: a heading over the chosen item's lines, the shopkeeper's words below.
  put(f.ken_box, Label7).at(8, 16, 185, 13).text("▼選択中の剣").font(pgothic, 12, true).fg(colors::yellow).clear();
  put(f.ken_box, Label6).at(8, 76, 185, 98)
      .text("＜？＞剣にはそれぞれ霊が宿っていて、あたいはそれを解放してやるのが仕事さ。【剣】を手に入れたら、"
            "いつでもおいで。剣の霊を解放してやるから。中にはすごい剣もあるからなっ。")
      .font(pgothic, 12, true).fg(colors::white).clear().wrap();
  button(f.ken_box, Button18, "出る", 120, 178, 73, 21);
  put(f.card_box, Label15).at(8, 16, 185, 13).text("▼選択中のカード").font(pgothic, 12, true).fg(colors::yellow).clear();
  put(f.card_box, Label12).at(8, 76, 185, 98)
      .text("＜？＞世界中の珍しいカードを集めているんだ。もしｃａｒｄを手に入れたら、是非ぼくの所に持ってきておくれよ。"
            "もしレアカードだったら、お礼に君の潜在能力を引き出してあげるね。")
      .font(pgothic, 12, true).fg(colors::white).clear().wrap();
  button(f.card_box, Button30, "出る", 120, 178, 73, 21);
  // clang-format on
}

}  // namespace ui
