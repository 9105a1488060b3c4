#include "town/exchange.h"

#include <gtest/gtest.h>

#include "support/town_fixture.h"
#include "town/items.h"

namespace {

using Strings = std::vector<std::string>;

struct Exchange : TownFixture {
  Exchange() { at_the_shop_list(); }
  // A fresh game on the shop list, with a sword and a card in the bag.
  void at_the_shop_list() {
    fresh();
    f().start_box.set_visible(false);
    f().shop_box.set_visible(true);
    own(71, 103, 3, "錆びた剣");                 // its spirit raises attack; fee 300 円
    own(260, town::card_kind, 3, "星のカード");  // worth one star; fee 10 円
  }
};

struct ShopCase {
  const char* open;
  const char* panel;
  const char* use_caption;
  const char* name_label;
  const char* fee_label;
  const char* no_fee;
  const char* words;
  const char* leave;
  int item;             // what the shop takes
  const char* fee;      // its fee line once chosen
  const char* refusal;  // the same item offered at the plain inventory
};

// clang-format off
const ShopCase shops[] = {
  {"ken_b", "ken_box", "【剣】の解放", "ken_l", "ken_l2", "解放料金 0円",
   "ｿｰﾄﾞﾏｽﾀｰ「さぁ、あんたの持ってるアイテムの中から使いたい【剣】を選びな。選んだら【剣の解放】ボタンを押せ。」",
   "Button18", 71, "解放料金 300円",
   "【剣タイプ】のアイテムは【ソードショップ】に持っていかないと使えません。"},
  {"card_b", "card_box", "【カード】の交換", "card_l", "card_l2", "交換料金 0円",
   "ｶｰﾄﾞﾏｽﾀｰ「何かカードもってる？持っているカードを選択して、【カードの交換】ボタンを押してよ。」",
   "Button30", 260, "交換料金 10円",
   "【カード】は【カードショップ】へ持っていこう。"},
};
// clang-format on

}  // namespace

// In: the inventory opens beside the shop with nothing chosen, the use button relabelled, the
// fee at 0 円 and the shopkeeper's words written at once. Out: back to the shop list; the use
// button keeps the shop's caption and the pointer stays, until the inventory is opened on its
// own, where the shop's item is refused.
TEST_F(Exchange, EachShopRelabelsTheInventoryOnTheWayInAndLeavesItOnTheWayOut) {
  for (const ShopCase& c : shops) {
    SCOPED_TRACE(c.open);
    at_the_shop_list();
    // What an earlier visit to the inventory left behind.
    choose(c.item);
    EXPECT_NE(f().find(c.name_label)->caption(), "");
    EXPECT_NE(f().town.item_about.caption(), "");
    own(5, 1, 0, "薬草");  // bought since: the list must show it
    host.messages.clear();
    host.sounds.clear();
    const auto t0 = host.clock;

    click(c.open);
    EXPECT_EQ(host.sounds, Strings{"1.wav"});
    EXPECT_TRUE(host.messages.empty()) << "the words are not typed";
    EXPECT_EQ(host.clock, t0) << "and bring no pause";
    EXPECT_TEXT(f().moji_l.caption(), c.words);
    EXPECT_TEXT(f().town.item_use.caption(), c.use_caption);
    EXPECT_EQ(f().find(c.name_label)->caption(), "");
    EXPECT_TEXT(f().find(c.fee_label)->caption(), c.no_fee);
    EXPECT_EQ(f().town.item_list.item_index(), -1);
    EXPECT_EQ(f().town.item_about.caption(), "");
    EXPECT_TRUE(f().town.item_mark.visible());
    EXPECT_EQ(f().town.item_list.items(), (Strings{"薬草", "錆びた剣", "星のカード", "ヂャウとの絆"}));
    EXPECT_TRUE(f().find(c.panel)->visible());
    EXPECT_TRUE(f().item_box.visible());
    EXPECT_FALSE(f().shop_box.visible());

    // Choosing the shop's item fills its lines.
    choose(c.item);
    EXPECT_TEXT(f().find(c.name_label)->caption(), g().tables.item_table[c.item].name);
    EXPECT_TEXT(f().find(c.fee_label)->caption(), c.fee);

    click(c.leave);
    EXPECT_EQ(host.sounds, Strings{"1.wav"});
    EXPECT_FALSE(f().find(c.panel)->visible());
    EXPECT_FALSE(f().item_box.visible());
    EXPECT_TRUE(f().shop_box.visible());
    EXPECT_TEXT(f().town.item_use.caption(), c.use_caption);
    EXPECT_TRUE(f().town.item_mark.visible());

    // The inventory on its own: its own caption again, and no shop mode.
    click("Button15");
    click("BitBtn1");
    EXPECT_TEXT(f().town.item_use.caption(), "アイテム使用");
    EXPECT_TRUE(f().town.item_mark.visible());
    choose(c.item);
    click("item_use");
    EXPECT_EQ(host.messages, Strings{c.refusal});
    EXPECT_EQ(g().my.item_count[c.item], 1);
  }
}

// Opened from the shop list, each counter does its exchange: the sword is released for its fee,
// the card exchanged for 10 円, and the shop stays open for the next one with its lines reset.
TEST_F(Exchange, AnExchangeInAnOpenShopTakesTheFeeAndTheShopStaysOpen) {
  struct Case {
    const char* open;
    const char* panel;
    int item;
    std::vector<std::pair<int, int>> draws;
    const char* question;
    int money_after;
    const char* fee_label;
    const char* no_fee;
  };
  const Case cases[] = {
      {"ken_b",
       "ken_box",
       71,
       {{3, 0}},
       "この剣を解放してもらいますか？",
       1000 - 300,
       "ken_l2",
       "解放料金 0円"},
      {"card_b",
       "card_box",
       260,
       {{3, 1}, {2, 0}},
       "このカードを交換してもらいますか？",
       1000 - 10,
       "card_l2",
       "交換料金 0円"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.open);
    at_the_shop_list();
    const game::tmy before = g().my;
    click(c.open);
    choose(c.item);
    for (auto [n, r] : c.draws) rng.expect(n, r);
    host.answers.push_back(true);
    click("item_use");
    EXPECT_EQ(host.questions, Strings{c.question});
    EXPECT_EQ(g().my.money, c.money_after);
    EXPECT_EQ(g().my.item_count[c.item], 0);
    if (c.item == 71) EXPECT_EQ(g().my.atk, before.atk + 1);
    if (c.item == 260) EXPECT_EQ(g().my.stars, before.stars + 1);
    EXPECT_TRUE(f().find(c.panel)->visible());
    EXPECT_TRUE(f().item_box.visible());
    EXPECT_FALSE(f().shop_box.visible());
    EXPECT_TEXT(f().find(c.fee_label)->caption(), c.no_fee);
    EXPECT_EQ(f().town.item_list.item_index(), -1);
    EXPECT_EQ(f().town.item_list.items().size(), 2u);  // the bond with the pet and the other good
  }
}

// The inventory's Cancel also closes an open counter and goes back to the shop list.
TEST_F(Exchange, CancelClosesTheCounterToo) {
  for (const char* open : {"ken_b", "card_b"}) {
    SCOPED_TRACE(open);
    click(open);
    click("Button17");
    EXPECT_FALSE(f().ken_box.visible());
    EXPECT_FALSE(f().card_box.visible());
    EXPECT_FALSE(f().item_box.visible());
    EXPECT_TRUE(f().shop_box.visible());
  }
}
