#include "town/star_shop.h"

#include <gtest/gtest.h>

#include "support/game_fixture.h"
#include "support/walker.h"
#include "text/cp932.h"
#include "ui/status.h"

namespace {

using game::tmy;
using Strings = std::vector<std::string>;

struct StarShop : GameFixture {
  StarShop() {
    give_walker(g().my);
    f().start_box.set_visible(false);
    f().map_box.set_visible(true);
  }
  void click(const char* name) { f().find(name)->on_click(); }
  void reset_records() {
    host.messages.clear();
    host.sounds.clear();
  }
};

// The time one message takes to type, without its pause.
long long typing_ms(const std::string& text) {
  return 10 * static_cast<long long>((text.size() + 1) / 2 + 1);
}

}  // namespace

// Either map button opens the one panel, cut to its own width, with 出る where that width ends;
// opening it the other way afterwards undoes the cut. 出る goes back to the map.
TEST_F(StarShop, TheTwoMapButtonsOpenTheNarrowAndTheWideShop) {
  struct Case {
    const char* button;
    int left, width, out_left;
  };
  const Case cases[] = {{"map0", 156, 201, 124}, {"map1", 0, 549, 464}, {"map0", 156, 201, 124}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.button);
    reset_records();
    click(c.button);
    EXPECT_TRUE(f().star_box.visible());
    EXPECT_FALSE(f().map_box.visible());
    EXPECT_EQ(f().star_box.left(), c.left);
    EXPECT_EQ(f().star_box.top(), 420) << "the start placement, not the shop, moves it up";
    EXPECT_EQ(f().star_box.width(), c.width);
    EXPECT_EQ(f().market.s_out.left(), c.out_left);
    EXPECT_EQ(host.sounds, Strings{"1.wav"});

    click("s_out");
    EXPECT_FALSE(f().star_box.visible());
    EXPECT_TRUE(f().map_box.visible());
    EXPECT_EQ(host.sounds, (Strings{"1.wav", "1.wav"}));
    EXPECT_TRUE(host.messages.empty());
  }
  // Everything the apprentice sells lies inside the narrow cut; the figures and the water outside.
  for (const char* name : {"Label18", "Button13", "Label17", "Button38", "Label19", "Button36", "Label20",
                           "Button37", "Label21", "Button7"}) {
    const ui::Component& c = *f().find(name);
    EXPECT_LE(c.left() + c.width(), 201) << name;
  }
  for (const char* name : {"Button9", "Button11", "Button12", "Button51", "Button52", "Button53", "Button56"})
    EXPECT_GE(f().find(name)->left(), 201) << name;
}

// Points: the price, one more each time, as often as the money lasts; then the refusal, which
// changes nothing. The star's message is shown without the pause after it.
TEST_F(StarShop, PointsSellAsOftenAsTheMoneyLasts) {
  struct Case {
    const char* button;
    int price;
    std::int32_t tmy::*field;
    const char* text;
    int pause;
  };
  const Case cases[] = {
      {"Button13", 30, &tmy::stars, "【星】を１つ購入した", 0},
      {"Button38", 500, &tmy::attr_sun, "<太陽>の属性が1増えた", 700},
      {"Button36", 500, &tmy::attr_angel, "<天使>の属性が1増えた", 700},
      {"Button37", 500, &tmy::def, "防御力が1増えた", 700},
  };
  click("map1");
  for (const Case& c : cases) {
    SCOPED_TRACE(c.button);
    tmy& my = g().my;
    const tmy before = my;
    my.money = 2 * c.price + c.price - 1;  // two purchases and one yen short of a third
    reset_records();
    for (int n = 1; n <= 2; ++n) {
      const auto t0 = host.clock;
      click(c.button);
      EXPECT_EQ(my.*c.field, before.*c.field + n);
      EXPECT_EQ(host.clock - t0, typing_ms(c.text) + c.pause);
      EXPECT_EQ(my.msg_wait, 700) << "the player's pause is restored";
    }
    EXPECT_EQ(my.money, c.price - 1);
    click(c.button);
    EXPECT_EQ(my.money, c.price - 1);
    EXPECT_EQ(my.*c.field, before.*c.field + 2);
    EXPECT_EQ(host.sounds, (Strings{"on1.wav", "on1.wav", "off1.wav"}));
    EXPECT_EQ(host.messages, (Strings{c.text, c.text, "お金が足りないヨ"}));
    my = before;
  }
}

// The shop sells past the caps; the next status refresh takes the surplus back.
TEST_F(StarShop, PointsPastTheCapsAreTakenBackByTheRefresh) {
  tmy& my = g().my;
  my.attr_sun = 99;
  my.attr_angel = 99;
  my.def = 1000;
  my.money = 1500;
  for (const char* b : {"Button38", "Button36", "Button37"}) click(b);
  EXPECT_EQ(my.attr_sun, 100);
  EXPECT_EQ(my.def, 1001);
  EXPECT_EQ(my.money, 0);
  ui::refresh_status(g());
  EXPECT_EQ(my.attr_sun, 99);
  EXPECT_EQ(my.attr_angel, 99);
  EXPECT_EQ(my.def, 1000);
}

// The figures and the water: sold once each, ownership asked before money. The two figures that
// open an arena mark themselves owned only after a pause of 100 ms, with the arena's flag, and
// announce the arena.
TEST_F(StarShop, FiguresAndTheWaterSellOnceAndOwnershipIsAskedFirst) {
  struct Case {
    const char* button;
    int price;
    game::byte& (*owned)(tmy&);
    const char* text;
    int arena;
    const char* news;
  };
  // clang-format off
  const Case cases[] = {
    {"Button9",  10000, [](tmy& m) -> game::byte& { return m.toys[10]; },
     "【ヂャウ最終形態ｖｅｒ．】のフィギュアを購入した・・・・", 9, "【幻の試合場スペシャリスト１】が出現した・・・・"},
    {"Button11", 10000, [](tmy& m) -> game::byte& { return m.toys[11]; },
     "【ビクトリー変色前ｖｅｒ．】のフィギュアを購入した・・・・", 0, nullptr},
    {"Button12", 10000, [](tmy& m) -> game::byte& { return m.toys[12]; },
     "【オーロラ】のフィギュアを購入した・・・・", 0, nullptr},
    {"Button51", 10000, [](tmy& m) -> game::byte& { return m.toys[13]; },
     "【ｵｸﾀﾋﾞｱﾝ・若き日ｖｅｒ．】のフィギュアを購入した・・・・", 0, nullptr},
    {"Button52", 10000, [](tmy& m) -> game::byte& { return m.toys[14]; },
     "【Ｍ・機械人間ｖｅｒ．】のフィギュアを購入した・・・・", 12, "【幻の試合場スペシャリスト４】が出現した・・・・"},
    {"Button53", 10000, [](tmy& m) -> game::byte& { return m.toys[15]; },
     "【ハジメロボット、ｎｏｍａｌｖｅｒ．】のフィギュアを購入した・・・・", 0, nullptr},
    {"Button56",   500, [](tmy& m) -> game::byte& { return m.item_count[228]; }, "【水】を購入した", 0, nullptr},
  };
  // clang-format on
  click("map1");
  for (const Case& c : cases) {
    SCOPED_TRACE(c.button);
    tmy& my = g().my;
    const tmy before = my;

    // One yen short.
    my.money = c.price - 1;
    reset_records();
    click(c.button);
    EXPECT_EQ(my.money, c.price - 1);
    EXPECT_EQ(c.owned(my), 0);
    EXPECT_EQ(host.sounds, Strings{"off1.wav"});
    EXPECT_EQ(host.messages, Strings{"お金が足りないヨ"});

    // Exactly enough: what the panel shows during each message says when the flags were set.
    my.money = c.price;
    reset_records();
    std::vector<std::pair<int, int>> flags_seen;  // (owned, arena flag) at each repaint
    host.on_repaint = [&] { flags_seen.push_back({c.owned(my), c.arena ? my.area_flags[c.arena] : 0}); };
    const auto t0 = host.clock;
    click(c.button);
    host.on_repaint = nullptr;
    EXPECT_EQ(my.money, 0);
    EXPECT_EQ(c.owned(my), 1);
    EXPECT_EQ(host.sounds, Strings{"on1.wav"});
    const size_t first_steps = static_cast<size_t>(typing_ms(c.text) / 10);
    ASSERT_GE(flags_seen.size(), first_steps);
    if (c.arena) {
      EXPECT_EQ(my.area_flags[c.arena], 1);
      EXPECT_EQ(host.messages, (Strings{c.text, c.news}));
      EXPECT_EQ(host.clock - t0, typing_ms(c.text) + 700 + 100 + typing_ms(c.news) + 700);
      EXPECT_EQ(flags_seen.front(), std::make_pair(0, 0));
      EXPECT_EQ(flags_seen[first_steps], std::make_pair(1, 1));
    } else {
      EXPECT_EQ(host.messages, Strings{c.text});
      EXPECT_EQ(host.clock - t0, typing_ms(c.text) + 700);
      EXPECT_EQ(flags_seen.front(), std::make_pair(1, 0));
    }

    // Owned: refused with or without the money, before the money is looked at.
    for (int money : {c.price, 0}) {
      my.money = money;
      reset_records();
      click(c.button);
      EXPECT_EQ(my.money, money);
      EXPECT_EQ(host.sounds, Strings{"off1.wav"});
      EXPECT_EQ(host.messages, Strings{"それはもう持ってるよ"});
    }
    my = before;
  }
}

// The arena flags the two figures set; the map shows each arena only once its land is open too.
TEST_F(StarShop, TheArenaFiguresOpenTheirMapButtonsWithTheirLands) {
  struct Case {
    const char* button;
    int arena;
    const char* map_button;
    int land;
  };
  const Case cases[] = {{"Button9", 9, "map9", 3}, {"Button52", 12, "map12", 7}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.button);
    auto fresh = make();
    game.swap(fresh);
    give_walker(g().my);
    g().my.money = 10000;
    click("map1");
    click(c.button);
    EXPECT_EQ(g().my.area_flags[c.arena], 1);
    ui::refresh_status(g());
    EXPECT_FALSE(f().find(c.map_button)->visible());
    g().my.area_flags[c.land] = 1;
    ui::refresh_status(g());
    EXPECT_TRUE(f().find(c.map_button)->visible());
  }
}
