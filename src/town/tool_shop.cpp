#include "town/tool_shop.h"

#include "ui/message.h"
#include "ui/sound.h"

namespace town {

namespace {

// One good of the shop: the item it is, its price and the shopkeeper's words.
struct Good {
  int item;
  int price;
  const char* bought;
  const char* refusal;  // when the money is short
};

// The hero holds at most one of each item, so a good sells only while it is not owned; the
// money is looked at first.
void buy(ui::Game& g, const Good& good) {
  game::tmy& my = g.my;
  if (my.money < good.price) {
    ui::play_sound(g, "off1.wav");
    ui::show_message(g, good.refusal);
    return;
  }
  if (my.item_count[good.item] == 1) {
    ui::play_sound(g, "off1.wav");
    ui::show_message(g, "それはもうもってるよ？");
    return;
  }
  my.money -= good.price;
  ui::play_sound(g, "on1.wav");
  my.item_count[good.item] = 1;
  ui::show_message(g, good.bought);
}

constexpr const char* short_of_money = "お金が足りないヨ";

}  // namespace

void Button21Click(ui::Game& g) {
  ui::play_sound(g, "1.wav");
  g.form.shop_box.set_visible(false);
  g.form.dougu_box.set_visible(true);
}

void Button31Click(ui::Game& g) {
  ui::play_sound(g, "1.wav");
  g.form.dougu_box.set_visible(false);
  g.form.shop_box.set_visible(true);
}

// clang-format off
void Button32Click(ui::Game& g) { buy(g, {0,   10,  "【ｽﾃｨｯｸﾊﾟﾝ】を購入した",           short_of_money}); }
void Button35Click(ui::Game& g) { buy(g, {1,   30,  "【ﾛﾝｸﾞ･ｽﾃｨｯｸﾊﾟﾝ】を購入した",      short_of_money}); }
void Button33Click(ui::Game& g) { buy(g, {14,  20,  "【スミレ草】を購入した",           short_of_money}); }
void Button34Click(ui::Game& g) { buy(g, {47,  40,  "【エリスの石のかけら】を購入した", short_of_money}); }
void dougu_bClick(ui::Game& g)  { buy(g, {226, 100, "【ヂャウ・フレンズ】を購入した",   "お金が足りないヨ、これは100円"}); }
// clang-format on

}  // namespace town
