#include "town/star_shop.h"

#include "ui/message.h"
#include "ui/sound.h"

namespace town {

namespace {

using game::byte;
using game::tmy;

const char* const short_of_money = "お金が足りないヨ";

// A point for sale. Caps are the status refresh's business, so the shop sells past them.
struct Point {
  int price;
  std::int32_t tmy::*field;
  const char* bought;
  bool quick;  // shown without the pause after it, so stars can be bought in a run
};

// clang-format off
const Point star_point  {  30, &tmy::stars,      "【星】を１つ購入した",    true};
const Point sun_point   { 500, &tmy::attr_sun,   "<太陽>の属性が1増えた",   false};
const Point angel_point { 500, &tmy::attr_angel, "<天使>の属性が1増えた",   false};
const Point def_point   { 500, &tmy::def,        "防御力が1増えた",         false};
// clang-format on

void buy(ui::Game& g, const Point& p) {
  if (g.my.money < p.price) {
    ui::play_sound(g, "off1.wav");
    ui::show_message(g, short_of_money);
    return;
  }
  g.my.money -= p.price;
  ui::play_sound(g, "on1.wav");
  g.my.*p.field += 1;
  if (p.quick)
    ui::show_message_wait(g, p.bought, 0);
  else
    ui::show_message(g, p.bought);
}

// A good owned once. A figure that opens an arena is marked owned only after a short pause,
// together with the arena's flag, and the arena is announced.
struct Good {
  int price;
  byte& (*owned)(tmy&);
  const char* bought;
  int arena;  // 0: none
  const char* arena_news;
};

// clang-format off
const Good jau_fin   {10000, [](tmy& m) -> byte& { return m.toys[10]; },
                      "【ヂャウ最終形態ｖｅｒ．】のフィギュアを購入した・・・・",
                      9, "【幻の試合場スペシャリスト１】が出現した・・・・"};
const Good victory   {10000, [](tmy& m) -> byte& { return m.toys[11]; },
                      "【ビクトリー変色前ｖｅｒ．】のフィギュアを購入した・・・・", 0, nullptr};
const Good aurora    {10000, [](tmy& m) -> byte& { return m.toys[12]; },
                      "【オーロラ】のフィギュアを購入した・・・・", 0, nullptr};
const Good octavian  {10000, [](tmy& m) -> byte& { return m.toys[13]; },
                      "【ｵｸﾀﾋﾞｱﾝ・若き日ｖｅｒ．】のフィギュアを購入した・・・・", 0, nullptr};
const Good machine_m {10000, [](tmy& m) -> byte& { return m.toys[14]; },
                      "【Ｍ・機械人間ｖｅｒ．】のフィギュアを購入した・・・・",
                      12, "【幻の試合場スペシャリスト４】が出現した・・・・"};
const Good hajime    {10000, [](tmy& m) -> byte& { return m.toys[15]; },
                      "【ハジメロボット、ｎｏｍａｌｖｅｒ．】のフィギュアを購入した・・・・", 0, nullptr};
const Good water     {  500, [](tmy& m) -> byte& { return m.item_count[228]; },
                      "【水】を購入した", 0, nullptr};
// clang-format on

// Ownership is asked first: an owned figure is refused even to a hero short of money.
void buy(ui::Game& g, const Good& good) {
  byte& owned = good.owned(g.my);
  if (owned == 1) {
    ui::play_sound(g, "off1.wav");
    ui::show_message(g, "それはもう持ってるよ");
    return;
  }
  if (g.my.money < good.price) {
    ui::play_sound(g, "off1.wav");
    ui::show_message(g, short_of_money);
    return;
  }
  g.my.money -= good.price;
  if (!good.arena) owned = 1;
  ui::play_sound(g, "on1.wav");
  ui::show_message(g, good.bought);
  if (!good.arena) return;
  g.host.sleep(100);
  owned = 1;
  g.my.area_flags[good.arena] = 1;
  ui::show_message(g, good.arena_news);
}

}  // namespace

void map0Click(ui::Game& g) {
  ui::Form& f = g.form;
  ui::play_sound(g, "1.wav");
  f.star_box.set_visible(true);
  f.map_box.set_visible(false);
  f.star_box.set_width(201);
  f.star_box.set_left(156);
  f.market.s_out.set_left(124);
}

void map1Click(ui::Game& g) {
  ui::Form& f = g.form;
  ui::play_sound(g, "1.wav");
  f.star_box.set_width(549);
  f.market.s_out.set_left(464);
  f.star_box.set_visible(true);
  f.map_box.set_visible(false);
  f.star_box.set_left(0);
}

void s_outClick(ui::Game& g) {
  ui::play_sound(g, "1.wav");
  g.form.star_box.set_visible(false);
  g.form.map_box.set_visible(true);
}

void Button13Click(ui::Game& g) { buy(g, star_point); }
void Button38Click(ui::Game& g) { buy(g, sun_point); }
void Button36Click(ui::Game& g) { buy(g, angel_point); }
void Button37Click(ui::Game& g) { buy(g, def_point); }

void Button9Click(ui::Game& g) { buy(g, jau_fin); }
void Button11Click(ui::Game& g) { buy(g, victory); }
void Button12Click(ui::Game& g) { buy(g, aurora); }
void Button51Click(ui::Game& g) { buy(g, octavian); }
void Button52Click(ui::Game& g) { buy(g, machine_m); }
void Button53Click(ui::Game& g) { buy(g, hajime); }
void Button56Click(ui::Game& g) { buy(g, water); }

}  // namespace town
