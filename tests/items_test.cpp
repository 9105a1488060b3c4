/*
 * Plays through the use of items, from choosing a row in the list to clicking item_use, and
 * compares what the hero, the messages, the sounds and the list have become. Most tests are
 * tables: a row starts from a fresh game, prepares it, gives the hero one item, and copies the
 * hero as the expected result. The row's change is applied to that copy. The random draws and the
 * answers to questions are queued before the click, because the click uses them up in the order
 * they were queued. The later tests cover refusals, fees and the closing message.
 */
#include "town/items.h"

#include <gtest/gtest.h>

#include "support/town_fixture.h"
#include "ui/status.h"

namespace {

using Strings = std::vector<std::string>;
using Draws = std::vector<std::pair<int, int>>;
using Change = std::function<void(game::tmy&)>;
using Prepare = std::function<void(ui::Game&)>;

// Stands for "the hero stays as he was". Rows need it in place of nullptr because the loops call
// change without a test, and calling an empty std::function throws; setup is tested first and may
// be null.
const Change none = [](game::tmy&) {};

struct Items : TownFixture {
  // The draws of one use: the r of 1..3 first, whatever the item, then the effect's own.
  void expect(int r, const Draws& more) {
    // The generator counts from 0 while r counts from 1, so r = 3 is queued as the result 2 of a
    // draw from 3.
    rng.expect(3, r - 1);
    for (auto [n, result] : more) rng.expect(n, result);
  }
};

}  // namespace

// Outside the shops an item is used at once, with no fee and no question. In the first rows the
// gain is the item's value times a factor of its kind: value 3 gives 30 Hp for kind 0, 60 for kind
// 1 and 15 Mp for kind 2. Kinds 18, 20 and 21 scale with r instead, so kind 18 adds 20 × 3 = 60 to
// life when r is 3.
TEST_F(Items, EveryOrdinaryKind) {
  constexpr int n = 50;  // the item used; it lists before the pet's bond
  struct Case {
    int kind, value, r;
    // Only kind 24 draws again after r: one number out of 12 picks the dream, and with it the
    // attribute that rises. The result 0 brings a star and has no separate dream line.
    Draws draws;
    Prepare setup;
    Change change;
    Strings said;  // every message, the closing line last ("" when it is empty)
    // Says whether the count of the item drops to 0. An item that stays can still cause a refill:
    // kinds 8 and 25 are kept, yet their row_after is -1.
    bool used_up;
    Strings sounds;
    // Row 0 is where item 50 was chosen, so a 0 here means that the selection survived. Kind 23 is
    // the one row that expects it.
    int row_after;  // -1: the list was refilled
  };
  // A count of 0 for item 300 is how the hero comes to have no pet. Kinds 26 to 29 then change
  // nothing and the item is kept.
  const Prepare pet_gone = [](ui::Game& g) { g.my.item_count[300] = 0; };
  const Strings item_wav{"item.wav"};
  // The pet is looked for after the use has begun, so the sound of a use comes first and the sound
  // of a refusal follows it.
  const Strings no_pet_sounds{"item.wav", "off1.wav"};
  // The \r breaks the line inside a single message, so this is one entry of said and not two. The
  // 品50 in it is the name that own gives item 50 when the call passes none.
  const char* lullaby = "ﾋﾟｱﾆｽﾄ･ﾅｲﾄ･ﾌｸﾗの演奏がどこからともなく聞こえる････\r品50の曲だ････";
  const char* asleep = "眠ってしまった・・・・";
  // clang-format off
  const Case cases[] = {
      {0,  3, 1, {}, nullptr, [](game::tmy& m) { m.hp += 30; },      {"ライズのＨｐが30回復した。"}, true, item_wav, -1},
      {1,  3, 1, {}, nullptr, [](game::tmy& m) { m.hp += 60; },      {"ライズＨｐが60回復した。"}, true, item_wav, -1},
      {2,  3, 1, {}, nullptr, [](game::tmy& m) { m.mp += 15; },      {"ライズのＭｐが15回復した。"}, true, item_wav, -1},
      {3,  2, 1, {}, nullptr, [](game::tmy& m) { m.mp += 20; },      {"ライズのＭｐが20回復した。"}, true, item_wav, -1},
      {4,  2, 1, {}, nullptr, [](game::tmy& m) { m.spirits += 10; }, {"ライズの精霊を10引き出した。"}, true, item_wav, -1},
      {5,  2, 1, {}, nullptr, [](game::tmy& m) { m.spirits += 20; }, {"ライズの精霊を20引き出した。"}, true, item_wav, -1},
      {6,  3, 1, {}, nullptr, [](game::tmy& m) { m.money += 300; },  {"お金を300円手に入れた。"}, true, item_wav, -1},
      {7,  2, 1, {}, nullptr, [](game::tmy& m) { m.stars += 2; },    {"星を2個に入れた。"}, true, item_wav, -1},
      {8,  0, 1, {}, nullptr, none, {"品50のフィギュアだ････いざと言うときにこの人形が助けに来てくれればいいね"}, false, item_wav, -1},
      {9,  0, 1, {}, nullptr, [](game::tmy& m) { m.luck += 1; },       {"【運が1上がった。"}, true, item_wav, -1},
      {10, 0, 1, {}, nullptr, [](game::tmy& m) { m.atk += 1; },        {"【攻撃力】が1上がった。"}, true, item_wav, -1},
      {11, 0, 1, {}, nullptr, [](game::tmy& m) { m.mag += 1; },        {"【魔力】が1上がった。"}, true, item_wav, -1},
      {12, 0, 1, {}, nullptr, [](game::tmy& m) { m.def += 1; },        {"【防御力】が1上がった。"}, true, item_wav, -1},
      {13, 0, 1, {}, nullptr, [](game::tmy& m) { m.attr_sun += 1; },   {"<太陽>の属性が1上がった。"}, true, item_wav, -1},
      {14, 0, 1, {}, nullptr, [](game::tmy& m) { m.attr_water += 1; }, {"<水>の属性が1上がった。"}, true, item_wav, -1},
      {15, 0, 1, {}, nullptr, [](game::tmy& m) { m.attr_magic += 1; }, {"<魔>の属性が1上がった。"}, true, item_wav, -1},
      {16, 0, 1, {}, nullptr, [](game::tmy& m) { m.attr_angel += 1; }, {"<天使>の属性が1上がった。"}, true, item_wav, -1},
      {17, 0, 1, {}, nullptr, none, {"何も起こらなかった"}, true, item_wav, -1},
      {18, 0, 1, {}, nullptr, [](game::tmy& m) { m.life += 20; }, {"ライズの【寿命】が20増えた!!"}, true, item_wav, -1},
      {18, 0, 3, {}, nullptr, [](game::tmy& m) { m.life += 60; }, {"ライズの【寿命】が60増えた!!"}, true, item_wav, -1},
      {19, 0, 1, {}, [](ui::Game& g) { g.my.hero_state = 2; g.my.max_mp = 80; },
          [](game::tmy& m) { m.hp = 60; m.mp = 80; m.hero_state = 0; }, {"ライズは完全回復した"}, true, item_wav, -1},
      {20, 0, 2, {}, nullptr, [](game::tmy& m) { m.max_hp += 2; }, {"ライズの【最大Ｈｐ】が2上がった!!"}, true, item_wav, -1},
      {21, 0, 3, {}, nullptr, [](game::tmy& m) { m.max_mp += 3; }, {"ライズの【最大Ｍｐ】が3上がった!!"}, true, item_wav, -1},
      {22, 0, 1, {}, nullptr, [](game::tmy& m) { m.max_hp += 5; m.max_mp += 5; },
          {"【最大Hp】が5上がった", "【最大Mp】も5上がった", "ライズは【スペシャリスト】の能力を引き継いだ！"}, true, item_wav, -1},
      {23, 0, 1, {}, nullptr, none, {"何も起きなかった････"}, false, item_wav, 0},
      {24, 0, 1, {{12, 6}}, nullptr, [](game::tmy& m) { m.attr_sun += 1; },
          {lullaby, asleep, "夏の夢をみた････", "属性<太陽>が1上がった", ""}, true, item_wav, -1},
      {24, 0, 1, {{12, 7}}, nullptr, [](game::tmy& m) { m.attr_angel += 1; },
          {lullaby, asleep, "あの子の夢をみた････", "属性<天使>が1上がった", ""}, true, item_wav, -1},
      {24, 0, 1, {{12, 8}}, nullptr, [](game::tmy& m) { m.atk += 1; },
          {lullaby, asleep, "強い風の吹くの夢をみた････", "【攻撃力】が1上がった", ""}, true, item_wav, -1},
      {24, 0, 1, {{12, 9}}, nullptr, [](game::tmy& m) { m.luck += 1; },
          {lullaby, asleep, "おいしいご飯の夢をみた････", "【運】が1上がった", ""}, true, item_wav, -1},
      {24, 0, 1, {{12, 10}}, nullptr, [](game::tmy& m) { m.mag += 1; },
          {lullaby, asleep, "血の夢をみた････", "【魔力】が1上がった", ""}, true, item_wav, -1},
      {24, 0, 1, {{12, 11}}, nullptr, none,
          {lullaby, asleep, "人を殺す夢を見た・・・・", "【裏切り】が1上がった", ""}, true, item_wav, -1},
      {24, 0, 1, {{12, 0}}, nullptr, [](game::tmy& m) { m.stars += 1; },
          {lullaby, asleep, "星が1つ降ってきた。\r星を1個手にいれた", ""}, true, item_wav, -1},
      {25, 0, 1, {}, nullptr, none, {"これはアナタのペットとの絆です"}, false, item_wav, -1},
      {26, 0, 1, {}, nullptr, [](game::tmy& m) { m.pet_str += 1; },        {"ヂャウの【強さ】が1上がった"}, true, item_wav, -1},
      {27, 0, 1, {}, nullptr, [](game::tmy& m) { m.pet_wis += 1; },        {"ヂャウの【賢さ】が1上がった"}, true, item_wav, -1},
      {28, 0, 1, {}, nullptr, [](game::tmy& m) { m.pet_life += 2; },       {"ヂャウの【生命】が2上がった"}, true, item_wav, -1},
      {29, 0, 1, {}, nullptr, [](game::tmy& m) { m.pet_friendship += 1; }, {"ヂャウの【友情】が1上がった"}, true, item_wav, -1},
      {26, 0, 1, {}, pet_gone, none, {"ペットがいないので使えません"}, false, no_pet_sounds, -1},
      {27, 0, 1, {}, pet_gone, none, {"ペットがいないので使えません"}, false, no_pet_sounds, -1},
      {28, 0, 1, {}, pet_gone, none, {"ペットがいないので使えません"}, false, no_pet_sounds, -1},
      {29, 0, 1, {}, pet_gone, none, {"ペットがいないので使えません"}, false, no_pet_sounds, -1},
      {30, 0, 1, {}, nullptr, [](game::tmy& m) { m.atk += 1; m.mag += 1; m.def += 1; },
          {"以前のペットの力の一部を継承した", "【攻撃】が1上がった\r【魔力】が1上がった\r【防御】が1上がった"}, true, item_wav, -1},
      {31, 0, 1, {}, nullptr, [](game::tmy& m) { m.play_ticks += 1; }, {"おうちの【植物】が喜んだ"}, true, item_wav, -1},
      // Kinds without an effect: below the swords they are used up, above the cards they stay.
      {50,  0, 1, {}, nullptr, none, {""}, true, item_wav, -1},
      {-1,  0, 1, {}, nullptr, none, {""}, true, item_wav, -1},
      {112, 0, 1, {}, nullptr, none, {""}, false, item_wav, -1},
  };
  // clang-format on
  for (const Case& c : cases) {
    // The seven rows of kind 24 all have r 1 and share this trace; a failure among them is told
    // apart by the dream in the messages.
    SCOPED_TRACE("kind " + std::to_string(c.kind) + " r " + std::to_string(c.r));
    // Messages and sounds are compared as whole lists below, so nothing from the row before may be
    // left in them.
    fresh();
    // Runs before the hero is copied, so that what it prepares counts as the starting state and
    // not as an effect of the item.
    if (c.setup) c.setup(g());
    own(n, c.kind, c.value);
    choose(n);
    // Copied after own and choose and before the click: the item is already in the copy, and a
    // field that the row's change doesn't name is expected to stay the same.
    game::tmy want = g().my;
    c.change(want);
    if (c.used_up) want.item_count[n] = 0;
    expect(c.r, c.draws);
    click("item_use");
    EXPECT_SAME_HERO(g().my, want);
    EXPECT_EQ(host.messages, c.said);
    EXPECT_EQ(host.sounds, c.sounds);
    EXPECT_EQ(f().town.item_list.item_index(), c.row_after);
    // A refusal by the shops turns this line white, so yellow also shows that the use went
    // through.
    EXPECT_EQ(f().moji_l.color(), platform::colors::yellow);
    EXPECT_TRUE(host.questions.empty());
  }
}

// Swords are used up only with the sword shop open and after a yes to its question. The fee is 100
// times the sword's value, so value 5 costs 500. The value has no part in the effects listed: the
// pipe leaves 105 spirits at value 9 here and at value 1 in the next test.
TEST_F(Items, EverySwordInTheSwordShop) {
  constexpr int n = 71;
  struct Case {
    int kind, value;
    // Kind 100 makes both draws even when attack is the outcome. The first picks the skill: 3
    // gives skill 2 + 3 = 5. The second must be 0 for the skill to rise. A skill at level 10 still
    // goes to 11, but one already at 11 is passed over and attack rises instead.
    Draws draws;  // after r
    Prepare setup;
    // For kind 105 the drawn number is itself the price paid: 4321 comes in and 2 × 100 goes out.
    // In its second row the fee is 10 × 100 = 1000 against a price of 50, and the hero ends with
    // 50.
    Change change;  // the fee included
    Strings said;
  };
  // clang-format off
  const Case cases[] = {
      // 100: a skill's spirit (s = 2 + roll) with one chance in two, else attack.
      {100, 5, {{15, 3}, {2, 0}}, nullptr, [](game::tmy& m) { m.skill_lv[5] = 1; m.money -= 500; },
          {"【技】の１つが解放された！", "【暗黒剣】を修得した！"}},
      {100, 5, {{15, 7}, {2, 0}}, [](ui::Game& g) { g.my.skill_lv[9] = 3; }, [](game::tmy& m) { m.skill_lv[9] = 4; m.money -= 500; },
          {"【魔術】のLvが1あがった！", ""}},
      {100, 5, {{15, 14}, {2, 0}}, [](ui::Game& g) { g.my.skill_lv[16] = 10; }, [](game::tmy& m) { m.skill_lv[16] = 11; m.money -= 500; },
          {"【ダンス】のLvが1あがった！", ""}},
      {100, 5, {{15, 0}, {2, 0}}, [](ui::Game& g) { g.my.skill_lv[2] = 11; }, [](game::tmy& m) { m.atk += 1; m.money -= 500; },
          {"攻撃力が1上がった････", ""}},
      {100, 5, {{15, 0}, {2, 1}}, nullptr, [](game::tmy& m) { m.atk += 1; m.money -= 500; },
          {"攻撃力が1上がった････", ""}},
      {101, 1, {}, nullptr, [](game::tmy& m) { m.money -= 100; },
          {"品71は音も無く崩れ去った････\rｿｰﾄﾞﾏｽﾀｰ｢ご、ごめん、壊れちゃったみたい････｣"}},
      {102, 9, {}, nullptr, [](game::tmy& m) { m.spirit_name = "パイプ"; m.spirits = 3 * 2 + 99; m.money -= 900; },
          {"精霊【パイプ】が出現した。"}},
      {103, 3, {}, nullptr, [](game::tmy& m) { m.atk += 1; m.money -= 300; }, {"攻撃力が1上がった････"}},
      {104, 2, {}, nullptr, [](game::tmy& m) { m.spirits = 22; m.money -= 200; }, {"ライズの精霊が１．５倍になった!"}},
      // 105 pays first and takes the fee after, so the money may go down.
      {105, 2, {{5000, 4321}}, nullptr, [](game::tmy& m) { m.money += 4321 - 200; },
          {"ｿｰﾄﾞﾏｽﾀｰ｢この剣は貴重品だよ。4321円で買い取らせもらうね。"}},
      {105, 10, {{5000, 50}}, nullptr, [](game::tmy& m) { m.money = 50; },
          {"ｿｰﾄﾞﾏｽﾀｰ｢この剣は貴重品だよ。50円で買い取らせもらうね。"}},
      {106, 1, {}, nullptr, [](game::tmy& m) { m.money -= 100; }, {""}},
      {107, 1, {}, nullptr, [](game::tmy& m) { m.money -= 100; }, {""}},
      {108, 1, {}, nullptr, [](game::tmy& m) { m.money -= 100; }, {""}},
      {109, 1, {}, nullptr, [](game::tmy& m) { m.money -= 100; }, {""}},
      {110, 1, {}, nullptr, [](game::tmy& m) { m.money -= 100; }, {""}},
  };
  // clang-format on
  for (const Case& c : cases) {
    SCOPED_TRACE("kind " + std::to_string(c.kind));
    fresh();
    if (c.setup) c.setup(g());
    // The shop must be open before the sword is chosen, because choosing it is what fills the
    // shop's caption checked below.
    f().ken_box.set_visible(true);
    own(n, c.kind, c.value);
    choose(n);
    EXPECT_NE(f().town.ken_l.caption(), "");
    game::tmy want = g().my;
    c.change(want);
    want.item_count[n] = 0;
    // r is drawn for swords too, though no row here varies it.
    expect(1, c.draws);
    // The yes has to be waiting before the click, since the question is asked and answered within
    // it.
    host.answers.push_back(true);
    click("item_use");
    EXPECT_SAME_HERO(g().my, want);
    EXPECT_EQ(host.questions, Strings{"この剣を解放してもらいますか？"});
    // The first sound goes with the question and the second with the use. After a no, only the
    // first is heard.
    EXPECT_EQ(host.sounds, (Strings{"off1.wav", "item.wav"}));
    EXPECT_EQ(host.messages, c.said);
    // Once the sword is gone the shop must forget it: the caption empties and the fee shown
    // returns to 0, so neither speaks of an item the hero no longer has.
    EXPECT_EQ(f().town.ken_l.caption(), "");
    EXPECT_TEXT(f().town.ken_l2.caption(), "解放料金 0円");
    EXPECT_EQ(f().town.item_list.item_index(), -1);
  }
}

// The table checks the hero's fields; this checks that the state line on the window already shows
// the new name and the 105 right after the click, with nothing else done to redraw it.
TEST_F(Items, TheSpiritPipeIsShownAtOnce) {
  f().ken_box.set_visible(true);
  own(73, 102, 1);
  choose(73);
  expect(1, {});
  host.answers.push_back(true);
  click("item_use");
  EXPECT_NE(f().state_l.caption().find("精霊【パイプ】△105"), std::string::npos);
}

// A card's value picks its effect, and the fee is 10 whatever the value. Cards 28 to 31 raise the
// pet, or one of the hero's attributes when there is no pet.
TEST_F(Items, EveryCardInTheCardShop) {
  constexpr int n = 260;
  struct Case {
    // g is a draw of 1 or 2 made for every card exchanged. It scales cards 18 and 19: card 18 adds
    // 2 × g to the highest Hp, so 2 or 4.
    int value, g;
    // Cards 20, 21 and 25 draw the item they offer, counted from 51, 0 and 512: a 5 for card 20
    // means item 56, a 10 for card 25 means item 522. An item already owned is replaced by money
    // or stars. A nameless item is still given by card 20, while card 25 gives 5 stars in its
    // place.
    Draws draws;  // after r and g
    Prepare setup;
    Change change;  // without the fee
    std::string said;
  };
  const Prepare pet_gone = [](ui::Game& g) { g.my.item_count[300] = 0; };
  // Names item i in the tables and sets whether the hero has it. The inner lambda captures by
  // value because it is called long after named has returned.
  auto named = [](int i, const char* name, bool owned) {
    return [=](ui::Game& g) {
      g.tables.item_table[i].name = name;
      g.my.item_count[i] = owned;
    };
  };
  // clang-format off
  const Case cases[] = {
      {0,  1, {}, nullptr, [](game::tmy& m) { m.life += 10; },      "まあまあのカードかな。寿命を10増やしてあげるよ"},
      {1,  1, {}, nullptr, [](game::tmy& m) { m.life += 20; },      "結構いいカードかな。寿命を20増やしてあげるよ"},
      {2,  1, {}, nullptr, [](game::tmy& m) { m.money += 300; },    "結構マニア受けするカードだね。お金300円上げるよ"},
      {3,  1, {}, nullptr, [](game::tmy& m) { m.stars += 1; },      "うーん。マニア受けするけど、大したことはないカードかな。星を1個あげるよ。"},
      {4,  1, {}, nullptr, [](game::tmy& m) { m.money += 1; },      "ははは。ヘボカードだよ、これ。お金1円だけあげる。くすくす。"},
      {5,  1, {}, nullptr, [](game::tmy& m) { m.max_hp += 10; m.life = 1; },
          "なんて恐ろしい！こ､これは呪いのカードだ････､ライズ君の寿命が1になり【最大Hp】が10上がった!"},
      {6,  1, {}, nullptr, [](game::tmy& m) { m.attr_sun += 1; },   "特殊なカードだね、<太陽>の属性を1上げよう。"},
      {7,  1, {}, nullptr, [](game::tmy& m) { m.attr_water += 1; }, "特殊なカードだね、<水>の属性を1上げよう。"},
      {8,  1, {}, nullptr, [](game::tmy& m) { m.attr_magic += 1; }, "特殊なカードだね、<魔>の属性を1上げよう。"},
      {9,  1, {}, nullptr, [](game::tmy& m) { m.attr_angel += 1; }, "特殊なカードだね、<天使>の属性を1上げよう。"},
      {10, 1, {}, nullptr, [](game::tmy& m) { m.def += 1; },        "雰囲気のいいカードだ。【防御力】を1上げよう。"},
      {11, 1, {}, nullptr, [](game::tmy& m) { m.mag += 1; },        "雰囲気のいいカードだ。【魔力】を1上げよう。"},
      {12, 1, {}, nullptr, [](game::tmy& m) { m.atk += 1; },        "雰囲気のいいカードだ。【攻撃力】を1上げよう。"},
      {13, 1, {}, nullptr, [](game::tmy& m) { m.luck += 1; },       "雰囲気のいいカードだ。【運】を1上げよう。"},
      {14, 1, {}, nullptr, [](game::tmy& m) { m.attr_water += 2; }, "特殊なカードだね、<水>の属性を2上げよう。"},
      {15, 1, {}, nullptr, [](game::tmy& m) { m.attr_magic += 2; }, "特殊なカードだね、<魔>の属性を2上げよう。"},
      {16, 1, {}, nullptr, [](game::tmy& m) { m.lv += 1; },         "なかなかいいカードだね。ライズ君の【レベル】を1上げてあげよう"},
      {17, 1, {}, nullptr, [](game::tmy& m) { m.lv -= 1; },         "なんて汚いカードだっ。ライズ君の【レベル】を1下げさせてもらうよ"},
      {18, 1, {}, nullptr, [](game::tmy& m) { m.max_hp += 2; },     "こういうカード好きだな。ライズ君の【最大ＨＰ】を2上げてあげよう"},
      {18, 2, {}, nullptr, [](game::tmy& m) { m.max_hp += 4; },     "こういうカード好きだな。ライズ君の【最大ＨＰ】を4上げてあげよう"},
      {19, 1, {}, nullptr, [](game::tmy& m) { m.max_mp += 1; },     "うん、このカード好きだな。ライズ君の【最大ＭＰ】を1上げてあげよう"},
      {19, 2, {}, nullptr, [](game::tmy& m) { m.max_mp += 2; },     "うん、このカード好きだな。ライズ君の【最大ＭＰ】を2上げてあげよう"},
      {20, 1, {{18, 5}}, named(56, "珍品", false), [](game::tmy& m) { m.item_count[56] = m.item_flags[56] = 1; }, "珍しいカードだ！「珍品」と交換してあげるよ。"},
      {20, 1, {{18, 17}}, named(68, "珍品", true), [](game::tmy& m) { m.money += 700; }, "珍しいカードだ。700円あげよう"},
      {20, 1, {{18, 0}}, named(51, "", false), [](game::tmy& m) { m.item_count[51] = m.item_flags[51] = 1; }, "珍しいカードだ！「」と交換してあげるよ。"},
      {21, 1, {{51, 7}}, named(7, "竜のしっぽ焼き", false), [](game::tmy& m) { m.item_count[7] = m.item_flags[7] = 1; }, "希なカードだね。「竜のしっぽ焼き」と交換しよう。"},
      {21, 1, {{51, 50}}, named(50, "品", true), [](game::tmy& m) { m.stars += 5; }, "希なカードだね。星を5個あげよう"},
      {22, 1, {}, nullptr, [](game::tmy& m) { m.spirits += 3; },    "・・・・よくあるカードだな。精霊を3引き出して上げよう。"},
      {23, 1, {}, nullptr, [](game::tmy& m) { m.life += 50; },      "これこそ幸運のカードだ！ライズ君の【寿命】を50上げよう！"},
      {24, 1, {}, nullptr, [](game::tmy& m) { m.money += 70; },     "・・・・普通のカードだね。お金70円で交換だな。"},
      {25, 1, {{256, 10}}, named(522, "宝物", false), [](game::tmy& m) { m.item_count[522] = m.item_flags[522] = 1; }, "美しいカードだ。「宝物」と交換しよう。"},
      {25, 1, {{256, 255}}, named(767, "宝物", true), [](game::tmy& m) { m.stars += 5; }, "美しいカードだ。星を5個あげよう"},
      {25, 1, {{256, 0}}, named(512, "", false), [](game::tmy& m) { m.stars += 5; }, "美しいカードだ。星を5個あげよう"},
      {26, 1, {}, nullptr, [](game::tmy& m) { m.stars += 10; },     "まさしく幻のレアカード！星を10個あげるよ"},
      {28, 1, {}, nullptr, [](game::tmy& m) { m.pet_str += 1; },        "変ったカードだ。君のペットの【強さ】を1上げてあげよう"},
      {29, 1, {}, nullptr, [](game::tmy& m) { m.pet_wis += 1; },        "変ったカードだ。君のペットの【賢さ】を1上げてあげよう"},
      {30, 1, {}, nullptr, [](game::tmy& m) { m.pet_life += 3; },       "変ったカードだ。君のペットの【生命】を3増やしてあげよう"},
      {31, 1, {}, nullptr, [](game::tmy& m) { m.pet_friendship += 1; }, "変ったカードだ。君のペットとの【友情】を1増やしてあげよう"},
      {28, 1, {}, pet_gone, [](game::tmy& m) { m.attr_sun += 2; },   "変ったカードだ。<太陽>の属性を2上げよう。"},
      {29, 1, {}, pet_gone, [](game::tmy& m) { m.attr_angel += 2; }, "変ったカードだ。<天使>の属性を2上げよう。"},
      {30, 1, {}, pet_gone, [](game::tmy& m) { m.attr_sun += 3; },   "変ったカードだ。<太陽>の属性を3上げよう。"},
      {31, 1, {}, pet_gone, [](game::tmy& m) { m.attr_water += 3; }, "変ったカードだ。<水>の属性を3上げよう。"},
      // A card nobody knows is still taken.
      {32, 1, {}, nullptr, none, ""},
      {-1, 2, {}, nullptr, none, ""},
  };
  // clang-format on
  for (const Case& c : cases) {
    SCOPED_TRACE("card " + std::to_string(c.value) + " g " + std::to_string(c.g));
    fresh();
    if (c.setup) c.setup(g());
    f().card_box.set_visible(true);
    own(n, town::card_kind, c.value);
    choose(n);
    EXPECT_NE(f().town.card_l.caption(), "");
    game::tmy want = g().my;
    c.change(want);
    // Taken here once for all rows, so a row's change lists only what the card itself brings. Card
    // 4 adds 1 and the hero ends 9 poorer.
    want.money -= 10;
    want.item_count[n] = 0;
    // The order matters: r, then g, then the card's own draw. For card 20 with g 1 and a 5, the
    // queue is 1 of 3, 0 of 2, 5 of 18.
    Draws draws{{2, c.g - 1}};
    draws.insert(draws.end(), c.draws.begin(), c.draws.end());
    // r stays 2 while the rows vary g, which shows that the amounts of cards 18 and 19 come from g
    // and not from r.
    expect(2, draws);
    host.answers.push_back(true);
    click("item_use");
    EXPECT_SAME_HERO(g().my, want);
    EXPECT_EQ(host.questions, Strings{"このカードを交換してもらいますか？"});
    EXPECT_EQ(host.sounds, (Strings{"off1.wav", "item.wav"}));
    EXPECT_EQ(host.messages, Strings{c.said});
    EXPECT_EQ(f().town.card_l.caption(), "");
    EXPECT_TEXT(f().town.card_l2.caption(), "交換料金 0円");
    EXPECT_EQ(f().town.item_list.item_index(), -1);
  }
}

// Card 27 goes through the question and both draws like the others, but the hero keeps the card
// and his money. The list and the shop's captions are reset all the same.
TEST_F(Items, TheUnknownCardIsGivenBackFreeOfCharge) {
  f().card_box.set_visible(true);
  own(282, town::card_kind, 27, "キャットのカード");
  choose(282);
  // Left unchanged on purpose: neither the fee of 10 nor the card may be gone afterwards.
  game::tmy want = g().my;
  expect(1, {{2, 0}});
  host.answers.push_back(true);
  click("item_use");
  EXPECT_SAME_HERO(g().my, want);
  EXPECT_EQ(
      host.messages,
      Strings{"うーん？？････どうしてだろう、僕も知らないカードだ････。これは君がもっていた方がいい。"});
  EXPECT_EQ(f().town.item_list.item_index(), -1);
  EXPECT_EQ(f().town.card_l.caption(), "");
  EXPECT_TEXT(f().town.card_l2.caption(), "交換料金 0円");
}

// The kinds tried lie at the borders: 110 still counts as a sword, 111 is the card, and 112 is an
// ordinary item again. The card rule is looked at first, so a card in the sword shop is told to go
// to the card shop. With both shops open a card passes that rule and is then refused for not being
// a sword.
TEST_F(Items, TheChoiceMustSuitTheOpenShop) {
  struct Case {
    int kind;
    bool card_shop, sword_shop;
    const char* refusal;  // nullptr: the item is used
  };
  const char* take_the_card = "【カード】は【カードショップ】へ持っていこう。";
  const char* not_a_card = "それは【カード】じゃないよ。";
  const char* take_the_sword = "【剣タイプ】のアイテムは【ソードショップ】に持っていかないと使えません。";
  const char* not_a_sword = "それは【剣タイプ】のアイテムじゃないよ。";
  // clang-format off
  const Case cases[] = {
      {111, false, false, take_the_card},
      {111, false, true,  take_the_card},
      {0,   true,  false, not_a_card},
      {103, true,  false, not_a_card},
      {112, true,  false, not_a_card},
      {103, false, false, take_the_sword},
      {110, false, false, take_the_sword},
      {0,   false, true,  not_a_sword},
      {111, true,  true,  not_a_sword},
      {112, false, false, nullptr},
      {17,  false, false, nullptr},
  };
  // clang-format on
  for (const Case& c : cases) {
    SCOPED_TRACE("kind " + std::to_string(c.kind) + (c.card_shop ? " card shop" : "") +
                 (c.sword_shop ? " sword shop" : ""));
    fresh();
    f().card_box.set_visible(c.card_shop);
    f().ken_box.set_visible(c.sword_shop);
    // Set to yellow beforehand so that the white expected after a refusal must come from the
    // refusal itself.
    f().moji_l.set_color(platform::colors::yellow);
    own(50, c.kind, 1);
    choose(50);
    game::tmy want = g().my;
    // Only an accepted item has its r queued; a refusal comes before any draw. The sound is enough
    // to show acceptance here, as the effects have their own test.
    if (!c.refusal) {
      expect(1, {});
      click("item_use");
      EXPECT_EQ(host.sounds, Strings{"item.wav"});
      continue;
    }
    click("item_use");
    EXPECT_SAME_HERO(g().my, want);
    EXPECT_EQ(host.sounds, Strings{"off1.wav"});
    EXPECT_EQ(host.messages, Strings{c.refusal});
    EXPECT_EQ(f().moji_l.color(), platform::colors::white);
    EXPECT_TRUE(host.questions.empty());
  }
}

// Follows the order of a use in a shop: r, the fee, the question, and only after a yes the effect.
// A fee of 500 passes with exactly 500 and fails with 499; for a card the border lies between 10
// and 9.
TEST_F(Items, TheFeeIsLookedAtBeforeTheQuestionAndNoChangesNothing) {
  struct Case {
    bool sword;
    int money;
    int answers;  // -1: no question is asked
    bool used;
  };
  // clang-format off
  const Case cases[] = {
      {true,  500, 1,  true},   // exactly the fee of a sword of value 5
      {true,  499, -1, false},
      {true,  500, 0,  false},
      {false, 10,  1,  true},
      {false, 9,   -1, false},
      {false, 10,  0,  false},
  };
  // clang-format on
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.sword ? "sword " : "card ") + std::to_string(c.money) + " " +
                 std::to_string(c.answers));
    fresh();
    const int n = c.sword ? 72 : 256;
    (c.sword ? f().ken_box : f().card_box).set_visible(true);
    // Sword 103 raises attack and card 0 adds life. Neither pays money, so a hero with exactly the
    // fee must end with 0.
    own(n, c.sword ? 103 : town::card_kind, c.sword ? 5 : 0);
    choose(n);
    // Changed after the choice, so the fee has to be compared with the money held at the click.
    g().my.money = c.money;
    game::tmy want = g().my;
    rng.expect(3, 0);  // r comes first, even when the fee is short
    // An answer is queued only where a question is due. With too little money the use ends before
    // one is asked.
    if (c.answers >= 0) host.answers.push_back(c.answers == 1);
    // g belongs to the exchange itself, so a no leaves it undrawn.
    if (c.used && !c.sword) rng.expect(2, 0);  // the card's g
    click("item_use");
    if (c.used) {
      EXPECT_EQ(g().my.money, 0);
      EXPECT_EQ(g().my.item_count[n], 0);
      EXPECT_EQ(host.sounds, (Strings{"off1.wav", "item.wav"}));
    } else {
      EXPECT_SAME_HERO(g().my, want);
      EXPECT_EQ(host.sounds, Strings{"off1.wav"});
    }
    EXPECT_EQ(host.questions.size(), c.answers >= 0 ? 1u : 0u);
    if (c.answers < 0) {
      EXPECT_EQ(host.messages,
                Strings{c.sword ? "ｿｰﾄﾞﾏｽﾀｰ｢お金が足りないよ？」" : "ｶｰﾄﾞﾏｽﾀｰ｢お金が足りないよ？」"});
    }
    // Saying no is silent: no message follows the question, unlike a fee that is short.
    if (c.answers == 0) {
      EXPECT_TRUE(host.messages.empty());
    }
  }
}

// Three ways to have no choice: an empty list, a list refilled after a use, and a row whose item
// is gone. None of them may draw r, so the single draw queued below belongs to the one real use.
TEST_F(Items, NothingChosenIsRefusedWithoutADraw) {
  const Strings nothing{"アイテムが選択されていません"};
  const Strings off{"off1.wav"};
  // The pet's bond is what a new hero has in the list, so without it the list comes up empty.
  g().my.item_count[300] = 0;
  click("BitBtn1");  // an empty list
  // Opening the list may have played something; only the sounds of item_use are to be compared.
  host.sounds.clear();
  click("item_use");
  EXPECT_EQ(host.messages, nothing);
  EXPECT_EQ(host.sounds, off);

  // Used up, the list is refilled with no row selected.
  own(5, 0, 5, "やくそう");
  choose(5);
  rng.expect(3, 0);
  click("item_use");
  // Drops what the successful use said and played, so that the second click is judged alone.
  host.messages.clear();
  host.sounds.clear();
  click("item_use");
  EXPECT_EQ(host.messages, nothing);
  EXPECT_EQ(host.sounds, off);

  // An item that went while the list still showed it is no choice either.
  own(9, 2, 3, "星形キャンディ");
  choose(9);
  // The list isn't told, so its row is still selected; the use has to look at the hero's count and
  // not trust the row.
  g().my.item_count[9] = 0;
  click("item_use");
  EXPECT_EQ(host.messages, nothing);
  // Had the candy worked, its value of 3 would have added 3 × 5 = 15 and made this 19.
  EXPECT_EQ(g().my.mp, 4);
}

// Kind 17 has no effect and says one line, so the time that passes is that of the closing line
// alone.
TEST_F(Items, TheClosingLineComesWithoutAPauseAndTheLineStaysYellow) {
  own(5, 17, 0, "空き箱");
  choose(5);
  const auto t0 = host.clock;
  rng.expect(3, 0);
  click("item_use");
  EXPECT_EQ(host.messages, Strings{"何も起こらなかった"});
  // A pause after the line would move the clock by at least one msg_wait, 700 here; typing the
  // text takes less.
  EXPECT_LT(host.clock - t0, g().my.msg_wait);  // typed only
  // The wait between messages must be the same after the use as before, or later messages would
  // run at another pace.
  EXPECT_EQ(g().my.msg_wait, 700);
  EXPECT_EQ(f().moji_l.color(), platform::colors::yellow);
  EXPECT_TEXT(f().moji_l.caption(), "何も起こらなかった");
  // The yellow lasts past the end of the use and gives way to white at this next click.
  click("Button17");
  EXPECT_EQ(f().moji_l.color(), platform::colors::white);
}
