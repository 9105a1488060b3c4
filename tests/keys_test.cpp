// Playing with the keyboard, without a window: the focus order, the arrows, Enter and Space,
// Escape for Cancel, focusing as hovering, key lines of input scripts, and a held key that types
// a message out at once.
#include "script/keys.h"

#include <gtest/gtest.h>

#include <sstream>

#include "game/save.h"
#include "platform/random.h"
#include "script/events.h"
#include "support/game_fixture.h"
#include "ui/lifecycle.h"
#include "ui/message.h"

using script::Key;

namespace {

struct Keys : GameFixture {
  script::Keyboard kb;
  ui::Component test_list{platform::Kind::list_box, "test_list"};
  void start() {
    game::tmy hero;
    hero.hero_name = "ライズ";
    hero.msg_wait = 0;
    hero.max_hp = hero.hp = 30;
    dir.write("dat/my.dat", game::serialize_save(hero));
    ui::FormCreate(g());
    ASSERT_TRUE(host.errors.empty());
  }
  void press(Key k) { script::press(g(), kb, k); }
  std::vector<std::string> order() {
    std::vector<std::string> names;
    for (ui::Component* c : script::focus_order(f())) names.push_back(c->name());
    return names;
  }
};

}  // namespace

TEST_F(Keys, TabWalksWhatCanBeClickedAndWrapsRound) {
  start();
  EXPECT_EQ(order(), (std::vector<std::string>{"Button39", "Button1"})) << "the start panel covers the rest";
  const char* forward[] = {"Button39", "Button1", "Button39"};
  for (const char* want : forward) {
    press(Key::tab);
    ASSERT_NE(kb.focus, nullptr);
    EXPECT_EQ(kb.focus->name(), want);
  }
  press(Key::back_tab);
  EXPECT_EQ(kb.focus->name(), "Button1");

  rng.expect(30, 9);   // the new hero's lifespan
  rng.expect(100, 5);  // and pocket money
  press(Key::enter);   // 初期化して最初からプレイ
  ASSERT_TRUE(f().map_box.visible());
  // The focused button is gone with its panel: the map's first button has the focus.
  ASSERT_NE(kb.focus, nullptr);
  EXPECT_EQ(kb.focus->name(), "map2");
}

TEST_F(Keys, HiddenDisabledAndCoveredButtonsTakeNoFocus) {
  start();
  f().start_box.set_visible(false);
  f().map_box.set_visible(true);
  auto has = [&](const std::string& n) {
    auto o = order();
    return std::find(o.begin(), o.end(), n) != o.end();
  };
  EXPECT_TRUE(has("map2"));
  EXPECT_FALSE(has("map3")) << "hidden";
  f().map2.set_enabled(false);
  EXPECT_FALSE(has("map2")) << "disabled";
  f().map2.set_enabled(true);
  f().map9.set_visible(true);  // lies on top of map2
  EXPECT_FALSE(has("map2")) << "covered";
  EXPECT_TRUE(has("map9"));
}

TEST_F(Keys, ArrowsMoveToTheNearestButtonThatWay) {
  start();
  f().start_box.set_visible(false);
  f().map_box.set_visible(true);
  for (ui::Component* b : {&f().map3, &f().map4, &f().map5}) b->set_visible(true);
  //   map2 map3
  //   map4 map5
  struct Step {
    Key key;
    const char* to;
  };
  const Step steps[] = {{Key::right, "map3"}, {Key::down, "map5"},  {Key::left, "map4"},
                        {Key::up, "map2"},    {Key::up, "BitBtn3"},  // the window's own buttons above the box
                        {Key::up, "BitBtn3"}};                       // nothing further up: stays
  kb.focus = &f().map2;
  for (const Step& s : steps) {
    press(s.key);
    EXPECT_EQ(kb.focus->name(), s.to) << script::key_name(s.key);
  }
}

TEST_F(Keys, FocusingIsHoveringAndEnterOrSpaceClicks) {
  start();
  std::vector<std::string> seen;
  f().Button39.on_mouse_move = [&](int x, int y) {
    seen.push_back("hover " + std::to_string(x) + "," + std::to_string(y));
  };
  f().Button1.on_click = [&] { seen.push_back("click"); };
  press(Key::tab);    // Button39: hovered at its centre
  press(Key::right);  // nothing to the right: stays, no second hover
  press(Key::tab);    // Button1
  press(Key::space);
  press(Key::enter);
  EXPECT_EQ(seen, (std::vector<std::string>{"hover 112,12", "click", "click"}));
}

TEST_F(Keys, EscapeClicksTheCancelOnScreenAndNothingElse) {
  start();
  f().start_box.set_visible(false);
  f().map_box.set_visible(true);
  int clicks = 0;
  f().map2.on_click = [&] { ++clicks; };
  press(Key::escape);
  EXPECT_EQ(clicks, 0) << "no Cancel on the map";
  for (const char* caption : {"Cancel", "キャンセル"}) {
    f().map2.set_caption(caption);
    press(Key::escape);
  }
  EXPECT_EQ(clicks, 2);
}

TEST_F(Keys, AListTakesItsRowsFromUpAndDownAndATrackBarItsSteps) {
  start();
  // A list of the kind the inventory shows, on the inventory's box.
  ui::Component& list = test_list;
  f().item_box.add(list);
  list.move_to(8, 40);
  list.set_width(200);
  list.set_height(120);
  f().start_box.set_visible(false);
  f().map_box.set_visible(true);
  f().item_box.set_visible(true);
  list.set_visible(true);
  list.set_items({"一", "二", "三"});
  int picked = -1;
  list.on_mouse_down = [&](int, int) { picked = list.item_index(); };
  kb.focus = &list;
  for (Key k : {Key::down, Key::down, Key::down, Key::up}) press(k);  // clamps at the last row
  press(Key::enter);
  EXPECT_EQ(picked, 1);

  f().map_box.set_visible(false);
  f().item_box.set_visible(false);
  f().help_box.set_visible(true);
  ui::Component& bar = f().e_sp_l;
  bar.set_position(bar.max() - 1);
  kb.focus = &bar;
  for (Key k : {Key::right, Key::right, Key::up}) press(k);
  EXPECT_EQ(bar.position(), bar.max());
  EXPECT_EQ(g().my.msg_wait, bar.max() * 100 + 200) << "the bar's own change handler ran";
  press(Key::left);
  EXPECT_EQ(bar.position(), bar.max() - 1);
}

TEST_F(Keys, AHeldKeyTypesTheMessageAtOnceWithTheSameTextAndPause) {
  start();
  g().my.msg_wait = 300;
  const std::string text = "ライズはゆめの国へやってきた";
  host.hurried = true;
  const auto t0 = host.clock;
  ui::show_message(g(), text);
  EXPECT_EQ(host.clock - t0, 300) << "only the pause after the message is left";
  EXPECT_TEXT(f().moji_l.caption(), text);
  EXPECT_EQ(g().type_pos, 0);
  host.hurried = false;
  ui::show_message(g(), text);
  EXPECT_EQ(host.clock - t0, 300 + 10 * static_cast<int>(text.size() / 2 + 1) + 300);
  EXPECT_EQ(host.messages, (std::vector<std::string>{text, text}));
}

TEST(KeyLines, ParseByName) {
  struct Case {
    const char* line;
    const char* key;  // nullptr: refused
  };
  const Case cases[] = {
      {"key Tab", "Tab"},
      {"key shift+Tab", "shift+Tab"},
      {"key Return", "Return"},
      {"key ctrl+plus", "ctrl+plus"},
      {"key  Escape  # Cancel", "Escape"},
      {"key tab", nullptr},
      {"key", nullptr},
      {"key Tab Tab", nullptr},
      {"key F13", nullptr},
  };
  for (const Case& c : cases) {
    script::Parsed p = script::parse_line(c.line, 1);
    if (!c.key) {
      EXPECT_FALSE(p.event) << c.line;
      EXPECT_NE(p.error.find("key takes one of Tab, shift+Tab"), std::string::npos)
          << c.line << ": " << p.error;
      continue;
    }
    ASSERT_TRUE(p.event) << c.line << ": " << p.error;
    EXPECT_EQ(p.event->type, script::Event::Type::key);
    EXPECT_EQ(p.event->key, c.key);
  }
}

// The same walk played with the mouse and with the keys gives the same game: the same texts,
// cues and draws, and the same hero.
TEST(KeyPlay, AKeyboardWalkPlaysTheSameGameAsAMouseWalk) {
  struct Played {
    std::vector<std::string> messages, sounds;
    std::string save;
    int km = 0;
  };
  auto play = [](bool by_keys) {
    ProgramDir dir;
    game::tmy hero;
    hero.msg_wait = 0;
    dir.write("dat/my.dat", game::serialize_save(hero));
    platform::HeadlessHost host(dir.path());
    platform::SeededRandom rng(99);
    ui::Game g(host, rng);
    wiring::wire_game(g);
    ui::FormCreate(g);
    script::Keyboard kb;
    auto use = [&](ui::Component& c) {
      if (!by_keys) return c.on_click();
      for (int i = 0; i < 40 && kb.focus != &c; ++i) script::press(g, kb, Key::tab);
      ASSERT_EQ(kb.focus, &c) << c.name() << " never took the focus";
      script::press(g, kb, Key::enter);
    };
    ui::DungeonPanel& d = g.form.dungeon;
    for (ui::Component* c :
         {&g.form.Button1, &g.form.map2, &d.Button27, &d.Button27, &d.Button27, &d.Button16}) {
      if (!c->visible()) break;
      use(*c);
    }
    Played p;
    p.messages = host.messages;
    p.sounds = host.sounds;
    p.save = game::serialize_save(g.my);
    p.km = g.area.area_pos;
    return p;
  };
  const Played mouse = play(false), keys = play(true);
  ASSERT_GE(mouse.km, 2) << "the walk went into the area";
  EXPECT_EQ(keys.km, mouse.km);
  EXPECT_EQ(keys.messages, mouse.messages);
  EXPECT_EQ(keys.sounds, mouse.sounds);
  EXPECT_EQ(keys.save, mouse.save);
}


namespace {

// A new hero on a seeded game, played by keys alone.
struct KeyGame : ::testing::Test {
  ProgramDir dir;
  std::unique_ptr<platform::HeadlessHost> host;
  platform::SeededRandom rng{7};
  std::unique_ptr<ui::Game> game;
  script::Keyboard kb;
  void SetUp() override {
    game::tmy hero;
    hero.msg_wait = 0;
    dir.write("dat/my.dat", game::serialize_save(hero));
    host = std::make_unique<platform::HeadlessHost>(dir.path());
    game = std::make_unique<ui::Game>(*host, rng);
    wiring::wire_game(*game);
    ui::FormCreate(*game);
  }
  ui::Form& f() { return game->form; }
  void press(Key k) { script::press(*game, kb, k); }
  std::string focus() { return kb.focus ? kb.focus->name() : "-"; }
};

}  // namespace

// Each box that opens takes the focus to its first useful control, so that Return alone walks
// into an area and fights: こうげき, the first skill, the first living enemy, three keys a command.
TEST_F(KeyGame, ReturnAloneWalksAndFightsThreeKeysACommand) {
  press(Key::tab);  // コンティニュー
  press(Key::tab);  // 初期化して最初からプレイ
  press(Key::enter);
  EXPECT_EQ(focus(), "map2") << "the map's first area";
  press(Key::enter);
  EXPECT_EQ(focus(), "Button27") << "すすむ, not さがる";
  int commands = 0, battles = 0;
  for (int keys = 0; keys < 200 && battles < 2; ++keys) {
    if (f().battle_box.visible()) {
      ASSERT_EQ(focus(), "w1_b") << "こうげき, not 逃亡";
      press(Key::enter);
      ASSERT_TRUE(f().w_box.visible());
      EXPECT_EQ(focus(), "w1") << "the first skill";
      press(Key::enter);
      ASSERT_TRUE(f().e_who_box.visible());
      int first_living = 1;
      while (game->units[first_living].e_hp < 1) ++first_living;
      EXPECT_EQ(focus(), "e" + std::to_string(first_living)) << "the first living enemy";
      press(Key::enter);
      ++commands;
      if (!f().battle_box.visible() && !f().e_who_box.visible() && !f().w_box.visible()) ++battles;
      continue;
    }
    EXPECT_EQ(focus(), "Button27");
    press(Key::enter);
  }
  EXPECT_EQ(battles, 2) << "two battles won by Return alone";
  EXPECT_GT(commands, 2);
  EXPECT_GT(game->my.exp, 0);
}

TEST_F(KeyGame, ArrowsStayInTheFocusedBoxAndEnterAnotherAtItsFirstControl) {
  press(Key::tab);
  press(Key::tab);
  press(Key::enter);  // the map
  ASSERT_EQ(focus(), "map2");
  press(Key::up);
  EXPECT_EQ(focus(), "BitBtn3") << "nothing above inside the map: the window's own buttons";
  press(Key::right);
  EXPECT_EQ(focus(), "BitBtn5") << "and inside them";
  press(Key::down);
  EXPECT_EQ(focus(), "map2") << "back into the map at its first button";
  // Whatever the player focused, a box that opens takes the focus to its own first control.
  press(Key::enter);
  EXPECT_EQ(focus(), "Button27");
  while (!f().battle_box.visible()) press(Key::enter);
  ASSERT_EQ(focus(), "w1_b");
  press(Key::left);
  EXPECT_EQ(focus(), "Button50") << "逃亡 only on purpose";
  for (int i = 0; i < 20 && focus() != "BitBtn3"; ++i) press(Key::tab);
  ASSERT_EQ(focus(), "BitBtn3");
  press(Key::down);
  EXPECT_EQ(focus(), "w1_b") << "down from ＡVＯＵＴ lands on こうげき, not 逃亡";
}

// A click hides the ring; while it is hidden a box that opens leaves the focus alone (so a mouse
// script plays as it always did); the next key shows it again.
TEST_F(KeyGame, AClickHidesTheRingAndTheFocusStaysUntilTheNextKey) {
  press(Key::tab);
  press(Key::tab);
  press(Key::enter);
  ASSERT_EQ(focus(), "map2");
  script::mouse_pressed(kb);
  EXPECT_FALSE(kb.ring);
  f().map2.on_click();  // the mouse opens the area
  script::follow_game(*game, kb);
  EXPECT_EQ(focus(), "map2") << "left where it was";
  press(Key::enter);  // a key: the ring shows and Return clicks what it is on now
  EXPECT_TRUE(kb.ring);
  EXPECT_EQ(focus(), "Button27");
}
