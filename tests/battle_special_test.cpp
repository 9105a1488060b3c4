#include <gtest/gtest.h>

#include "battle/ops.h"
#include "battle/skills.h"
#include "battle/special_skills.h"
#include "support/battle_builders.h"

namespace {

using Draws = std::vector<std::pair<int, int>>;

// The hero uses a special skill on enemies of job 26, which only flick (one draw each), so the
// phase after the skill is easy to script. A strong attack stat shows that the special family
// gets no family bonus from damage_enemy.
struct Special : BattleFixture {
  Special() {
    g().my.hp = g().my.max_hp = 600;
    g().my.def = 1000;  // the enemies' flicks deal 1
    g().my.atk = 50;
    g().my.mag = 50;
    f().danjyon_box.set_visible(false);
  }
  game::tenemy& foe(int slot, int hp = 500, int attr = 0) {
    return enemy(slot, "敵" + text::dec(slot), hp, attr, 26);
  }
  void draws(const Draws& d) {
    for (auto [n, r] : d) rng.expect(n, r);
  }
  void use(int k, int level, int target = 1) {
    g().my.skill_lv[k] = static_cast<game::byte>(level);
    g().sel_skill = static_cast<game::byte>(k);
    g().sel_target = target;
    battle::use_skill(g());
  }
  // The enemies' flicks, then the opening of the hero's next turn.
  void enemies_act(int n) {
    for (int i = 0; i < n; ++i) rng.expect(2, 0);
    no_assist();
  }
  // The defeat pass of the last enemy (level 1 against the hero's 5): experience, money, no
  // drop; the spirit offer is refused.
  void last_enemy_falls() {
    host.answers = {false};
    draws({{2, 0}, {10, 1}, {6, 1}});
  }
  // The skill's messages: everything before the first enemy's turn, the next prompt or the pass.
  std::vector<std::string> skill_said() {
    std::vector<std::string> all = said(), out;
    for (const std::string& m : all) {
      if (m.size() >= 9 && m.compare(m.size() - 9, 9, u8("の攻撃")) == 0) break;
      const std::string fell = u8("を倒した");
      if (m.size() >= fell.size() && m.compare(m.size() - fell.size(), fell.size(), fell) == 0) break;
      out.push_back(m);
    }
    return out;
  }
  static std::vector<std::string> decoded(const std::vector<std::string>& l) {
    std::vector<std::string> out;
    for (const std::string& m : l) out.push_back(u8(m));
    return out;
  }
  static std::string announce(int k, int level) {
    return "【L" + text::dec(10 * (k - 1) + level - 1) + "】を使った";
  }
  std::vector<std::string> want(int k, int level, const std::vector<std::string>& rest) {
    std::vector<std::string> out = lines({announce(k, level)});
    for (const std::string& m : rest) out.push_back(u8(m));
    return out;
  }
};

}  // namespace

// s is 14 after the prologue. でこぴん２ (s / 20 + 1) x L x 2 + 1 with a critical roll by luck;
// タマネギ剣 (s / 20 + 1) x L + 5, putting the target to sleep one time in three.
TEST_F(Special, FlickTwoAndOnionSword) {
  struct Case {
    int k, level, luck;
    Draws skill;
    std::vector<std::string> messages;
    int hp_after, ailment_after;
  };
  const Case cases[] = {
      {17, 1, 0, {{10, 1}}, {"3ダメージ与えた"}, 497, 0},
      {17, 10, 0, {{10, 0}}, {"でこぴん完成ｸﾘﾃｨｶﾙ！", "63ダメージ与えた"}, 437, 0},
      {17, 3, 90, {{2, 0}}, {"でこぴん完成ｸﾘﾃｨｶﾙ！", "21ダメージ与えた"}, 479, 0},
      {18, 2, 0, {{3, 1}}, {"7ダメージ与えた"}, 493, 0},
      {18,
       10,
       0,
       {{3, 0}},
       {"15ダメージ与えた", "タマネギ登場", "敵を眠らせた", "敵1は眠っている････"},
       485,
       1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << "skill " << c.k << " L " << c.level);
    g().my.spirits = 15;
    g().my.luck = c.luck;
    foe(1);
    draws(c.skill);
    if (c.ailment_after == 1) {
      draws({{3, 1}});  // still asleep on its turn
      no_assist();
    } else {
      enemies_act(1);
    }
    use(c.k, c.level);
    EXPECT_EQ(skill_said(), want(c.k, c.level, c.messages));
    EXPECT_EQ(g().units[1].e_hp, c.hp_after);
    EXPECT_EQ(g().units[1].e_ailment, c.ailment_after);
  }
}

// シルヴィア剣 (s / 15 + 1) x L + 3 on every living enemy in slot order, halved on 無; the
// attribute bonus still counts, the family bonus never.
TEST_F(Special, SylviaSwordStrikesEveryLivingEnemy) {
  g().my.attr_water = 1;  // + 2 against the sun
  foe(1, 500, 0);
  foe(3, 500, 1);
  foe(4, 500, 2);
  enemies_act(3);
  use(19, 3, 0);  // A = (14 / 15 + 1) x 3 + 3 = 6
  EXPECT_EQ(skill_said(), want(19, 3, {"3ダメージ与えた", "8ダメージ与えた", "6ダメージ与えた"}));
  EXPECT_EQ(g().units[1].e_hp, 497);
  EXPECT_EQ(g().units[3].e_hp, 492);
  EXPECT_EQ(g().units[4].e_hp, 494);
  EXPECT_EQ(g().units[2].e_hp, 0) << "the empty slot is passed by";
}

// 盗む by Random(3): nothing, an item the hero lacks, or gold. The target plays no part.
TEST_F(Special, StealTable) {
  struct Case {
    int roll;
    Draws more;
    std::string message;
    int money_after, item7_after;
  };
  const Case cases[] = {
      {0, {}, "↓\r↓\r↓\r失敗した！", 100, 0},
      {1, {{252, 7}}, "↓\r↓\r↓\rライズは【品7】を見つけた！", 100, 1},
      {2, {{200, 0}}, "金塊0円を盗んだ", 100, 0},
      {2, {{200, 199}}, "金塊199円を盗んだ", 299, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.roll);
    g().tables.item_table[7].name = "品7";
    g().my.item_count[7] = 0;
    g().my.money = 100;
    foe(1);
    foe(2);
    draws({{3, c.roll}});
    draws(c.more);
    enemies_act(2);
    use(20, 1, 2);
    EXPECT_EQ(skill_said(), want(20, 1, {"＞コッソリと\r↓\r↓\r↓", c.message}));
    EXPECT_EQ(g().my.money, c.money_after);
    EXPECT_EQ(g().my.item_count[7], c.item7_after);
    EXPECT_EQ(g().units[2].e_hp, 500) << "the target is not touched";
  }
}

// The pick gives up after its redraws and may hand back an item the hero holds, or, on a
// catalogue with no name in its range, an item with no name: both are nothing found, and no
// nameless item is ever handed over.
TEST_F(Special, StealFindsNothingWhenThePickGivesUp) {
  struct Case {
    bool named, held;
  };
  for (Case c : {Case{true, true}, Case{false, false}}) {
    SCOPED_TRACE(testing::Message() << "named " << c.named << " held " << c.held);
    for (auto& it : g().tables.item_table) it.name.clear();
    if (c.named) g().tables.item_table[7].name = "品7";
    g().my.item_count[7] = c.held ? 1 : 0;
    rng.expect(252, 7);
    for (int i = 0; i < battle::item_redraws; ++i) rng.expect(253, 7);
    battle::steal_outcome(g(), 1);
    EXPECT_EQ(said(), lines({"↓\r↓\r↓\r失敗した！"}));
    EXPECT_EQ(g().my.item_count[7], c.held ? 1 : 0);
  }
}

// 泣く's outcomes by roll, on the enemy picked for it (slot 2 here).
TEST_F(Special, CryTable) {
  struct Case {
    int roll;
    std::vector<std::string> messages;
    int spirits, hp, money, slot2_hp, asleep;
  };
  const Case cases[] = {
      {0, {"敵は無視した"}, 15, 500, 100, 500, 0},
      {1, {"敵は無視した"}, 15, 500, 100, 500, 0},
      {2, {"敵2「もっと強くなるんだよ」", "精霊を5増やしてくれた"}, 20, 500, 100, 500, 0},
      {4, {"敵2「もっと強くなるんだよ」", "精霊を5増やしてくれた"}, 20, 500, 100, 500, 0},
      {3, {"敵2「イタイのイタイのとんでけー」", "傷をなおしてくれた"}, 15, 515, 100, 500, 0},
      {8, {"敵2「イタイのイタイのとんでけー」", "傷をなおしてくれた"}, 15, 515, 100, 500, 0},
      {5, {"敵が同情して100円くれた"}, 15, 500, 200, 500, 0},
      {7, {"敵が同情して100円くれた"}, 15, 500, 200, 500, 0},
      {6, {"敵2「よしよしもう泣かないで？", "敵は降伏した"}, 15, 500, 100, 0, 0},
      {9, {"敵2「泣くなっうるさい！」"}, 15, 500, 100, 500, 0},
      {10, {"敵2「なんてうるさい！！耳が！！」", "敵全員を眠らせた！"}, 15, 500, 100, 500, 3},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.roll);
    g().my.spirits = 15;
    g().my.hp = 500;
    g().my.money = 100;
    foe(1);
    foe(2);
    foe(3).e_hp = 0;  // fallen: not put to sleep
    foe(4);
    g().sel_target = 2;
    battle::cry_outcome(g(), c.roll);
    EXPECT_EQ(said(), decoded(c.messages));
    EXPECT_EQ(g().my.spirits, c.spirits);
    EXPECT_EQ(g().my.hp, c.hp);
    EXPECT_EQ(g().my.money, c.money);
    EXPECT_EQ(g().units[2].e_hp, c.slot2_hp);
    int asleep = 0;
    for (int s = 1; s <= 4; ++s) asleep += g().units[s].e_ailment == 1;
    EXPECT_EQ(asleep, c.asleep);
    EXPECT_EQ(g().units[3].e_ailment, 0);
  }
}

// The whole skill: the crying, then Random(L + 1) on a random living enemy; at level 1 only
// "ignored" can come. A surrender is collected by the defeat pass with its rewards.
TEST_F(Special, CryingAtLevelOneIsIgnoredAndASurrenderIsRewarded) {
  foe(1);
  draws({{4, 0}, {2, 1}});  // the pick lands on slot 1; roll 1 of Random(2)
  enemies_act(1);
  use(21, 1, 0);
  EXPECT_EQ(skill_said(), want(21, 1, {"ライズは泣いた", "「えーんえーん」", "敵は無視した"}));

  g().my.exp = 0;
  draws({{4, 0}, {11, 6}});
  last_enemy_falls();
  use(21, 10, 0);
  EXPECT_EQ(said(), want(21, 10,
                         {"ライズは泣いた", "「えーんえーん」", "敵1「よしよしもう泣かないで？",
                          "敵は降伏した", "敵1を倒した", "1expの経験値を得た\r30円手に入れた"}));
  EXPECT_FALSE(f().battle_box.visible());
  EXPECT_EQ(g().my.exp, 1);
}

// In a boss battle the enemies ignore the crying, and the enemies' phase comes at once: no
// defeat pass, so an enemy left at 0 is not collected.
TEST_F(Special, CryingInABossBattleIsIgnoredWithoutADefeatPass) {
  g().boss_battle = true;
  foe(1);
  foe(2).e_hp = 0;
  enemies_act(1);
  use(21, 10, 0);
  EXPECT_EQ(said(), want(21, 10,
                         {"ライズは泣いた", "「えーんえーん」", "敵は無視した", "敵1の攻撃",
                          "でこぴん>Lv1でこぴん", "1のダメージを受けた", "ライズの攻撃"}));
  EXPECT_EQ(g().units[2].e_ailment, 0) << "no pass has collected it";
}

TEST_F(Special, CardItemsByJob) {
  EXPECT_EQ(battle::card_item(0), 256);
  EXPECT_EQ(battle::card_item(25), 281);
  EXPECT_EQ(battle::card_item(26), 282);
  EXPECT_EQ(battle::card_item(40), 282);
}

// カード化: the shown chance, then Random(12 - L) = 0 turns the enemy into its card and the
// pass defeats it; an owned card heals instead and the enemy stays; a boss never turns.
TEST_F(Special, CardTurnsAnEnemyIntoItsCard) {
  g().tables.item_table[282].name = "カード26";
  struct Case {
    bool boss, owned;
    int level;
    Draws skill;
    std::vector<std::string> messages;
  };
  const Case cases[] = {
      {false, false, 2, {{10, 3}}, {"成功確率11％\r↓\r↓\r↓", "↓\r↓\r失敗した！"}},
      {true, false, 10, {}, {"成功確率0％\r↓\r↓\r↓", "↓\r↓\r失敗した！"}},
      {false,
       true,
       10,
       {{2, 0}},
       {"成功確率60％\r↓\r↓\r↓", "↓\r↓\rこのカードはもう持っている\r↓\r↓\r↓\rHp回復"}},
      {false,
       false,
       1,
       {{11, 0}},
       {"成功確率10％\r↓\r↓\r↓", "↓\r↓\r敵1をカードに変えた！", "「カード26」を入手した!"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << "boss " << c.boss << " owned " << c.owned << " L " << c.level);
    g().boss_battle = c.boss;
    g().my.item_count[282] = c.owned ? 1 : 0;
    g().my.hp = 300;
    f().battle_box.set_visible(false);
    foe(1);
    draws(c.skill);
    const bool turns = !c.boss && !c.owned && c.level == 1;
    if (turns)
      last_enemy_falls();
    else
      enemies_act(1);
    use(22, c.level);
    EXPECT_EQ(skill_said(), want(22, c.level, c.messages));
    EXPECT_EQ(g().my.item_count[282], c.owned || turns ? 1 : 0);
    if (!turns) EXPECT_EQ(g().my.hp, c.owned ? 599 : 299) << "healed before the enemy's flick of 1";
    if (turns) {
      EXPECT_EQ(g().units[1].e_ailment, 9) << "defeated by the pass";
      EXPECT_FALSE(f().battle_box.visible());
    } else {
      EXPECT_EQ(g().units[1].e_hp, 500);
    }
  }
}

// 食べる: a blow of the target's hit points / 2 - 1 (so -1 on 1 hit point, which heals it),
// then the eating table by Random(10).
TEST_F(Special, EatingAnEnemyWithOneHitPointHealsIt) {
  foe(1).e_hp = 1;  // of 500
  draws({{10, 2}});
  enemies_act(1);
  g().my.mp = 10;
  use(23, 1);  // costs 11 MP: the MP check is the buttons', so it goes to -1 here
  EXPECT_EQ(skill_said(),
            want(23, 1, {"ライズは敵1の体を食べた！", "-1ダメージ与えた", "｢ガフガフ｣", "MPが完全回復した"}));
  EXPECT_EQ(g().units[1].e_hp, 2);
  EXPECT_EQ(g().my.mp, 20);
}

TEST_F(Special, EatingTable) {
  struct Case {
    int roll;
    std::vector<std::string> messages;
    int game::tmy::*field;
    int after;
  };
  const Case cases[] = {
      {0, {"ライズのＨＰが完全回復した"}, &game::tmy::hp, 60},
      {1, {"｢まずいっ！｣", "HPが半減した"}, &game::tmy::hp, 15},
      {2, {"｢ガフガフ｣", "MPが完全回復した"}, &game::tmy::mp, 20},
      {3, {"｢いけるっ！｣", "【攻撃力】が1上がった"}, &game::tmy::atk, 51},
      {4, {"｢おいしいっ！｣", "【防御力】が1上がった"}, &game::tmy::def, 1001},
      {5, {"｢美味っ！｣", "【魔力】が1上がった"}, &game::tmy::mag, 51},
      {6, {"｢げえええっ！｣", "【攻撃力】が1下がった"}, &game::tmy::atk, 49},
      {7, {"｢・・・♪｣", "【運】が1上がった"}, &game::tmy::luck, 4},
      {8, {"｢んっ？｣", "精霊に獣の魂が宿った！"}, &game::tmy::spirits, 30},
      {9, {"｢いい味！｣", "属性<太陽>が1上がった"}, &game::tmy::attr_sun, 1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.roll);
    auto& my = g().my;
    my.max_hp = 60;
    my.hp = 31;
    my.mp = 3;
    my.atk = my.mag = 50;
    my.def = 1000;
    my.luck = 3;
    my.spirits = 15;
    my.attr_sun = 0;
    my.spirit_name = "ｽﾀｰﾀﾞﾝｽ";
    battle::eat_outcome(g(), c.roll);
    EXPECT_EQ(said(), decoded(c.messages));
    EXPECT_EQ(my.*c.field, c.after);
    EXPECT_EQ(u8(my.spirit_name), u8(c.roll == 8 ? "獣神ｲﾘｭｰｶﾞ" : "ｽﾀｰﾀﾞﾝｽ"));
  }
}

// 星を見上げる by Random(4): a star, L stars, clouds, or a song that strikes every living enemy
// with (s / 10 + 1) x L + 3.
TEST_F(Special, StarGazing) {
  struct Case {
    int roll, level;
    std::vector<std::string> messages;
    int stars, slot1_hp, slot3_hp;
  };
  const Case cases[] = {
      {0, 7, {"ライズ「一番星みっけ」", "星を1コ手に入れた"}, 1, 500, 500},
      {1, 7, {"ライズ「わあ、星がたくさん」", "星を7コ手に入れた"}, 7, 500, 500},
      {2, 7, {"ライズ「今日は曇ってて星がミエナイ」"}, 0, 500, 500},
      {3, 2, {"ライズ「星よ、歌え！」", "7ダメージ与えた", "7ダメージ与えた"}, 0, 493, 493},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.roll);
    g().my.stars = 0;
    g().my.spirits = 15;
    foe(1);
    foe(3);
    draws({{4, c.roll}});
    enemies_act(2);
    use(24, c.level, 0);
    std::vector<std::string> rest = c.messages;
    rest.insert(rest.begin(), "ライズ「星が奇麗だな・・・・」");
    EXPECT_EQ(skill_said(), want(24, c.level, rest));
    EXPECT_EQ(g().my.stars, c.stars);
    EXPECT_EQ(g().units[1].e_hp, c.slot1_hp);
    EXPECT_EQ(g().units[3].e_hp, c.slot3_hp);
  }
}

// Learned special skills are offered in the とくしゅ box, the others not.
TEST_F(Special, TheSpecialBoxShowsLearnedSkills) {
  g().my.skill_lv[20] = 1;
  g().my.skill_lv[24] = 3;
  f().battle.w3_b.on_click();
  EXPECT_TRUE(f().t_box.visible());
  for (int k = 17; k <= 24; ++k) EXPECT_EQ(f().battle.w(k).visible(), k == 20 || k == 24) << k;
}
