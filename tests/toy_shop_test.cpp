#include "town/toy_shop.h"

#include <gtest/gtest.h>

#include <algorithm>

#include "support/game_fixture.h"
#include "support/walker.h"
#include "text/cp932.h"
#include "ui/lifecycle.h"
#include "ui/status.h"

namespace {

using Strings = std::vector<std::string>;
using platform::Color;
using platform::rgb;

struct ToyShop : GameFixture {
  ToyShop() {
    give_walker(g().my);
    // Names that say which line they are, so a wrong index shows.
    for (int i = 0; i < 10; ++i) g().tables.f_table[i] = "人形" + text::dec(i);
    f().start_box.set_visible(false);
    f().shop_box.set_visible(true);
  }
  void click(const char* name) { f().find(name)->on_click(); }
  void reset_records() {
    host.messages.clear();
    host.sounds.clear();
  }
};

struct FigureCase {
  const char* button;
  int i, price, skill;
  const char* learned;
};

// clang-format off
const FigureCase figure_cases[] = {
  {"Button42", 0,  100,  0, nullptr},
  {"Button43", 1,  200,  0, nullptr},
  {"Button45", 2,  300,  0, nullptr},
  {"Button44", 3,  500, 21, "【泣く】の技を修得した！"},
  {"Button48", 4, 1000, 24, "【星を見上げる】の技を修得した！"},
  {"Button47", 5, 1000,  0, nullptr},
  {"Button46", 6, 1000, 19, "【シルヴィア剣】の技を修得した！"},
  {"Button49", 7, 1000,  0, nullptr},
  {"f_b",      8, 9000, 24, "【星を見上げる】の技を修得した！"},
  {"f_b2",     9, 1000,  0, nullptr},
};
// clang-format on

}  // namespace

TEST_F(ToyShop, EntersFromTheShopListAndLeavesBackToIt) {
  click("toy_b");
  EXPECT_TRUE(f().toy_box.visible());
  EXPECT_FALSE(f().shop_box.visible());
  click("Button41");
  EXPECT_FALSE(f().toy_box.visible());
  EXPECT_TRUE(f().shop_box.visible());
  EXPECT_EQ(host.sounds, (Strings{"1.wav", "1.wav"}));
  EXPECT_TRUE(host.messages.empty());
}

// Each figure: one yen short is refused; the exact price buys it and teaches its skill at level 1,
// keeping the proficiency the skill had; a second purchase is refused, and money is asked before
// ownership, so an owner short of money hears about the money.
TEST_F(ToyShop, EachFigureSellsOnceAtItsPriceAndTeachesItsSkill) {
  for (const FigureCase& c : figure_cases) {
    SCOPED_TRACE(c.button);
    game::tmy& my = g().my;
    const game::tmy before = my;
    if (c.skill) my.skill_exp[c.skill] = 4;

    my.money = c.price - 1;
    reset_records();
    click(c.button);
    EXPECT_EQ(my.money, c.price - 1);
    EXPECT_EQ(my.toys[c.i], 0);
    EXPECT_EQ(host.sounds, Strings{"off1.wav"});
    EXPECT_EQ(host.messages, Strings{"お金が足りないヨ"});

    my.money = c.price;
    reset_records();
    click(c.button);
    EXPECT_EQ(my.money, 0);
    EXPECT_EQ(host.sounds, Strings{"on1.wav"});
    Strings said{"【人形" + text::dec(c.i) + "】のＳＲフィギュアを購入した"};
    if (c.skill) said.push_back(c.learned);
    EXPECT_EQ(host.messages, said);
    game::tmy expect = before;
    expect.money = 0;
    expect.toys[c.i] = 1;
    if (c.skill) {
      expect.skill_lv[c.skill] = 1;
      expect.skill_exp[c.skill] = 4;
    }
    EXPECT_TRUE(my == expect) << "only the money, the figure and its skill change";

    for (int money : {c.price, c.price - 1}) {
      my.money = money;
      reset_records();
      click(c.button);
      EXPECT_EQ(my.money, money);
      EXPECT_EQ(host.sounds, Strings{"off1.wav"});
      EXPECT_EQ(host.messages, Strings{money < c.price ? "お金が足りないヨ" : "それはもうもってるよ？"});
    }
    my = before;
  }
}

// 星を見上げる is taught by two figures; the second one gives the figure only, and a level the
// hero has trained is kept.
TEST_F(ToyShop, AFigureTeachingAKnownSkillLeavesItsLevel) {
  for (const char* button : {"f_b", "Button48"}) {
    SCOPED_TRACE(button);
    game::tmy& my = g().my;
    my.money = 9000;
    my.toys = {};
    my.skill_lv[24] = 5;
    my.skill_exp[24] = 3;
    reset_records();
    click(button);
    EXPECT_EQ(my.skill_lv[24], 5);
    EXPECT_EQ(my.skill_exp[24], 3);
    EXPECT_EQ(host.messages.size(), 1u);
    EXPECT_EQ(host.sounds, Strings{"on1.wav"});
  }
  // Through figure 4 first, the hidden figure later: one lesson.
  game::tmy& my = g().my;
  my.toys = {};
  my.skill_lv[24] = 0;
  my.money = 10000;
  reset_records();
  click("Button48");
  click("f_b");
  EXPECT_EQ(my.skill_lv[24], 1);
  EXPECT_EQ(std::count(host.messages.begin(), host.messages.end(), "【星を見上げる】の技を修得した！"), 1);
  EXPECT_EQ(my.money, 0);
}

// The two hidden figures come with the stars, relabel their price lines, and lie over the
// buttons whose places they take.
TEST_F(ToyShop, HiddenFiguresAppearWithTheStarsOverTheButtonsTheyReplace) {
  struct Case {
    int stars;
    bool f_b, f_b2;
    const char* f_l;
    const char* f_l2;
  };
  const Case cases[] = {
      {29, false, false, "1000円／別ver.もあるらしい", "1000円／？？？？"},
      {30, false, true, "1000円／別ver.もあるらしい", "1000円／ロラン"},
      {39, false, true, "1000円／別ver.もあるらしい", "1000円／ロラン"},
      {40, true, true, "9000円／ｵｸﾀﾋﾞｱﾝの別ver.", "1000円／ロラン"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.stars);
    auto fresh = make();
    game.swap(fresh);
    g().my.stars = c.stars;
    ui::refresh_status(g());
    EXPECT_EQ(f().f_b.visible(), c.f_b);
    EXPECT_EQ(f().f_b2.visible(), c.f_b2);
    EXPECT_TEXT(f().f_l.caption(), c.f_l);
    EXPECT_TEXT(f().f_l2.caption(), c.f_l2);
  }
  const auto& kids = f().toy_box.children();
  auto z = [&](const ui::Component& c) { return std::find(kids.begin(), kids.end(), &c) - kids.begin(); };
  const std::pair<const ui::Component*, const ui::Component*> covers[] = {{&f().f_b, &f().market.Button48},
                                                                          {&f().f_b2, &f().market.Button49}};
  for (auto [over, under] : covers) {
    SCOPED_TRACE(over->name());
    EXPECT_GT(z(*over), z(*under));
    EXPECT_EQ(over->left(), under->left());
    EXPECT_EQ(over->top(), under->top());
    EXPECT_GE(over->width(), under->width());
    EXPECT_GE(over->height(), under->height());
  }
}

// Moving over a figure's button shows its cell of the strip, enlarged to the whole frame; the
// frame keeps the last figure until another is shown.
TEST_F(ToyShop, HoverPreviewsTheFigureAndKeepsTheLastOne) {
  ui::drawing_canvas(f().f_bak);
  f().f_bak.canvas().resize(640, 64);
  auto cell = [](int i) { return rgb(20 * i + 10, 255 - 20 * i, 7 * i); };
  for (int i = 0; i < 10; ++i) f().f_bak.canvas().fill_rect(64 * i, 0, 64 * i + 64, 64, cell(i));
  f().f_bak.canvas().fill_rect(64 * 3 + 63, 63, 64 * 3 + 64, 64, platform::colors::white);  // a corner mark
  for (const FigureCase& c : figure_cases) {
    SCOPED_TRACE(c.button);
    f().find(c.button)->on_mouse_move(3, 4);
    const platform::Canvas& frame = f().cg_f.canvas();
    ASSERT_EQ(frame.width(), 160);
    for (auto [x, y] : {std::pair{0, 0}, {80, 80}, {155, 155}}) EXPECT_EQ(frame.pixel(x, y), cell(c.i));
    EXPECT_EQ(frame.pixel(159, 159), c.i == 3 ? platform::colors::white : cell(c.i));
  }
  EXPECT_TRUE(host.sounds.empty());
  // Leaving the buttons for the panel leaves the frame as it is.
  f().window.on_mouse_move(0, 0);
  EXPECT_EQ(f().cg_f.canvas().pixel(0, 0), cell(9));
}

// The secret skill of the star shop: money first, then whether the hero knows it.
TEST_F(ToyShop, TheSecretSkillSellsOnceForAThousand) {
  struct Case {
    int money, known;
    int money_after, known_after;
    const char* sound;
    const char* text;
  };
  const Case cases[] = {
      {999, 0, 999, 0, "off1.wav", "1000円なんだ、お金が足りないヨ"},
      {999, 3, 999, 3, "off1.wav", "1000円なんだ、お金が足りないヨ"},
      {1000, 3, 1000, 3, "off1.wav", "君はもうもってるだろ？"},
      {1000, 0, 0, 1, "on1.wav", "【盗む】の技を修得した"},
      {2500, 0, 1500, 1, "on1.wav", "【盗む】の技を修得した"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.money * 10 + c.known);
    g().my.money = c.money;
    g().my.skill_lv[20] = static_cast<game::byte>(c.known);
    g().my.skill_exp[20] = 6;
    reset_records();
    click("Button7");
    EXPECT_EQ(g().my.money, c.money_after);
    EXPECT_EQ(g().my.skill_lv[20], c.known_after);
    EXPECT_EQ(g().my.skill_exp[20], 6);
    EXPECT_EQ(host.sounds, Strings{c.sound});
    EXPECT_EQ(host.messages, Strings{c.text});
  }
}
