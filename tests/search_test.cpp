#include "world/search.h"

#include <gtest/gtest.h>

#include "support/game_fixture.h"
#include "support/walker.h"
#include "text/cp932.h"

namespace {

// A small catalogue: two findable items among nameless records, a card, and a named item past
// the last number a search can reach.
struct Search : GameFixture {
  static constexpr int candy = 10, card = 20, star_charm = 30, far_away = 253;
  ui::DungeonPanel& d = f().dungeon;
  Search() {
    give_walker(g().my);
    stand_in_area(g(), 2, 10);
    auto& items = g().tables.item_table;
    items[candy] = {"こんぺいとう", "", 1, 0};
    items[card] = {"ｶｰﾄﾞ", "", 111, 0};
    items[star_charm] = {"星のお守り", "", 2, 0};
    items[far_away] = {"とおいもの", "", 1, 0};
  }
  // Expects the draws of one candidate item that lands on `item` at once.
  void lands_on(int item) { rng.expect(252, item); }
};

struct Outcome {
  int roll;
  std::vector<std::pair<int, int>> more;  // draws after the outcome's roll
  std::vector<std::string> said;          // after the opening message
  int money, spirits, stars, hp, mp;
  bool candy_taken;
};

}  // namespace

// 調べる: the candidate item, then Random(12). The hero: lv 7, hp 61/90, mp 31/40, money 1000,
// spirits 47, stars 3.
TEST_F(Search, TheSearchsOutcomes) {
  const std::string found = "↓\r↓\r↓\r何かを発見した！";
  // clang-format off
  const Outcome cases[] = {
    {0,  {},        {found, "【こんぺいとう】を手に入れた"},           1000, 47, 3, 61, 31, true},
    {5,  {},        {found, "【こんぺいとう】を手に入れた"},           1000, 47, 3, 61, 31, true},
    {6,  {{7, 0}},  {found, "精霊達を見つけた！\r精霊が5増えた"},      1000, 52, 3, 61, 31, false},
    {6,  {{7, 6}},  {found, "精霊達を見つけた！\r精霊が11増えた"},     1000, 58, 3, 61, 31, false},
    {7,  {{7, 0}},  {found, "お金100円を手に入れた"},                 1100, 47, 3, 61, 31, false},
    {8,  {{7, 6}},  {found, "お金106円を手に入れた"},                 1106, 47, 3, 61, 31, false},
    {9,  {},        {found, "なんと星を1個見つけた！"},                1000, 47, 4, 61, 31, false},
    {10, {},        {"↓\r↓\r何も無かった････"},                     1000, 47, 3, 61, 31, false},
    {11, {},        {"↓\r↓\r「天使の泉」", "Hp,Mpを回復した"},       1000, 47, 3, 90, 40, false},
  };
  // clang-format on
  for (const Outcome& c : cases) {
    SCOPED_TRACE(c.roll);
    give_walker(g().my);
    g().my.item_count[candy] = 0;
    host.messages.clear();
    d.sira_b.set_visible(true);
    lands_on(candy);
    rng.expect(12, c.roll);
    for (auto [n, r] : c.more) rng.expect(n, r);

    d.sira_b.on_click();

    EXPECT_TRUE(rng.done());
    ASSERT_FALSE(host.messages.empty());
    EXPECT_TEXT(host.messages[0], "ゴソゴソ\r↓\r↓\r↓");
    std::vector<std::string> said(host.messages.begin() + 1, host.messages.end());
    EXPECT_EQ(said.size(), c.said.size());
    for (size_t i = 0; i < said.size() && i < c.said.size(); ++i) EXPECT_TEXT(said[i], c.said[i]);
    EXPECT_EQ(g().my.money, c.money);
    EXPECT_EQ(g().my.spirits, c.spirits);
    EXPECT_EQ(g().my.stars, c.stars);
    EXPECT_EQ(g().my.hp, c.hp);
    EXPECT_EQ(g().my.mp, c.mp);
    EXPECT_EQ(g().my.item_count[candy], c.candy_taken ? 1 : 0);
    EXPECT_FALSE(d.sira_b.visible());
  }
}

// ﾄﾗｯﾌﾟ箱: Random(5) = 0 fails; otherwise the candidate item, then Random(10).
TEST_F(Search, TheTrapBoxsOutcomes) {
  const std::string opened = "↓\r↓\r↓\rトラップ箱の解除に成功した！";
  // clang-format off
  const Outcome cases[] = {
    {0, {},        {opened, "【こんぺいとう】を手に入れた"}, 1000, 47, 3, 61, 31, true},
    {5, {},        {opened, "【こんぺいとう】を手に入れた"}, 1000, 47, 3, 61, 31, true},
    {6, {},        {opened},                                1000, 47, 3, 61, 31, false},  // an empty box
    {7, {{7, 0}},  {opened, "お金100円を手に入れた"},        1100, 47, 3, 61, 31, false},
    {8, {{7, 6}},  {opened, "お金112円を手に入れた"},        1112, 47, 3, 61, 31, false},
    {9, {},        {opened, "なんと星を1個見つけた！"},       1000, 47, 4, 61, 31, false},
  };
  // clang-format on
  for (const Outcome& c : cases) {
    SCOPED_TRACE(c.roll);
    give_walker(g().my);
    g().my.item_count[candy] = 0;
    host.messages.clear();
    host.moves.clear();
    d.d_wana_b.set_visible(true);
    rng.expect(5, 3);
    lands_on(candy);
    rng.expect(10, c.roll);
    for (auto [n, r] : c.more) rng.expect(n, r);

    d.d_wana_b.on_click();

    EXPECT_TRUE(rng.done());
    ASSERT_FALSE(host.messages.empty());
    EXPECT_TEXT(host.messages[0], "ガチャリ・・・\r↓\r↓\r↓");
    std::vector<std::string> said(host.messages.begin() + 1, host.messages.end());
    EXPECT_EQ(said.size(), c.said.size());
    for (size_t i = 0; i < said.size() && i < c.said.size(); ++i) EXPECT_TEXT(said[i], c.said[i]);
    EXPECT_EQ(g().my.money, c.money);
    EXPECT_EQ(g().my.stars, c.stars);
    EXPECT_EQ(g().my.item_count[candy], c.candy_taken ? 1 : 0);
    EXPECT_TRUE(host.moves.empty());
    EXPECT_FALSE(d.d_wana_b.visible());
  }
}

// A failed box or disarm shakes the window and costs mp or hp, never below 1; a disarm pays 10
// experience, never above 100.
TEST_F(Search, DisarmingAndTheBoxsFailure) {
  struct Case {
    const char* button;
    int roll;
    int exp, hp, mp;
    int exp_after, hp_after, mp_after;
    std::vector<std::string> said;
  };
  // clang-format off
  const Case cases[] = {
    {"wana_b",   1, 50, 61, 31,  60, 61, 31, {"カチャカチャ\r↓\r↓\r↓", "↓\r↓\r↓\rワナの解除に成功した！", "経験値を10取得した"}},
    {"wana_b",   4, 95, 61, 31, 100, 61, 31, {"カチャカチャ\r↓\r↓\r↓", "↓\r↓\r↓\rワナの解除に成功した！", "経験値を10取得した"}},
    {"wana_b",   0, 50, 61, 31,  50, 51, 31, {"カチャカチャ\r↓\r↓\r↓", "↓\r↓\r失敗！！", "Hpが10減った"}},
    {"wana_b",   0, 50,  5, 31,  50,  1, 31, {"カチャカチャ\r↓\r↓\r↓", "↓\r↓\r失敗！！", "Hpが10減った"}},
    {"wana_b",   0, 50, 11, 31,  50,  1, 31, {"カチャカチャ\r↓\r↓\r↓", "↓\r↓\r失敗！！", "Hpが10減った"}},
    {"d_wana_b", 0, 50, 61, 31,  50, 61, 11, {"ガチャリ・・・\r↓\r↓\r↓", "↓\r↓\r大失敗！！", "Mpが20減った"}},
    {"d_wana_b", 0, 50, 61, 15,  50, 61,  1, {"ガチャリ・・・\r↓\r↓\r↓", "↓\r↓\r大失敗！！", "Mpが20減った"}},
  };
  // clang-format on
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.button << " " << c.roll << " hp " << c.hp << " mp " << c.mp);
    g().my.exp = c.exp;
    g().my.hp = c.hp;
    g().my.mp = c.mp;
    host.messages.clear();
    host.moves.clear();
    ui::Component& b = *f().find(c.button);
    b.set_visible(true);
    rng.expect(5, c.roll);

    b.on_click();

    EXPECT_TRUE(rng.done());
    EXPECT_EQ(g().my.exp, c.exp_after);
    EXPECT_EQ(g().my.hp, c.hp_after);
    EXPECT_EQ(g().my.mp, c.mp_after);
    EXPECT_EQ(host.messages, c.said);
    const bool failed = c.roll == 0;
    EXPECT_EQ(host.moves.size(), failed ? 10u : 0u);
    EXPECT_FALSE(b.visible());
  }
}

// Cards, nameless records and owned items are drawn again; numbers past 252 never come up.
TEST_F(Search, TheCandidateItemSkipsWhatCannotBeFound) {
  g().my.item_count[candy] = 1;
  rng.expect(252, card);
  rng.expect(253, 0);           // nameless
  rng.expect(253, candy);       // owned
  rng.expect(253, star_charm);  // found
  EXPECT_EQ(world::candidate_item(g()), star_charm);

  // An item the hero holds twice over is not "owned" in the one-of-each sense: taken as drawn.
  g().my.item_count[star_charm] = 2;
  rng.expect(252, star_charm);
  EXPECT_EQ(world::candidate_item(g()), star_charm);
  EXPECT_TRUE(rng.done());
}

// With every findable item owned the redraws run out: once 253 are spent the next named item is
// kept although owned, and both the search and the trap box find nothing.
TEST_F(Search, AllOwnedFindsNothing) {
  g().my.item_count[candy] = 1;
  g().my.item_count[star_charm] = 1;
  auto all_owned_draws = [&] {
    rng.expect(252, candy);
    for (int i = 0; i < 252; ++i) rng.expect(253, i % 2 ? candy : star_charm);
    rng.expect(253, 5);  // nameless: drawn again even when the redraws are spent
    rng.expect(253, candy);
  };
  all_owned_draws();
  d.sira_b.set_visible(true);
  d.sira_b.on_click();
  EXPECT_EQ(host.messages, (std::vector<std::string>{"ゴソゴソ\r↓\r↓\r↓", "↓\r↓\r何も無かった････"}));
  EXPECT_FALSE(d.sira_b.visible());

  host.messages.clear();
  rng.expect(5, 1);
  all_owned_draws();
  d.d_wana_b.set_visible(true);
  d.d_wana_b.on_click();
  EXPECT_EQ(host.messages,
            (std::vector<std::string>{"ガチャリ・・・\r↓\r↓\r↓", "↓\r↓\r↓\rトラップ箱の解除に成功した！",
                                      "↓\r↓\r何も無かった････"}));
  EXPECT_TRUE(rng.done());
}

// A damaged catalogue without a single findable item in 0..252 must not hang the search: the
// redraws are spent as for owned items, and nothing is found.
TEST_F(Search, NoUsableItemFindsNothing) {
  auto& items = g().tables.item_table;
  items[candy] = {};
  items[star_charm] = {"ｶｰﾄﾞ2", "", 111, 0};
  auto fruitless_draws = [&] {
    rng.expect(252, card);
    for (int i = 0; i < 253; ++i) rng.expect(253, i % 3 ? star_charm : 0);
  };
  fruitless_draws();
  d.sira_b.set_visible(true);
  d.sira_b.on_click();
  EXPECT_EQ(host.messages, (std::vector<std::string>{"ゴソゴソ\r↓\r↓\r↓", "↓\r↓\r何も無かった････"}));

  host.messages.clear();
  rng.expect(5, 4);
  fruitless_draws();
  d.d_wana_b.set_visible(true);
  d.d_wana_b.on_click();
  EXPECT_EQ(host.messages.back(), "↓\r↓\r何も無かった････");
  EXPECT_FALSE(d.d_wana_b.visible());

  // An empty table altogether: the same.
  g().tables.item_table = {};
  rng.expect(252, 0);
  for (int i = 0; i < 253; ++i) rng.expect(253, 252);
  EXPECT_EQ(world::candidate_item(g()), std::nullopt);
  EXPECT_TRUE(rng.done());
}
