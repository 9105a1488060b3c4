/*
 * Plays the inn through its buttons and compares the hero, the sounds and the messages after each
 * click with what the room should give. A room takes its price, heals, refreshes the status and
 * then, in two of the rooms, draws a dream from a six-sided roll. That order matters: the refresh
 * cuts values to their caps, so a dream that comes after it can exceed one for a while. Rolls are
 * set with rng.expect before the click that draws them. The last test checks the dream tables
 * directly, without buttons.
 */
#include "town/inn.h"

#include <gtest/gtest.h>

#include "support/town_fixture.h"
#include "ui/status.h"

namespace {

using Strings = std::vector<std::string>;
using Inn = TownFixture;

}  // namespace

// One box replaces the other in both directions, with one sound for each click and no message.
TEST_F(Inn, TheShopListLeadsInAndOut) {
  f().shop_box.set_visible(true);
  click("Button19");
  EXPECT_FALSE(f().shop_box.visible());
  EXPECT_TRUE(f().yado_box.visible());
  click("Button20");
  EXPECT_TRUE(f().shop_box.visible());
  EXPECT_FALSE(f().yado_box.visible());
  EXPECT_EQ(host.sounds, (Strings{"1.wav", "1.wav"}));
  EXPECT_TRUE(host.messages.empty());
}

TEST_F(Inn, EachRoomHealsForItsPriceAndRefusesOneYenLess) {
  // One row for each room. The hero starts with 4 Mp of 30, so Button26 leads to 4 + 10 = 14 and
  // the dearer rooms fill it to 30.
  struct Case {
    const char* button;
    int price;
    int mp_after;    // from 4 of 30
    int life_after;  // from 0
    const char* text;
    const char* refusal;
    const char* dream;  // the forgotten dream (roll 4) of a dream room
  };
  const char* short_of_money = "お金が足りないヨ";
  // clang-format off
  const Case cases[] = {
      {"Button26", 10,   14, 0,   "Hpが完全回復した\rMpが10回復した", short_of_money, nullptr},
      {"Button29", 50,   30, 0,   "Hpが完全回復した\rMpが完全回復した", short_of_money, nullptr},
      {"Button28", 100,  30, 90,  "Hpが完全回復した\rMpが完全回復した\r寿命が90回復した", short_of_money, nullptr},
      {"Button22", 500,  30, 150, "Hpが完全回復した\rMpが完全回復した\r寿命が150回復した", short_of_money, "夢を見たけど忘れてしまった"},
      {"yado_b",   1000, 30, 150, "Hpが完全回復した\rMpが完全回復した\r寿命が150回復した", "お金が足りないヨ、ここは1000円だよ",
       "ｸﾞｰｸﾞｰ「あれえ、なんか夢みたけど、わすれちゃった」"},
  };
  // clang-format on
  for (const Case& c : cases) {
    SCOPED_TRACE(c.button);
    fresh();
    // Exactly the price, so the purse must end at 0, which also proves that the exact sum is
    // accepted.
    g().my.money = c.price;
    g().my.life = 0;
    // The expected hero is a copy of the prepared one with the paid and healed fields changed. The
    // comparison of the whole hero then catches a change to any other field as well.
    game::tmy want = g().my;
    want.money = 0;
    want.hp = 60;
    want.mp = c.mp_after;
    want.life = c.life_after;
    // Roll 4 is the forgotten dream in both dream rooms, which alters nothing, so the row sees the
    // healing alone.
    if (c.dream) rng.expect(6, 4);
    click(c.button);
    EXPECT_SAME_HERO(g().my, want);
    EXPECT_EQ(host.sounds, Strings{"on1.wav"});
    Strings said{c.text};
    if (c.dream) said.push_back(c.dream);
    EXPECT_EQ(host.messages, said);

    fresh();
    // One yen short must leave the hero exactly as before, with the refusal as the single message
    // and no roll drawn.
    g().my.money = c.price - 1;
    want = g().my;
    click(c.button);
    EXPECT_SAME_HERO(g().my, want);
    EXPECT_EQ(host.sounds, Strings{"off1.wav"});
    EXPECT_EQ(host.messages, Strings{c.refusal});
  }
}

TEST_F(Inn, TheNightIsShownBeforeTheCapsTakeHold) {
  // The status refresh of the room shows what the night gave, then caps it.
  g().my.life = 100;
  // Mp is below its maximum here, and the suite fills it to 30 before the small room adds its 10.
  g().my.mp = 27;
  click("Button28");  // スイート: 寿命 +90
  // 100 + 90 gives the 190 still standing in the caption, while the field itself is already cut to
  // 150.
  EXPECT_NE(f().state_l.caption().find("寿命：190"), std::string::npos);
  EXPECT_EQ(g().my.life, 150);
  // The suite left Mp full, so 30 + 10 makes 40 for a moment and the refresh brings it back to 30.
  click("Button26");  // 小さな部屋: Mp +10 over the top
  EXPECT_EQ(g().my.mp, 30);
}

TEST_F(Inn, DreamsByTheirDraw) {
  using Change = std::function<void(game::tmy&)>;
  // The change is applied to the expected hero, so each row states the full effect of its dream
  // beyond the price.
  struct Case {
    const char* button;
    int roll;
    Strings texts;
    Change change;
  };
  // clang-format off
  const Case cases[] = {
      {"Button22", 0, {"星が1つ降ってきた。\r星を1個手にいれた"},              [](game::tmy& m) { m.stars += 1; }},
      {"Button22", 1, {"恐い夢をみた････", "属性<魔>が1上がった"},            [](game::tmy& m) { m.attr_magic += 1; }},
      {"Button22", 2, {"懐かしい夢をみた････", "属性<水>が1上がった"},        [](game::tmy& m) { m.attr_water += 1; }},
      {"Button22", 3, {"暖かい夢をみた････", "【防御力】が1上がった"},        [](game::tmy& m) { m.def += 1; }},
      {"Button22", 4, {"夢を見たけど忘れてしまった"},                         [](game::tmy&) {}},
      {"Button22", 5, {"へびの夢をみた････", "【運】が1上がった"},            [](game::tmy& m) { m.luck += 1; }},
      {"yado_b", 0, {"ｸﾞｰｸﾞｰ「すたー、すたー！」", "星を3個手にいれた"},     [](game::tmy& m) { m.stars += 3; }},
      {"yado_b", 1, {"ｸﾞｰｸﾞｰ「がおお、がおお、強いゆめみた！」", "【攻撃力】が1上がった"}, [](game::tmy& m) { m.atk += 1; }},
      {"yado_b", 2, {"ｸﾞｰｸﾞｰ「ぎゅーん、ぎゅーん、ぼくは魔法つかいだぞ！」", "【魔力】が1上がった"}, [](game::tmy& m) { m.mag += 1; }},
      {"yado_b", 3, {"ｸﾞｰｸﾞｰ「えーんえーん、こわい夢をみたよお！」", "【最大Hp】が4上がった"}, [](game::tmy& m) { m.max_hp += 4; }},
      {"yado_b", 4, {"ｸﾞｰｸﾞｰ「あれえ、なんか夢みたけど、わすれちゃった」"}, [](game::tmy&) {}},
      {"yado_b", 5, {"ｸﾞｰｸﾞｰ「ぐうぐう♪ちっちゃいときの夢みたよ！」", "【最大Mp】が2上がった"}, [](game::tmy& m) { m.max_mp += 2; }},
  };
  // clang-format on
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.button) + " roll " + std::to_string(c.roll));
    fresh();
    // Hp, Mp and life start at their caps, so the night's healing leaves no trace and the price
    // and the dream are the sole differences.
    g().my.money = 5000;
    g().my.hp = 60;
    g().my.mp = 30;
    g().my.life = 150;
    const int price = std::string(c.button) == "yado_b" ? 1000 : 500;
    game::tmy want = g().my;
    want.money -= price;
    c.change(want);
    rng.expect(6, c.roll);
    click(c.button);
    EXPECT_SAME_HERO(g().my, want);
    // The room's own healing text comes first and the dream's texts follow it. The size must hold
    // before the next line, which steps past that first message.
    ASSERT_EQ(host.messages.size(), c.texts.size() + 1);
    EXPECT_EQ(Strings(host.messages.begin() + 1, host.messages.end()), c.texts);
  }
}

TEST_F(Inn, ADreamPastACapLastsUntilTheNextRefresh) {
  g().my.money = 1000;
  // 99 is the cap for this value. Roll 1 in this room adds 1 after the room's refresh has run, so
  // 100 stands until the refresh below.
  g().my.atk = 99;
  rng.expect(6, 1);
  click("yado_b");
  EXPECT_EQ(g().my.atk, 100);
  ui::refresh_status(g());
  EXPECT_EQ(g().my.atk, 99);
}

TEST(Dreams, EveryRollLeadsToExactlyOneDream) {
  for (auto table : {town::star_room_dreams, town::lullaby_dreams, town::googoo_dreams}) {
    // The number of rolls comes from the last row, so the rows must be in rising order.
    const int rolls = table.back().last_roll + 1;
    for (int roll = 0; roll < rolls; ++roll) {
      int hits = 0;
      // Counts the rows that cover this roll: 0 would be a gap and 2 an overlap.
      for (const town::Dream& d : table) hits += roll >= d.first_roll && roll <= d.last_roll;
      EXPECT_EQ(hits, 1) << "roll " << roll;
    }
  }
  // The loop above takes its range from the tables themselves, so these checks pin the sizes: six,
  // twelve and six rolls.
  EXPECT_EQ(town::star_room_dreams.back().last_roll, 5);
  EXPECT_EQ(town::lullaby_dreams.back().last_roll, 11);
  EXPECT_EQ(town::googoo_dreams.back().last_roll, 5);
}
