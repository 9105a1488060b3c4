#include "town/toy_shop.h"

#include "ui/lifecycle.h"
#include "ui/message.h"
#include "ui/sound.h"

namespace town {

namespace {

// A figure of the shelf; `skill` is the special skill it teaches (0: none). A skill is taught
// only to a hero who does not know it yet, so one learned by another figure keeps its level.
struct Figure {
  int price;
  int skill;
  const char* learned;
};

// clang-format off
const Figure figures[10] = {
  {  100,  0, nullptr},                                // グーグー
  {  200,  0, nullptr},                                // ビジョン
  {  300,  0, nullptr},                                // ｼｭｰﾃｨﾝｸﾞ･ﾌﾗﾜｰ
  {  500, 21, "【泣く】の技を修得した！"},             // マクベス
  { 1000, 24, "【星を見上げる】の技を修得した！"},     // オクタビアン
  { 1000,  0, nullptr},                                // ハジメロボット
  { 1000, 19, "【シルヴィア剣】の技を修得した！"},     // イチゴ
  { 1000,  0, nullptr},                                // ハリー
  { 9000, 24, "【星を見上げる】の技を修得した！"},     // オクタビアン女王継承ver.
  { 1000,  0, nullptr},                                // ロラン
};
// clang-format on

// Money is asked first here: a hero short of money hears so even for a figure already owned.
void buy_figure(ui::Game& g, int i) {
  const Figure& fig = figures[i];
  if (g.my.money < fig.price) {
    ui::play_sound(g, "off1.wav");
    ui::show_message(g, "お金が足りないヨ");
    return;
  }
  if (g.my.toys[i] == 1) {
    ui::play_sound(g, "off1.wav");
    ui::show_message(g, "それはもうもってるよ？");
    return;
  }
  g.my.money -= fig.price;
  ui::play_sound(g, "on1.wav");
  g.my.toys[i] = 1;
  ui::show_message(g, "【" + g.tables.f_table[i] + "】のＳＲフィギュアを購入した");
  // A new skill starts at level 1 with whatever proficiency it had.
  if (fig.skill && g.my.skill_lv[fig.skill] == 0) {
    g.my.skill_lv[fig.skill] = 1;
    ui::show_message(g, fig.learned);
  }
}

}  // namespace

void toy_bClick(ui::Game& g) {
  ui::play_sound(g, "1.wav");
  g.form.toy_box.set_visible(true);
  g.form.shop_box.set_visible(false);
}

void Button41Click(ui::Game& g) {
  ui::play_sound(g, "1.wav");
  g.form.toy_box.set_visible(false);
  g.form.shop_box.set_visible(true);
}

void Button42Click(ui::Game& g) { buy_figure(g, 0); }
void Button43Click(ui::Game& g) { buy_figure(g, 1); }
void Button45Click(ui::Game& g) { buy_figure(g, 2); }
void Button44Click(ui::Game& g) { buy_figure(g, 3); }
void Button48Click(ui::Game& g) { buy_figure(g, 4); }
void Button47Click(ui::Game& g) { buy_figure(g, 5); }
void Button46Click(ui::Game& g) { buy_figure(g, 6); }
void Button49Click(ui::Game& g) { buy_figure(g, 7); }
void f_bClick(ui::Game& g) { buy_figure(g, 8); }
void f_b2Click(ui::Game& g) { buy_figure(g, 9); }

void preview_figure(ui::Game& g, int i) {
  ui::drawing_canvas(g.form.cg_f)
      .copy_rect(0, 0, 160, 160, g.form.f_bak.canvas(), 64 * i, 0, 64 * i + 64, 64);
}

void Button42MouseMove(ui::Game& g) { preview_figure(g, 0); }
void Button43MouseMove(ui::Game& g) { preview_figure(g, 1); }
void Button45MouseMove(ui::Game& g) { preview_figure(g, 2); }
void Button44MouseMove(ui::Game& g) { preview_figure(g, 3); }
void Button48MouseMove(ui::Game& g) { preview_figure(g, 4); }
void Button47MouseMove(ui::Game& g) { preview_figure(g, 5); }
void Button46MouseMove(ui::Game& g) { preview_figure(g, 6); }
void Button49MouseMove(ui::Game& g) { preview_figure(g, 7); }
void f_bMouseMove(ui::Game& g) { preview_figure(g, 8); }
void f_b2MouseMove(ui::Game& g) { preview_figure(g, 9); }

void Button7Click(ui::Game& g) {
  if (g.my.money < 1000) {
    ui::play_sound(g, "off1.wav");
    ui::show_message(g, "1000円なんだ、お金が足りないヨ");
    return;
  }
  if (g.my.skill_lv[20] != 0) {
    ui::play_sound(g, "off1.wav");
    ui::show_message(g, "君はもうもってるだろ？");
    return;
  }
  g.my.money -= 1000;
  ui::play_sound(g, "on1.wav");
  g.my.skill_lv[20] = 1;
  ui::show_message(g, "【盗む】の技を修得した");
}

}  // namespace town
