/*
 * Runs the inn: the room buttons each describe a night as a Room and hand it to take_room, which
 * charges the price, heals the hero, refreshes the status and tells the result. A room with a
 * dream table then goes on to dream, which draws one row, raises the hero's number that the row
 * points to and shows its texts. The tables are also offered as spans, so that an item can bring a
 * dream without a room or a price.
 */
#include "town/inn.h"

#include <array>

#include "ui/message.h"
#include "ui/sound.h"
#include "ui/status.h"

namespace town {

using game::tmy;

namespace {

// clang-format off
// The twelve dreams of a lullaby; a night in the star room dreams only the first six.
constexpr std::array<Dream, 12> dreams12 = {{
    {0,  0,  "星が1つ降ってきた。\r星を1個手にいれた", nullptr,            &tmy::stars,      1},
    {1,  1,  "恐い夢をみた････",                     "属性<魔>が1上がった",   &tmy::attr_magic, 1},
    {2,  2,  "懐かしい夢をみた････",                 "属性<水>が1上がった",   &tmy::attr_water, 1},
    {3,  3,  "暖かい夢をみた････",                   "【防御力】が1上がった", &tmy::def,        1},
    {4,  4,  "夢を見たけど忘れてしまった",           nullptr,                 nullptr,          0},
    {5,  5,  "へびの夢をみた････",                   "【運】が1上がった",     &tmy::luck,       1},
    {6,  6,  "夏の夢をみた････",                     "属性<太陽>が1上がった", &tmy::attr_sun,   1},
    {7,  7,  "あの子の夢をみた････",                 "属性<天使>が1上がった", &tmy::attr_angel, 1},
    {8,  8,  "強い風の吹くの夢をみた････",           "【攻撃力】が1上がった", &tmy::atk,        1},
    {9,  9,  "おいしいご飯の夢をみた････",           "【運】が1上がった",     &tmy::luck,       1},
    {10, 10, "血の夢をみた････",                     "【魔力】が1上がった",   &tmy::mag,        1},
    {11, 11, "人を殺す夢を見た・・・・",             "【裏切り】が1上がった", nullptr,          0},
}};

// dream takes its range from the last row, so rows must start at 0, leave no gap and end with the
// highest roll; a roll that fits no row would pass without a dream.
constexpr std::array<Dream, 6> dreams_googoo = {{
    {0, 0, "ｸﾞｰｸﾞｰ「すたー、すたー！」",                         "星を3個手にいれた",     &tmy::stars,  3},
    {1, 1, "ｸﾞｰｸﾞｰ「がおお、がおお、強いゆめみた！」",           "【攻撃力】が1上がった", &tmy::atk,    1},
    {2, 2, "ｸﾞｰｸﾞｰ「ぎゅーん、ぎゅーん、ぼくは魔法つかいだぞ！」", "【魔力】が1上がった",   &tmy::mag,    1},
    {3, 3, "ｸﾞｰｸﾞｰ「えーんえーん、こわい夢をみたよお！」",       "【最大Hp】が4上がった", &tmy::max_hp, 4},
    {4, 4, "ｸﾞｰｸﾞｰ「あれえ、なんか夢みたけど、わすれちゃった」", nullptr,                 nullptr,      0},
    {5, 5, "ｸﾞｰｸﾞｰ「ぐうぐう♪ちっちゃいときの夢みたよ！」",      "【最大Mp】が2上がった", &tmy::max_mp, 2},
}};
// clang-format on

// A room: its price, what a night there restores, what it says, and the dream it may bring.
struct Room {
  int price;
  bool full_mp;  // otherwise mp_gain
  int mp_gain;
  int life_gain;
  const char* text;
  const char* refusal;
  std::span<const Dream> dreams;  // empty: a dreamless night
};

constexpr const char* short_of_money = "お金が足りないヨ";
constexpr const char* healed_all = "Hpが完全回復した\rMpが完全回復した";
constexpr const char* healed_life150 = "Hpが完全回復した\rMpが完全回復した\r寿命が150回復した";

void take_room(ui::Game& g, const Room& room) {
  tmy& my = g.my;
  // Checked before anything changes, so a refused guest loses nothing. The exact price is enough:
  // 10円 pays for the 10円 room and leaves 0.
  if (my.money < room.price) {
    ui::play_sound(g, "off1.wav");
    ui::show_message(g, room.refusal);
    return;
  }
  my.money -= room.price;
  ui::play_sound(g, "on1.wav");
  my.hp = my.max_hp;
  if (room.full_mp)
    my.mp = my.max_mp;
  else
    my.mp += room.mp_gain;  // the status refresh caps it
  my.life += room.life_gain;
  // Refreshed before the text appears, so an overfull Mp, say 95 + 10 with a maximum of 100, is
  // already capped while the player reads.
  ui::refresh_status(g);
  ui::show_message(g, room.text);
  // The dream follows the healing, so one that adds 4 to max_hp leaves hp at the old maximum, for
  // example 100 of 104.
  if (!room.dreams.empty()) dream(g, room.dreams);
}

}  // namespace

const std::span<const Dream> star_room_dreams{dreams12.data(), 6};
const std::span<const Dream> lullaby_dreams{dreams12};
const std::span<const Dream> googoo_dreams{dreams_googoo};

void dream(ui::Game& g, std::span<const Dream> dreams) {
  // An empty span has no last row, so callers must not pass one; take_room tests for that. The
  // six-row view ends at roll 5, giving random(6), while the full table gives random(12).
  const int roll = g.random(dreams.back().last_roll + 1);
  for (const Dream& d : dreams) {
    if (roll < d.first_roll || roll > d.last_roll) continue;
    if (d.field) g.my.*d.field += d.amount;
    ui::show_message(g, d.text);
    if (d.gain_text) ui::show_message(g, d.gain_text);
    return;
  }
}

void Button19Click(ui::Game& g) {
  ui::play_sound(g, "1.wav");
  g.form.shop_box.set_visible(false);
  g.form.yado_box.set_visible(true);
}

void Button20Click(ui::Game& g) {
  ui::play_sound(g, "1.wav");
  g.form.yado_box.set_visible(false);
  g.form.shop_box.set_visible(true);
}

// clang-format off
void Button26Click(ui::Game& g) { take_room(g, {10,   false, 10, 0,   "Hpが完全回復した\rMpが10回復した", short_of_money, {}}); }
void Button29Click(ui::Game& g) { take_room(g, {50,   true,  0,  0,   healed_all, short_of_money, {}}); }
void Button28Click(ui::Game& g) { take_room(g, {100,  true,  0,  90,  "Hpが完全回復した\rMpが完全回復した\r寿命が90回復した", short_of_money, {}}); }
void Button22Click(ui::Game& g) { take_room(g, {500,  true,  0,  150, healed_life150, short_of_money, star_room_dreams}); }
void yado_bClick(ui::Game& g)   { take_room(g, {1000, true,  0,  150, healed_life150, "お金が足りないヨ、ここは1000円だよ", googoo_dreams}); }
// clang-format on

}  // namespace town
