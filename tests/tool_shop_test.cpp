/*
 * Clicks the tool shop's buttons and checks the panels shown, the hero's state, and the sounds and
 * messages the host recorded. One test goes from the shop list to the goods and back. The other
 * takes each row of a price table through a refusal, a purchase and two more refusals, starting
 * from a fresh game so that no money or records carry over.
 */
#include <gtest/gtest.h>

#include "support/town_fixture.h"

namespace {

using Strings = std::vector<std::string>;
using ToolShop = TownFixture;

}  // namespace

TEST_F(ToolShop, TheShopListLeadsInAndOut) {
  f().shop_box.set_visible(true);
  click("Button21");
  EXPECT_FALSE(f().shop_box.visible());
  EXPECT_TRUE(f().dougu_box.visible());
  click("Button31");
  EXPECT_TRUE(f().shop_box.visible());
  EXPECT_FALSE(f().dougu_box.visible());
  EXPECT_EQ(host.sounds, (Strings{"1.wav", "1.wav"}));
}

TEST_F(ToolShop, EachGoodSellsOnceWhileNotOwnedAndMoneyIsLookedAtFirst) {
  struct Case {
    const char* button;
    int item;
    int price;
    const char* bought;
    const char* refusal;
  };
  const char* short_of_money = "お金が足りないヨ";
  // clang-format off
  const Case cases[] = {
      {"Button32", 0,   10,  "【ｽﾃｨｯｸﾊﾟﾝ】を購入した",           short_of_money},
      {"Button35", 1,   30,  "【ﾛﾝｸﾞ･ｽﾃｨｯｸﾊﾟﾝ】を購入した",      short_of_money},
      {"Button33", 14,  20,  "【スミレ草】を購入した",           short_of_money},
      {"Button34", 47,  40,  "【エリスの石のかけら】を購入した", short_of_money},
      {"dougu_b",  226, 100, "【ヂャウ・フレンズ】を購入した",   "お金が足りないヨ、これは100円"},
  };
  // clang-format on
  for (const Case& c : cases) {
    SCOPED_TRACE(c.button);
    fresh();
    auto& my = g().my;

    // One yen short: refused, nothing changes.
    my.money = c.price - 1;
    // The expected hero is a copy that changes only in money and one item count, so a side effect
    // on another compared field fails the test.
    game::tmy want = my;
    click(c.button);
    EXPECT_SAME_HERO(my, want);

    // The exact price buys it.
    my.money = c.price;
    want.money = 0;
    want.item_count[c.item] = 1;
    click(c.button);
    EXPECT_SAME_HERO(my, want);

    // Owned: refused without charge, and money short still says so first.
    my.money = c.price;
    want.money = c.price;
    click(c.button);
    my.money = c.price - 1;
    want.money = c.price - 1;
    click(c.button);
    EXPECT_SAME_HERO(my, want);

    // Four clicks in order: short, bought, owned with enough, owned but short. For Button32 the
    // money before them is 9, 10, 10 and 9.
    EXPECT_EQ(host.sounds, (Strings{"off1.wav", "on1.wav", "off1.wav", "off1.wav"}));
    EXPECT_EQ(host.messages, (Strings{c.refusal, c.bought, "それはもうもってるよ？", c.refusal}));
  }
}
