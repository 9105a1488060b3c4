#include <gtest/gtest.h>

#include <functional>

#include "battle/assists.h"
#include "battle/turn.h"
#include "support/battle_builders.h"
#include "town/pet.h"

namespace {

using Draws = std::vector<std::pair<int, int>>;

// A hero whose figures are items 35..44 named 像1..像10, and a pet ポチ with a picture of its
// own colour; two enemies standing and a fallen one.
struct Assists : BattleFixture {
  static constexpr platform::Color pet_colour = platform::rgb(200, 100, 50);

  Assists() {
    auto& my = g().my;
    my.hp = 30;
    my.mp = 5;
    my.hero_state = 2;
    my.pet_name = "ポチ";
    my.pet_str = 3;
    my.pet_wis = 10;
    my.pet_life = 5;
    my.pet_friendship = 30;
    g().sel_skill = 0;
    for (int i = 1; i <= 10; ++i) {
      game::titem& it = g().tables.item_table[34 + i];
      it.name = "像" + text::dec(i);
      it.kind = 8;
    }
    f().jau_cg.canvas().resize(140, 140);
    f().jau_cg.canvas().fill_rect(0, 0, 140, 140, pet_colour);
    foe(1, 100);
    foe(2, 51);
    foe(3, 0);
  }
  game::tenemy& foe(int slot, int hp) { return enemy(slot, "敵" + text::dec(slot), hp, 0, 26); }
  void own_figure(int i, int count = 1) { g().my.item_count[34 + i] = static_cast<game::byte>(count); }
  void own_pet() { g().my.item_count[town::pet_item] = 1; }
  void draws(const Draws& d) {
    for (auto [n, r] : d) rng.expect(n, r);
  }
  static std::vector<std::string> decoded(const std::vector<std::string>& l) {
    std::vector<std::string> out;
    for (const std::string& m : l) out.push_back(u8(m));
    return out;
  }
};

}  // namespace

// One draw of random(max(15, 50 - luck)); 0 is a figure attempt (and ends the step), else the
// pet, if there is one, comes one time in 50 - friendship.
TEST_F(Assists, WhichAssistByLuckAndFriendship) {
  struct Case {
    int luck;
    bool pet;
    int friendship;
    Draws draws;
    bool pet_came;
  };
  Draws no_figure = {{50, 0}};
  for (int i = 0; i < 11; ++i) no_figure.push_back({10, i % 10});  // none owned: 10 redraws
  const Case cases[] = {
      {0, false, 0, {{50, 1}}, false},
      {35, false, 0, {{15, 1}}, false},
      {200, false, 0, {{15, 1}}, false},
      {-10, false, 0, {{60, 1}}, false},
      {0, true, 30, {{50, 1}, {20, 1}}, false},
      {0, true, 0, {{50, 1}, {50, 7}}, false},
      {0, true, 30, no_figure, false},  // a failed figure attempt: the pet is not asked
      {0, true, 30, {{50, 1}, {20, 0}, {4, 0}, {10, 1}}, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << "luck " << c.luck << " pet " << c.pet << " friendship "
                                    << c.friendship);
    g().my.luck = c.luck;
    g().my.pet_friendship = c.friendship;
    g().my.pet_life = 5;
    g().my.item_count[town::pet_item] = c.pet ? 1 : 0;
    draws(c.draws);
    battle::roll_assists(g());
    EXPECT_TRUE(rng.done());
    const auto m = said();
    if (c.pet_came) {
      EXPECT_EQ(m, decoded({"ﾊﾟｰﾄﾅｰ【ポチ】ちゃんの攻撃", "【遊んでる】\r↓\r↓\r何も起きなかった"}));
      EXPECT_EQ(g().my.pet_life, 4) << "each assist costs a life point";
    } else {
      EXPECT_TRUE(m.empty());
      EXPECT_EQ(g().my.pet_life, 5);
    }
  }
}

// The figure is drawn again while the hero lacks it; it acts only when held once and of kind 8.
TEST_F(Assists, FigureAttemptDrawsAFigureTheHeroCarries) {
  struct Case {
    int count, kind;
    bool acts;
  };
  for (Case c : {Case{1, 8, true}, Case{1, 5, false}, Case{2, 8, false}}) {
    SCOPED_TRACE(testing::Message() << "count " << c.count << " kind " << c.kind);
    own_figure(3, c.count);
    g().tables.item_table[37].kind = c.kind;
    foe(1, 100).e_ailment = 0;
    draws({{10, 0}, {10, 9}, {10, 2}});  // 像1 and 像10 are not carried; 像3 is
    battle::figure_attempt(g());
    if (c.acts) {
      EXPECT_EQ(said(), decoded({"ﾌｨｷﾞｭｱ【像3】の攻撃", "【眠りのキッス】\r↓\r↓\r敵全員を眠らせた！"}));
      EXPECT_EQ(g().units[1].e_ailment, 1);
    } else {
      EXPECT_TRUE(said().empty());
      EXPECT_EQ(g().units[1].e_ailment, 0);
    }
  }
}

// Each figure's effect. Enemies: slot 1 at 100, slot 2 at 51, slot 3 fallen; the hero at 30 of
// 60 HP, 5 of 20 MP, poisoned; the pet's strength 3.
TEST_F(Assists, EachFiguresEffect) {
  struct Case {
    int figure;
    Draws draws;
    std::vector<std::string> messages;
    std::function<void(Assists&)> check;
  };
  const Case cases[] = {
      {1,
       {},
       {"【スターソード】\r↓\r↓", "30ダメージ与えた", "30ダメージ与えた"},
       [](Assists& t) {
         EXPECT_EQ(t.g().units[1].e_hp, 70);
         EXPECT_EQ(t.g().units[2].e_hp, 21);
         EXPECT_EQ(t.g().units[3].e_hp, 0);
       }},
      {2,
       {},
       {"【毒攻撃】\r↓\r↓\r敵全員を毒におかさせた！"},
       [](Assists& t) {
         EXPECT_EQ(t.g().units[1].e_ailment, 2);
         EXPECT_EQ(t.g().units[2].e_ailment, 2);
         EXPECT_EQ(t.g().units[3].e_ailment, 0);
       }},
      {3,
       {},
       {"【眠りのキッス】\r↓\r↓\r敵全員を眠らせた！"},
       [](Assists& t) { EXPECT_EQ(t.g().units[2].e_ailment, 1); }},
      {4,
       {},
       {"【悪魔のベーゼ】\r↓\r↓\r敵全員を石化させた！"},
       [](Assists& t) {
         EXPECT_EQ(t.g().units[1].e_ailment, 3);
         EXPECT_EQ(t.g().units[3].e_ailment, 0);
       }},
      {5,
       {},
       {"【優しさの傷跡】\r↓\r↓\rライズを癒し状態にした"},
       [](Assists& t) { EXPECT_EQ(t.g().my.hero_state, 4); }},
      {6,
       {},
       {"【神様の御水】\r↓\r↓\rライズのHpを完全回復させた"},
       [](Assists& t) {
         EXPECT_EQ(t.g().my.hp, 60);
         EXPECT_EQ(t.g().my.hero_state, 0);
       }},
      {7,
       {},
       {"【沸き上がる力】\r↓\r↓\rライズのMpを完全回復させた"},
       [](Assists& t) { EXPECT_EQ(t.g().my.mp, 20); }},
      {8,
       {},
       {"【精霊への呼びかけ】\r↓\r↓\rライズの精霊を33上昇させた"},
       [](Assists& t) { EXPECT_EQ(t.g().my.spirits, 48); }},
      {9,
       {},
       {"【ｍ刻印】\r↓\r↓\r敵全員のHpを1/2にした！"},
       [](Assists& t) {
         EXPECT_EQ(t.g().units[1].e_hp, 50);
         EXPECT_EQ(t.g().units[2].e_hp, 26) << "51 less 51 / 2";
       }},
      {10,
       {{4, 1}},
       {"【イタズラ】\r↓\r↓\r敵2とライズのHpを入れ替えてしまった！"},
       [](Assists& t) {
         EXPECT_EQ(t.g().units[2].e_hp, 30);
         EXPECT_EQ(t.g().my.hp, 51);
         EXPECT_EQ(t.g().sel_target, 2);
       }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.figure);
    auto& my = g().my;
    my.hp = 30;
    my.mp = 5;
    my.hero_state = 2;
    my.spirits = 15;
    foe(1, 100);
    foe(2, 51);
    foe(3, 0);
    own_figure(c.figure);
    draws(c.draws);
    battle::figure_acts(g(), c.figure);
    std::vector<std::string> want = {"ﾌｨｷﾞｭｱ【像" + text::dec(c.figure) + "】の攻撃"};
    want.insert(want.end(), c.messages.begin(), c.messages.end());
    EXPECT_EQ(said(), decoded(want));
    c.check(*this);
    own_figure(c.figure, 0);
  }
}

// The prank with nobody standing has nobody to trade with: the hero keeps his hit points.
TEST_F(Assists, PrankWithNobodyStandingLeavesTheHeroAlone) {
  foe(1, 0);
  foe(2, 0);
  own_figure(10);
  for (int i = 0; i < 150; ++i) rng.expect(4, i % 4);
  battle::figure_acts(g(), 10);
  EXPECT_EQ(said(), decoded({"ﾌｨｷﾞｭｱ【像10】の攻撃"}));
  EXPECT_EQ(g().my.hp, 30);
}

// The pet's moves by random(wisdom), on the enemy picked for it (slot 2), with strength 3.
TEST_F(Assists, PetMovesByWisdom) {
  struct Case {
    int roll;
    std::vector<std::string> messages;
    int hp, mp, hero_state, slot1_hp, slot2_hp, slot2_ailment;
  };
  const Case cases[] = {
      {0, {"【きっく】\r↓\r↓", "24ダメージ与えた"}, 30, 5, 2, 100, 27, 0},
      {2, {"【きっく】\r↓\r↓", "24ダメージ与えた"}, 30, 5, 2, 100, 27, 0},
      {1, {"【遊んでる】\r↓\r↓\r何も起きなかった"}, 30, 5, 2, 100, 51, 0},
      {3, {"【なでなで】\r↓\r↓\rライズのHpを30回復させた"}, 60, 5, 0, 100, 51, 0},
      {4, {"【なでなで】\r↓\r↓\rライズのHpを30回復させた"}, 60, 5, 0, 100, 51, 0},
      {5, {"【ちゅっ】\r↓\r↓\r敵2を眠らせた！"}, 30, 5, 2, 100, 51, 1},
      {6, {"【ちゅっ】\r↓\r↓\r敵2を眠らせた！"}, 30, 5, 2, 100, 51, 1},
      {7, {"【首をかしげる】\r↓\r↓\rライズのMp30回復させた"}, 30, 20, 2, 100, 51, 0},  // capped at 20
      {8, {"【獣の魂】\r↓\r↓", "21ダメージ与えた", "21ダメージ与えた"}, 30, 5, 2, 79, 30, 0},
      {9, {"【獣の魂】\r↓\r↓", "21ダメージ与えた", "21ダメージ与えた"}, 30, 5, 2, 79, 30, 0},
      {10, {}, 30, 5, 2, 100, 51, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.roll);
    auto& my = g().my;
    my.hp = 30;
    my.mp = 5;
    my.hero_state = 2;
    foe(1, 100);
    foe(2, 51);
    g().sel_target = 2;
    battle::pet_move(g(), c.roll);
    EXPECT_EQ(said(), decoded(c.messages));
    EXPECT_EQ(my.hp, c.hp);
    EXPECT_EQ(my.mp, c.mp);
    EXPECT_EQ(my.hero_state, c.hero_state);
    EXPECT_EQ(g().units[1].e_hp, c.slot1_hp);
    EXPECT_EQ(g().units[2].e_hp, c.slot2_hp);
    EXPECT_EQ(g().units[2].e_ailment, c.slot2_ailment);
  }
}

// A pet of wisdom 1 always kicks; with one life point it dies after its first assist and leaves
// its keepsake, whose message comes only the first time a pet dies. It rises over the picture
// and leaves it as it was.
TEST_F(Assists, APetWithOneLifeDiesAfterItsFirstAssist) {
  for (bool keepsake_before : {false, true}) {
    SCOPED_TRACE(keepsake_before);
    auto& my = g().my;
    own_pet();
    my.item_count[town::keepsake_item] = keepsake_before ? 1 : 0;
    my.pet_wis = 1;
    my.pet_life = 1;
    foe(1, 100);
    bool pet_seen = false;
    int frames = 0;
    host.on_repaint = [&] {
      ++frames;
      pet_seen = pet_seen || pixel(100, 190) == pet_colour;
    };
    const platform::Color before = pixel(100, 190);
    draws({{50, 1}, {20, 0}, {4, 0}, {1, 0}});
    const auto t0 = host.clock;
    battle::roll_assists(g());
    std::vector<std::string> want = {"ﾊﾟｰﾄﾅｰ【ポチ】ちゃんの攻撃", "【きっく】\r↓\r↓", "24ダメージ与えた",
                                     "ポチ「ヂャウ、ヂャウ・・・・バタ」",
                                     "↓\r↓\r↓\rポチちゃんは息絶えてしまった・・・・"};
    if (!keepsake_before) want.push_back("「ヂャウの形見」を入手した");
    EXPECT_EQ(said(), decoded(want));
    EXPECT_EQ(my.item_count[town::keepsake_item], 1);
    EXPECT_EQ(my.item_count[town::pet_item], 0) << "the pet is gone";
    EXPECT_FALSE(town::has_pet(g()));
    EXPECT_EQ(g().units[1].e_hp, 76);
    EXPECT_TRUE(pet_seen);
    EXPECT_GE(frames, 71);
    EXPECT_EQ(pixel(100, 190), before) << "the picture is restored";
    // 71 frames of 1 ms and the 300 ms halt, and the death's 200 + 300 + 300 ms, besides typing.
    EXPECT_GE(host.clock - t0, 71 + 300 + 800);
    host.on_repaint = nullptr;
  }
}

// Assists wound but never defeat: an enemy driven below 0 has 1 hit point at the prompt.
TEST_F(Assists, AnEnemyWoundedBelowZeroStandsAtOneAtThePrompt) {
  own_figure(1);
  g().my.pet_str = 20;  // 200 on each
  g().my.hero_state = 0;
  draws({{50, 0}, {10, 0}});
  battle::hero_turn(g());
  EXPECT_EQ(said(), decoded({"ﾌｨｷﾞｭｱ【像1】の攻撃", "【スターソード】\r↓\r↓", "200ダメージ与えた",
                             "200ダメージ与えた", "ライズの攻撃"}));
  EXPECT_EQ(g().units[1].e_hp, 1);
  EXPECT_EQ(g().units[2].e_hp, 1);
  EXPECT_EQ(g().units[3].e_hp, 0) << "the fallen one is left for the pass";
  EXPECT_TRUE(f().battle_box.visible());
}

// The pet rises from below in 71 frames of 1 ms, halting 300 ms after the 26th, over the picture
// as it was: frame i shows it from 200 - 4i to 340 - 4i, cut by the picture's edges.
TEST_F(Assists, ThePetRisesOverThePictureFrameByFrame) {
  own_pet();
  struct Frame {
    std::int64_t ms;
    int top, bottom;  // the pet's rows in column 100; top == bottom when it is not in sight
  };
  std::vector<Frame> frames;
  host.on_repaint = [&] {
    if (!host.messages.empty()) return;
    int top = 200, bottom = 200;
    for (int y = 0; y < 200; ++y) {
      if (pixel(100, y) != pet_colour) continue;
      if (top == 200) top = y;
      bottom = y + 1;
    }
    frames.push_back({host.clock, top, bottom});
  };
  draws({{4, 0}, {10, 1}});
  const auto t0 = host.clock;
  battle::pet_assist(g());
  host.on_repaint = nullptr;
  ASSERT_EQ(frames.size(), 71u);
  for (int i = 0; i <= 70; ++i) {
    SCOPED_TRACE(i);
    const int top = std::max(0, 200 - 4 * i), bottom = std::min(200, 340 - 4 * i);
    if (top >= bottom) {
      EXPECT_EQ(frames[i].top, frames[i].bottom);
    } else {
      EXPECT_EQ(frames[i].top, top);
      EXPECT_EQ(frames[i].bottom, bottom);
    }
    EXPECT_EQ(frames[i].ms - t0, i + (i >= 26 ? 300 : 0));
  }
  EXPECT_NE(pixel(100, 150), pet_colour) << "the picture is restored after the last frame";
}
