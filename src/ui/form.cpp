/*
 * Builds the main window as a tree of components at fixed pixel places and offers a walk over that
 * tree. The constructor attaches each component to its parent, sets its starting look, and then
 * lets the five subsystem parts lay out their own contents. Panels that share a rectangle or wait
 * below the client area rely on other code to move, show and hide them. all() collects whatever
 * hangs below the window, and find() searches that list by name.
 */
#include "ui/form.h"

#include <functional>

#include "ui/layout.h"

namespace ui {

namespace credits {
// form.h declares these extern, which gives them external linkage; a const pointer defined in a
// namespace without that would be private to this source file.
const char* const caption = "ルミナクル３　　復刻版　ルミナクル３制作室　２０２６年１２月";
const char* const release = "復刻版　ルミナクル３制作室　２０２６年１２月リリース";
const char* const contact1 = "ご意見・ご感想は、制作室の掲示板までおたよりください";
const char* const contact2 = "このソフトはフリーソフトです。自由にあそんでね";
const char* const help_release = "２０２６年１２月リリース。感想やバグの報告、まってます！";
const char* const help_authors = "つくった人：制作室のみんな";
const char* const help_maker = "制作：ルミナクル３制作室";
}  // namespace credits

using namespace layout;

// The window comes first because the other places are relative to a parent. Siblings added later
// lie above earlier ones, so moving a line here can change what covers what.
Form::Form() {
  Place{window}.at(0, 0, 707, 368).text(credits::caption).font(pgothic, 12).bg(colors::teal);

  // --- Permanent areas ---------------------------------------------------------------------
  put(window, cg).at(157, 4, 200, 200);
  // Lies over the bottom strip of cg: it spans 172 to 205, the picture 4 to 204.
  put(window, d_state).at(160, 172, 193, 33).font(gothic, 12, true).fg(colors::yellow).clear().wrap().hidden();
  {
    // Rows start at 4, 92, 180 and 268, which leaves 4 pixels between labels 84 high. The last
    // ends at 352, inside the window's 368.
    Component* labels[4] = {&e_state, &e_state2, &e_state3, &e_state4};
    for (int i = 0; i < 4; ++i)
      put(window, *labels[i]).at(2, 4 + 88 * i, 152, 84).font(gothic, 12, true).fg(colors::yellow).clear().wrap().hidden();
  }
  // Markers are designed below the client area; the start placement parks them off the window.
  put(window, mark).at(0, 400, 24, 24).text("▼").font(pgothic, 21, true).fg(colors::white).clear();
  put(window, mark2).at(30, 400, 100, 100);
  mark2.set_font_color(colors::white);  // the pen
  mark2.set_pen_width(2);
  // Only the outline is drawn, so whatever the marker surrounds stays visible.
  mark2.set_filled(false);
  put(window, moji_l).at(156, 208, 201, 157).text("どこへ行きますか？").font(mincho, 16, true).fg(colors::teal).bg(colors::white).wrap();
  // Covers the last 13 pixels of moji_l, as both end at 365. It starts hidden so that the full
  // text area can be read.
  put(window, moji_l2).at(156, 352, 201, 13).font(pgothic, 12, true).fg(colors::navy).bg(rgb(255, 128, 255)).hidden();
  // The black ground for star_l, hp_l, mp_l and state_state, which fall inside its rectangle and
  // must be added after it to be seen.
  put(window, state_l).at(360, 208, 189, 145).font(gothic, 13, true).fg(colors::white).bg(colors::black).wrap();
  put(window, star_l).at(460, 208, 89, 13).font(pgothic, 13, true).fg(colors::yellow).clear().right();
  put(window, hp_l).at(388, 247, 157, 13);
  hp_l.set_fore_color(colors::red);
  put(window, mp_l).at(388, 272, 157, 13);
  mp_l.set_fore_color(rgb(255, 128, 0));
  put(window, state_state).at(360, 324, 189, 15).font(pgothic, 13, true).fg(colors::red).clear();
  put(window, z_l).at(360, 352, 189, 13).font(gothic, 12, true).fg(colors::aqua).bg(rgb(0, 0, 103));
  // A black bar behind Label16 and state_l2, whose widths of 48 and 105 add up to its 153. Both
  // labels are clear, so the bar has to come first.
  put(window, Shape1).at(552, 348, 153, 17);
  Shape1.set_color(colors::black);  // brush
  Shape1.set_font_color(colors::white);  // pen
  put(window, Label16).at(552, 348, 48, 17).text("お金：").font(gothic, 15, true).fg(colors::white).clear();
  put(window, state_l2).at(600, 348, 105, 17).font(gothic, 15, true).fg(colors::white).clear().right();

  put(window, cg_bak).at(0, 420, 200, 200).hidden();
  put(window, bakmap).at(200, 420, 200, 200).hidden();
  {
    Component* holders[5] = {&bak, &bak2, &bak3, &bak4, &bak5};
    for (int i = 0; i < 5; ++i) put(window, *holders[i]).at(400 + 64 * i, 420, 64, 64).hidden();
  }
  // Ten tiles of 64 pixels in a row, one for each figure of the toy shop. preview_figure copies
  // from 64 * i, so figure 9 takes 576 to 640, exactly the end of the strip.
  put(window, f_bak).at(0, 640, 640, 64).hidden();

  panel(window, about_box, "", 552, 204, 153, 141).c.set_visible(true);
  put(about_box, Label1).at(6, 10, 100, 13).text("じゅくれんど").font(pgothic, 12, true).fg(colors::white).clear();
  // The level stands large beside the heading, the points beside the gauge; the skill boxes
  // above cover the panel's top 9 pixels.
  put(about_box, w_name).at(6, 34, 143, 26).font(pgothic, 12, true).fg(colors::aqua).clear().wrap();
  put(about_box, w_lv).at(86, 8, 63, 26).font(pgothic, 24, true, true).fg(rgb(0, 255, 0)).clear();
  put(about_box, w_exp).at(114, 60, 35, 13).font(pgothic, 12, true).fg(colors::white).clear().right();
  put(about_box, w_exp2).at(4, 60, 109, 13).hidden();
  // Nine fills the bar, so a position of 3 shows a third of it.
  w_exp2.set_max(9);
  w_exp2.set_fore_color(rgb(0, 128, 255));
  put(about_box, w_about).at(4, 76, 145, 61).font(pgothic, 12, true).fg(colors::white).clear().wrap();

  button(window, BitBtn3, "ＡVＯＵＴ", 360, 4, 57, 49);
  button(window, BitBtn5, "ペット", 416, 4, 65, 49);
  button(window, BitBtn1, "アイテム", 480, 4, 69, 49);

  // --- Panels --------------------------------------------------------------------------------
  panel(window, danjyon_box, "DANJYON", 360, 52, 189, 153);

  // Has the same rectangle as danjyon_box and battle_box, so whoever shows one of the three has to
  // see that the others are hidden.
  panel(window, map_box, "MAP", 360, 52, 189, 153);
  button(map_box, map2, "ゆめの国", 4, 12, 89, 25);
  button(map_box, map3, "よるの国", 96, 12, 89, 25).hidden();
  button(map_box, map4, "太陽の国", 4, 40, 89, 25).hidden();
  button(map_box, map5, "うちゅう", 96, 40, 89, 25).hidden();
  button(map_box, map6, "天使の国", 4, 68, 89, 25).hidden();
  button(map_box, map7, "闇の塔", 96, 68, 89, 25).hidden();
  button(map_box, map0, "星屋見習い", 4, 96, 89, 25).hidden();
  // Shares its place with map0, so at most one of the two can usefully be visible.
  button(map_box, map1, "新・星屋☆", 4, 96, 89, 25).hidden();
  button(map_box, map8, "地球塔地下", 96, 96, 89, 25).hidden();
  button(map_box, Button23, "おうち", 4, 124, 89, 25);
  button(map_box, Button14, "ショップ", 96, 124, 89, 25).fg(colors::navy);
  // map9 to map12 lie exactly on map2 to map5. Showing them means hiding those four first, and
  // map2 is visible from the start.
  button(map_box, map9, "ｽﾍﾟｼｬﾘｽﾄ１", 4, 12, 89, 25).hidden();
  button(map_box, map10, "ｽﾍﾟｼｬﾘｽﾄ2", 96, 12, 89, 25).hidden();
  button(map_box, map11, "ｽﾍﾟｼｬﾘｽﾄ3", 4, 40, 89, 25).hidden();
  button(map_box, map12, "ｽﾍﾟｼｬﾘｽﾄ4", 96, 40, 89, 25).hidden();

  panel(window, battle_box, "BATTLE", 360, 52, 189, 153);
  // These four boxes and shop_box share one rectangle at the right edge, so they take turns there.
  panel(window, w_box, "こうげき", 552, 0, 153, 213);
  panel(window, m_box, "まほう", 552, 0, 153, 213);
  panel(window, t_box, "とくしゅ", 552, 0, 153, 213);
  panel(window, e_who_box, "ＷＨＯ", 552, 0, 153, 213);

  panel(window, shop_box, "しょっぷ", 552, 0, 153, 213);
  button(shop_box, Button19, "やどや", 4, 16, 145, 25);
  button(shop_box, Button21, "こびとのどうぐや", 4, 44, 145, 25);
  // The places are fixed: while card_b, ken_b and toy_b are hidden their rows stay empty, and the
  // buttons below do not move up.
  button(shop_box, card_b, "ｃａｒｄショップ", 4, 72, 145, 25).hidden();
  button(shop_box, ken_b, "ｓｗｏｒｄショップ", 4, 100, 145, 25).hidden();
  button(shop_box, toy_b, "おもちゃ屋", 4, 128, 145, 25).hidden();
  button(shop_box, Button15, "出る", 4, 180, 145, 25);

  // Covers the left column when open, including the four e_state labels, which span 2 to 154
  // across.
  panel(window, p_box, "FRIEND JAU", 0, 0, 153, 365);
  put(p_box, jau_cg).at(6, 172, 140, 140).stretch();

  // The shops are laid out at design time beside the window; the start placement moves them in.
  panel(window, yado_box, "やどや", 156, 420, 201, 205);
  button(yado_box, yado_b, "グーグーの夢", 8, 178, 109, 21).hidden();

  // Its contents, with f_l, f_l2, f_b, f_b2 and cg_f above the figure buttons: market_panels.cpp.
  panel(window, toy_box, "おもちゃ屋さん", 156, 420, 549, 205);

  // One panel serves two shops. map0Click narrows it to 201 at left 156 and map1Click restores 549
  // at left 0, so each of them must set both values and not rely on those given here.
  panel(window, star_box, "星屋", 0, 420, 549, 205);

  panel(window, dougu_box, "こびとのどうぐや", 156, 420, 201, 205);
  button(dougu_box, dougu_b, "ヂャウ・ﾌﾚﾝｽﾞ", 8, 178, 109, 21).hidden();

  // ken_box and card_box use the same place and size as yado_box and dougu_box, so one position
  // serves all four shops.
  panel(window, ken_box, "SWORD SHOP", 156, 420, 201, 205);
  panel(window, card_box, "CARD SHOP", 156, 420, 201, 205);

  // Like end_box and help_box it is 705 by 365, nearly the whole client area, and so covers the
  // rest once moved in.
  panel(window, start_box, "STARTER", 0, 420, 705, 365).c.set_visible(true);
  // The large digit is added first because the title and arrows overlap it and have to lie above.
  put(start_box, Label40).at(310, 12, 82, 161).text("3").font(pgothic, 160, true).fg(colors::blue).clear();
  put(start_box, Label22).at(257, 92).text("ルミナクル").font(pgothic, 24, true).fg(colors::white).clear();
  put(start_box, Label23).at(346, 72).text("↑").font(pgothic, 16, true).fg(colors::white).clear();
  put(start_box, Label24).at(346, 52).text("↑").font(pgothic, 16, true).fg(colors::white).clear();
  put(start_box, Label25).at(346, 32).text("↑").font(pgothic, 16, true).fg(colors::white).clear();
  put(start_box, Label27).at(138, 116, 429, 13).text(credits::release).font(pgothic, 12, true, true).fg(colors::white).clear().center();
  button(start_box, Button39, "コンティニュー", 242, 160, 225, 25);
  put(start_box, Label30).at(230, 188, 241, 26)
      .text("続きからプレーする場合はコレを選んでね。（ソフトを閉じると自動的にセーブします）")
      .font(pgothic, 12, true).fg(colors::white).clear().center().wrap();
  button(start_box, Button1, "初期化して最初からプレイ", 242, 216, 225, 25);
  put(start_box, Label31).at(234, 244, 233, 25)
      .text("はじめてプレーする時はこれを選んでね。全てのデータが初期化されます。")
      .font(pgothic, 12, true).fg(colors::white).clear().center().wrap();
  put(start_box, Label26).at(146, 284, 429, 29)
      .text("（※WINDOWSの画面プロパティのフォント設定が「大きいフォント」になっている場合正常に表示されません。"
            "「小さいフォント」を選択しプレーして下さい。）")
      .font(pgothic, 12, true).fg(colors::silver).clear().wrap();
  put(start_box, Label28).at(138, 320, 429, 13).text(credits::contact1).font(pgothic, 12).fg(colors::white).clear().center();
  put(start_box, Label29).at(130, 336, 429, 13).text(credits::contact2).font(pgothic, 12).fg(colors::white).clear().center();

  panel(window, my_box, "おうち", 156, 420, 549, 365);
  {
    // Figure places in the order of the figures: the toy shop's ten, then the star shop's six.
    static const int places[16][2] = {{8, 40},   {8, 112},  {80, 40},  {80, 112}, {152, 40},  {152, 112},
                                      {224, 40}, {224, 112}, {296, 40}, {296, 112}, {8, 184}, {80, 184},
                                      {152, 184}, {8, 256},  {80, 256}, {152, 256}};
    // Index i ties together the place, the name and the figure number: figure 10, the first of the
    // star shop, becomes Image11 at 8, 184. Reordering the places moves the figures on screen.
    for (int i = 0; i < 16; ++i) {
      owned_.push_back(std::make_unique<Component>(Kind::picture, "Image" + std::to_string(i + 1)));
      // The raw pointer stays valid while owned_ grows, since the vector moves only the
      // unique_ptrs and not the components.
      figures[i] = owned_.back().get();
      put(my_box, *figures[i]).at(places[i][0], places[i][1], 64, 64).hidden();
    }
  }
  put(my_box, room).at(376, 12, 160, 160).stretch();
  button(my_box, bokujyo_b, "ペット", 372, 328, 81, 25).hidden();

  panel(window, end_box, "", 0, 420, 705, 365);
  put(end_box, end_cg).at(8, 8, 537, 353).stretch();
  put(end_box, Image17).at(548, 8, 153, 261).stretch();
  put(end_box, star_cl).at(548, 280, 153, 40).font(pgothic, 12, true).fg(colors::yellow).clear().wrap();

  panel(window, item_box, "アイテム", 360, 420, 345, 205);

  // --- Help page -----------------------------------------------------------------------------
  panel(window, help_box, "ＡＶＯＵＴ", 0, 420, 705, 365);
  {
    // x and y are the heading's corner. lines is the room reserved for the wrapped text; it is not
    // measured, so a longer text needs a higher count and the topics below it moved down.
    struct Topic {
      const char* heading;
      const char* text;
      int x, y, lines;
    };
    // Three columns, at 8, 240 and 472. The first topic's text starts at 16 + 19 = 35 and is 13 *
    // 3 + 2 = 41 high, ending at 76, just above the next heading at 82.
    static const Topic topics[] = {
        {"ｍａｐ移動", "マップの中には「おうち」と「ショップ」の他に、５つのダンジョンがあります。下にあるダンジョン程強い敵がでるよん。", 8, 16, 3},
        {"ダンジョンの中", "ダンジョンの中では、時々白く光る事があるけど、この時にすぐ「調べる」をすると宝物が手に入るよん。また、赤く光った時はトラップがあるから「ワザの解除」を押そう。うっかりして「すすむ」とダメだよん", 8, 82, 6},
        {"戦闘", "戦闘は「こうげき」と「まほう」をうまく使おう。「まほう」は最初おぼえてないよん。また、技によってはＭＰが必要なのもあるよん。", 8, 186, 4},
        {"属性と攻撃力・魔力・防御", "なにかのアイテムを使ったりすると、これらのパラメーターがあがるよ。", 240, 16, 2},
        {"技の修得", "技は使うほどに熟練度がＵＰするよ。熟練度があがった技は威力も高いよ。また、これらの技は、全て【精霊】の数だけ威力が大きくなるよ。でも、【精霊】は使う程へったり、死ぬと敵に奪われたり、敵を倒すと奪えたりするんだ。", 240, 68, 7},
        {"特殊技", "おもちゃやヒミツの店で特殊技が修得できたりするよ", 240, 186, 2},
        {"星のひみつ", "この世界にはいくつもの星がちらばってるんだ。これらを集めたら、きっといいコトがあるとおもうよ", 240, 238, 3},
        {"カード、剣の交換", "カードや剣を手に入れたら、カードショップ、ソードショップにもっていこう。そこで鑑定してもらうと、何かと交換してくれるんだ。でもどっちの店も最初はないんだ。", 472, 44, 5},
        {"ペット", "あることをするとペットができるよ。ペットは戦闘時に助けに来てくれたりするよ。発生率は友情に比例しているからね。またペット（フィギュアなども）は、敵を殺すことはできないので、トドメは君が刺さなきゃいけないよ", 472, 136, 7},
    };
    int n = 0;
    for (const Topic& t : topics) {
      // The counter rises here and is reused for the text, so a topic's two labels carry the same
      // number, such as help_h1 and help_t1.
      owned_.push_back(std::make_unique<Component>(Kind::label, "help_h" + std::to_string(++n)));
      // Refers to the component itself, so the next push_back into owned_ does not invalidate it.
      Component& h = *owned_.back();
      put(help_box, h).at(t.x, t.y, 224, 17).text(t.heading).font(pgothic, 16, true).fg(colors::teal).bg(colors::white);
      help_texts.push_back(&h);
      owned_.push_back(std::make_unique<Component>(Kind::label, "help_t" + std::to_string(n)));
      Component& x = *owned_.back();
      put(help_box, x).at(t.x, t.y + 19, 224, 13 * t.lines + 2).text(t.text).font(pgothic, 13, true).fg(colors::white).clear().wrap();
      // Headings sit at even indexes and their texts at the odd ones after them; code that styles
      // them by position depends on this pairing.
      help_texts.push_back(&x);
    }
  }
  put(help_box, help_speed).at(8, 272, 224, 17).text("文字スピード").font(pgothic, 16, true).fg(colors::teal).bg(colors::white);
  put(help_box, help_fast).at(8, 302, 40, 15).text("はやい").font(pgothic, 13, true).fg(colors::white).clear();
  put(help_box, e_sp_l).at(48, 296, 140, 26);
  e_sp_l.set_min(0);
  e_sp_l.set_max(10);
  // The middle of the range. The left end is labelled fast and the right end slow, so a smaller
  // position means faster text.
  e_sp_l.set_position(5);
  put(help_box, help_slow).at(190, 302, 40, 15).text("おそい").font(pgothic, 13, true).fg(colors::white).clear();
  put(help_box, help_note).at(472, 256, 226, 30)
      .text("ルミナクル１ではレベルを２００以上も上げた人がいたんだよ、すごいね！")
      .font(pgothic, 12, true, true).fg(colors::yellow).clear().wrap();
  // The frame is added before the star, which sits 4 pixels inside it on each side and would
  // otherwise be covered.
  put(help_box, help_star_frame).at(472, 292, 48, 48);
  help_star_frame.set_shape(platform::ShapeType::round_rect);
  help_star_frame.set_color(colors::teal);
  help_star_frame.set_font_color(colors::white);
  help_star_frame.set_pen_width(2);
  put(help_box, help_star).at(476, 296, 40, 40).text("★").font(pgothic, 36, true).fg(colors::yellow).clear().center();
  put(help_box, help_credit1).at(526, 290, 176, 28).text(credits::help_release).font(pgothic, 12).fg(colors::white).clear().wrap();
  put(help_box, help_credit2).at(526, 318, 176, 13).text(credits::help_authors).font(pgothic, 12).fg(colors::white).clear();
  put(help_box, help_credit3).at(526, 332, 176, 13).text(credits::help_maker).font(pgothic, 12).fg(colors::white).clear();
  // Ends at 37 in the third column, which is why the topics there start at 44 and not at 16.
  button(help_box, BitBtn2, "とじる", 622, 12, 75, 25);

  // --- Timers --------------------------------------------------------------------------------
  Component* timers[5] = {&Timer1, &Timer2, &Timer3, &Timer4, &Timer5};
  // Milliseconds, matched to the timers by index; the last is five minutes.
  const int intervals[5] = {75, 10, 50, 50, 300000};
  for (int i = 0; i < 5; ++i) {
    // Timers have no place on screen, so they are added directly. Without this, all() and find()
    // would not reach them.
    window.add(*timers[i]);
    timers[i]->set_interval(intervals[i]);
  }

  // These come last because they fill panels placed above and get the whole form to do it.
  dungeon.layout(*this);
  battle.layout(*this);
  town.layout(*this);
  market.layout(*this);
  home.layout(*this);
}

// Lists the window first, then each component ahead of its own children. The pointers are borrowed
// and are valid only as long as the form.
std::vector<Component*> Form::all() {
  std::vector<Component*> out;
  // A std::function, because the lambda has to call itself by name.
  std::function<void(Component*)> walk = [&](Component* c) {
    out.push_back(c);
    for (Component* ch : c->children()) walk(ch);
  };
  walk(&window);
  return out;
}

// Returns the first match in the order of all(), or null if no attached component has the name.
// Each call walks the whole tree again, so keep the pointer for repeated use.
Component* Form::find(const std::string& name) {
  for (Component* c : all())
    if (c->name() == name) return c;
  return nullptr;
}

}  // namespace ui
