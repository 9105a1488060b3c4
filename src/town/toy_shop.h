#pragma once
#include "ui/game.h"

// The toy shop: ten figures, each sold once, three of them teaching a special skill; and the
// secret skill sold behind the star shop's ？？？？ button.
namespace town {

void toy_bClick(ui::Game& g);     // おもちゃ屋 on the shop list
void Button41Click(ui::Game& g);  // 出る

// Buying figure 0..9.
void Button42Click(ui::Game& g);  // グーグー
void Button43Click(ui::Game& g);  // ビジョン
void Button45Click(ui::Game& g);  // ｼｭｰﾃｨﾝｸﾞ･ﾌﾗﾜｰ
void Button44Click(ui::Game& g);  // マクベス: 泣く
void Button48Click(ui::Game& g);  // オクタビアン: 星を見上げる
void Button47Click(ui::Game& g);  // ハジメロボット
void Button46Click(ui::Game& g);  // イチゴ: シルヴィア剣
void Button49Click(ui::Game& g);  // ハリー
void f_bClick(ui::Game& g);       // オクタビアン女王継承ver.: 星を見上げる
void f_b2Click(ui::Game& g);      // ロラン

// The preview frame shows the figure under the mouse, and keeps the last one shown.
void preview_figure(ui::Game& g, int i);
void Button42MouseMove(ui::Game& g);
void Button43MouseMove(ui::Game& g);
void Button45MouseMove(ui::Game& g);
void Button44MouseMove(ui::Game& g);
void Button48MouseMove(ui::Game& g);
void Button47MouseMove(ui::Game& g);
void Button46MouseMove(ui::Game& g);
void Button49MouseMove(ui::Game& g);
void f_bMouseMove(ui::Game& g);
void f_b2MouseMove(ui::Game& g);

void Button7Click(ui::Game& g);  // ？？？？ in the star shop: 盗む

}  // namespace town
