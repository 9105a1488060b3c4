/*
 * Plays the item window through its buttons and list: opening it, choosing an item, using it and
 * leaving it again. Opening rebuilds the list from the owned counts and records those items as
 * once owned. A click on a row sets g().sel_item and the captions, and the use button later acts
 * on that number, not on the highlighted row. The window is shared with two exchange shops, so its
 * captions and the place Cancel returns to depend on which box is open behind it.
 */
#include "town/inventory.h"

#include <gtest/gtest.h>

#include "support/town_fixture.h"

namespace {

using Strings = std::vector<std::string>;
using Inventory = TownFixture;

}  // namespace

TEST_F(Inventory, OpensWithTheOwnedItemsInNumberOrderAndRecordsThem) {
  // The items are added out of order, so the expected list shows that the rows follow the item
  // numbers and not the order of getting them.
  own(47, 18, 0, "エリスの石のかけら");
  own(5, 0, 5, "やくそう");
  own(300, 25, 0, "ヂャウとの絆");
  g().tables.item_table[6].name = "天使のパン";  // catalogued but not owned
  g().my.item_flags[2] = 1;                      // once owned: stays in the record
  f().town.item_about.set_caption("前の説明");
  click("BitBtn1");
  EXPECT_TRUE(f().item_box.visible());
  EXPECT_EQ(f().town.item_list.items(), (Strings{"やくそう", "エリスの石のかけら", "ヂャウとの絆"}));
  EXPECT_EQ(f().town.item_list.item_index(), -1);
  EXPECT_EQ(f().town.item_about.caption(), "");
  EXPECT_TEXT(f().town.item_use.caption(), "アイテム使用");
  // Checks every slot: the three owned items and the earlier record of 2 are set, while item 6,
  // named but not owned, must stay clear.
  for (int i = 0; i < game::item_slots; ++i)
    EXPECT_EQ(g().my.item_flags[i], i == 2 || i == 5 || i == 47 || i == 300) << i;
  EXPECT_EQ(host.sounds, Strings{"1.wav"});
}

TEST_F(Inventory, OpensOverTheBattleAndCancelGoesBackToIt) {
  f().battle_box.set_visible(true);
  f().w_box.set_visible(true);
  // A colour other than white, so that the reset made by Cancel can be seen.
  f().moji_l.set_color(platform::colors::yellow);
  click("BitBtn1");
  EXPECT_TRUE(f().item_box.visible());
  click("Button17");
  EXPECT_FALSE(f().item_box.visible());
  EXPECT_TRUE(f().battle_box.visible());
  EXPECT_TRUE(f().w_box.visible());
  // No exchange shop was open, so Cancel must not bring up the shop list over the battle.
  EXPECT_FALSE(f().shop_box.visible());
  EXPECT_EQ(f().moji_l.color(), platform::colors::white);
  EXPECT_EQ(host.sounds, (Strings{"1.wav", "1.wav"}));
}

TEST_F(Inventory, CancelClosesAnExchangeShopBackToTheShopList) {
  // The boxes are set afresh in each round, since the state carries over from one shop to the
  // next.
  for (platform::Component* shop : {&f().ken_box, &f().card_box}) {
    SCOPED_TRACE(shop->name());
    shop->set_visible(true);
    f().item_box.set_visible(true);
    f().shop_box.set_visible(false);
    click("Button17");
    EXPECT_FALSE(shop->visible());
    EXPECT_FALSE(f().item_box.visible());
    EXPECT_TRUE(f().shop_box.visible());
  }
}

TEST_F(Inventory, TheUseButtonKeepsAShopsCaptionOnlyWhileTheShopIsOpen) {
  f().town.item_use.set_caption("【剣】の解放");
  f().ken_box.set_visible(true);
  click("BitBtn1");
  EXPECT_TEXT(f().town.item_use.caption(), "【剣】の解放");
  // The shop is closed without touching the caption, so it is the next opening that must restore
  // the usual text.
  f().ken_box.set_visible(false);
  click("BitBtn1");
  EXPECT_TEXT(f().town.item_use.caption(), "アイテム使用");
}

TEST_F(Inventory, AClickDescribesTheItemAndFillsTheShopLines) {
  // The lines of both shops are filled at each click. An item foreign to a shop leaves the name
  // empty and the fee at 0, a release costs 100 for each point of value, as 12 gives 1200, and a
  // figure's number is its item number less 34, as 44 gives 10.
  struct Case {
    int item, kind, value;
    const char* name;
    const char* about;
    const char* ken_l;
    const char* ken_l2;
    const char* card_l;
    const char* card_l2;
  };
  // clang-format off
  const Case cases[] = {
      {5,   0,   5,  "やくそう",   "説明5", "", "解放料金 0円", "", "交換料金 0円"},
      {71,  100, 5,  "修行者の木刀", "説明71", "修行者の木刀", "解放料金 500円", "", "交換料金 0円"},
      {86,  110, 12, "封印の剣",   "説明86", "封印の剣", "解放料金 1200円", "", "交換料金 0円"},
      {260, 111, 4,  "ねこのカード", "クロニクルカード number 260", "", "解放料金 0円", "ねこのカード", "交換料金 10円"},
      {35,  8,   0,  "アストラ",   "フィギュア - 1\r神様【アストラ】\r\r（全10体）", "", "解放料金 0円", "", "交換料金 0円"},
      {44,  8,   0,  "ポッコ",     "フィギュア - 10\r神様【ポッコ】\r\r（全10体）", "", "解放料金 0円", "", "交換料金 0円"},
  };
  // clang-format on
  for (const Case& c : cases) {
    SCOPED_TRACE(c.item);
    fresh();
    own(c.item, c.kind, c.value, c.name);
    choose(c.item);
    EXPECT_EQ(g().sel_item, c.item);
    EXPECT_TEXT(f().town.item_about.caption(), c.about);
    EXPECT_TEXT(f().town.ken_l.caption(), c.ken_l);
    EXPECT_TEXT(f().town.ken_l2.caption(), c.ken_l2);
    EXPECT_TEXT(f().town.card_l.caption(), c.card_l);
    EXPECT_TEXT(f().town.card_l2.caption(), c.card_l2);
  }
}

TEST_F(Inventory, NamesakesAreTakenForTheHigherOwnedOne) {
  // Empties this slot so that the two namesakes are the only rows.
  g().my.item_count[300] = 0;
  own(10, 3, 3, "月のしずく");
  own(20, 9, 0, "月のしずく");
  click("BitBtn1");
  for (int row : {0, 1}) {
    f().town.item_list.set_item_index(row);
    // The handler reads the row set just before, so the index must be set first. Both rows carry
    // the same name and lead to item 20.
    f().town.item_list.on_mouse_down(5, 5);
    EXPECT_EQ(g().sel_item, 20) << row;
    EXPECT_EQ(f().town.item_about.caption(), "説明20");
  }
  // The higher one used up, the remaining row is the lower one: using it uses that one, not the
  // namesake the hero no longer holds.
  rng.expect(3, 0);
  click("item_use");
  ASSERT_EQ(f().town.item_list.items(), Strings{"月のしずく"});
  f().town.item_list.set_item_index(0);
  f().town.item_list.on_mouse_down(5, 5);
  EXPECT_EQ(g().sel_item, 10);
  rng.expect(3, 0);
  click("item_use");
  EXPECT_EQ(g().my.item_count[10], 0);
  // The lower item's value of 3 restores 30 Mp on top of the starting 4.
  EXPECT_EQ(g().my.mp, 4 + 30);
  EXPECT_EQ(g().my.luck, 3);
}

TEST_F(Inventory, ARowChosenWithoutAClickLeavesTheLastClickedItem) {
  own(5, 0, 5, "やくそう");
  own(9, 2, 3, "星形キャンディ");
  choose(9);
  // Row 0 is item 5, while item 9 stays the chosen one because no click was handled. The use below
  // must therefore spend item 9 and leave item 5 alone.
  f().town.item_list.set_item_index(0);  // moved there without the click handler
  EXPECT_EQ(g().sel_item, 9);
  rng.expect(3, 0);
  click("item_use");
  EXPECT_EQ(g().my.item_count[9], 0);
  EXPECT_EQ(g().my.item_count[5], 1);
  EXPECT_EQ(g().my.mp, 4 + 15);
}

TEST_F(Inventory, AClickOnNoRowChoosesNothing) {
  own(5, 0, 5, "やくそう");
  choose(5);
  f().town.item_list.set_item_index(-1);
  f().town.item_list.on_mouse_down(5, 150);
  // 0 stands for no item chosen, so the earlier choice of 5 must not survive a click beside the
  // rows.
  EXPECT_EQ(g().sel_item, 0);
}
