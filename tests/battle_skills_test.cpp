/*
 * Plays the hero's skills against scripted random draws and compares the resulting messages, hit
 * points, spirits and other state. The skill tests stock the enemy slots, queue the expected draws
 * in the order the battle takes them, and only then call battle::use_skill, because that one call
 * runs the skill, the enemies' replies and the opening of the hero's next turn. The outcome tests
 * skip that path and hand a roll straight to battle::summon or battle::dance_outcome. One game
 * serves every row of a table, so the loops put back the state their numbers depend on.
 */
#include <gtest/gtest.h>

#include "battle/skill_effects.h"
#include "battle/skills.h"
#include "support/battle_builders.h"

namespace {

// The hero uses a skill on enemies of job 26, whose only action is a flick (one draw each), so
// the enemies' phase after the skill is easy to script; messages are compared up to it.
struct Skills : BattleFixture {
  // The 600 hit points feed several sums below: the curse adds 600 / 15 = 40, 魔術 heals 600 / 10 =
  // 60 before its level part, and dragon words deal whatever is missing from 600.
  Skills() {
    g().my.hp = g().my.max_hp = 600;
    g().my.def = 1000;  // the enemies' flicks deal 1
  }
  // Stocks a slot anew, so calling it again for the same slot undoes earlier damage. The returned
  // reference lets a test alter the enemy on the spot, for example setting e_hp to 0 for a fallen
  // one. In attr, 1 is the sun, 3 is 魔 and 4 is 天使.
  game::tenemy& foe(int slot, int attr = 0, int hp = 500) {
    return enemy(slot, "敵" + text::dec(slot), hp, attr, 26);
  }
  // The level is written straight into skill_lv, yet the prologue may still raise it before the
  // skill reads it. Draws must be queued beforehand, since they are consumed before this returns.
  void use(int k, int level, int target = 1) {
    g().my.skill_lv[k] = static_cast<game::byte>(level);
    g().sel_skill = static_cast<game::byte>(k);
    g().sel_target = target;
    battle::use_skill(g());
  }
  // The enemies' flicks, then the opening of the hero's next turn.
  void enemies_act(int n) {
    // A roll of 0 lets the flick land. n is the number of enemies still standing after the skill,
    // as fallen ones draw nothing, and the assist step is queued last because it belongs to the
    // hero's next turn.
    for (int i = 0; i < n; ++i) rng.expect(2, 0);
    no_assist();
  }
  // The skill's messages: everything before the first enemy's turn or the next prompt.
  std::vector<std::string> skill_said() {
    std::vector<std::string> all = said(), out;
    for (const std::string& m : all) {
      // の攻撃 is three characters of three bytes each in UTF-8, hence 9. The size test comes first
      // because a shorter message would make m.size() - 9 wrap around and compare throw.
      if (m.size() >= 9 && m.compare(m.size() - 9, 9, u8("の攻撃")) == 0) break;
      out.push_back(m);
    }
    return out;
  }
  // The fixture's level names are numbered ten to a skill from L0, so skill 13 at level 2 is 10 x
  // 12 + 1 = L121. The suffix follows the family: 1 to 8 attack, 9 to 16 are cast, later ones are
  // used.
  static std::string announce(int k, int level) {
    const char* suffix = k <= 8 ? "で攻撃した" : k <= 16 ? "を唱えた" : "を使った";
    return "【L" + text::dec(10 * (k - 1) + level - 1) + "】" + suffix;
  }
};

}  // namespace

// What every use shares: a point of proficiency, the MP, a spirit (never below 1), and the
// level read after the status refresh, which may raise it first.
TEST_F(Skills, PrologueCostsAndRaisesTheLevelBeforeTheAnnouncement) {
  struct Case {
    int spirits, spirits_after;
  };
  // 15 and 2 pay the point normally. From 1 downwards the result is 1, so a count of 0 or -7 is
  // lifted rather than lowered.
  for (Case c : {Case{15, 14}, Case{2, 1}, Case{1, 1}, Case{0, 1}, Case{-7, 1}}) {
    SCOPED_TRACE(c.spirits);
    foe(1);
    g().my.spirits = c.spirits;
    g().my.mp = 20;
    g().my.skill_exp[13] = 9;
    script({});
    enemies_act(1);
    use(13, 1);  // 呪術, cost 6: the tenth point raises level 1 to 2 in the prologue
    EXPECT_EQ(g().my.spirits, c.spirits_after);
    EXPECT_EQ(g().my.mp, 14);
    EXPECT_EQ(g().my.skill_lv[13], 2);
    EXPECT_EQ(g().my.skill_exp[13], 0);
    // The drain uses the spirits left after the payment and the raised level 2. Each row stays
    // below 20 spirits, so the result is 40 + (0 + 1) x 2 = 42 throughout.
    const int a = 600 / 15 + (c.spirits_after / 20 + 1) * 2;
    EXPECT_EQ(skill_said(), lines({"【L120】\r↓\r【L121】へLvup！", announce(13, 2),
                                   text::dec(a) + "のダメージを吸い取った"}));
    g().my.skill_lv[13] = 1;
  }
}

TEST_F(Skills, FlicksAndSwordsRollForCriticalsByLuck) {
  struct Case {
    // The range in these rows is 10 - luck / 10 and goes no lower than 2: luck 9 still gives 10,
    // luck 10 gives 9, and both 80 and 200 give 2. A roll of 0 is the critical and triples the
    // whole blow, as in (1 x 10 + 3) x 3 = 39.
    int k, level, luck, range, roll;
    std::vector<std::string> messages;
  };
  // s = 14 after the prologue: でこぴん (0 + 1) x L + 3, 剣術 (1 + 1) x L + 5.
  const Case cases[] = {
      {1, 1, 0, 10, 1, {"4ダメージ与えた"}},
      {1, 10, 9, 10, 0, {"でこぴんｸﾘﾃｨｶﾙ！", "39ダメージ与えた"}},
      {1, 1, 10, 9, 0, {"でこぴんｸﾘﾃｨｶﾙ！", "12ダメージ与えた"}},
      {2, 1, 80, 2, 1, {"7ダメージ与えた"}},
      {2, 10, 200, 2, 0, {"剣ｸﾘﾃｨｶﾙ！", "75ダメージ与えた"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << "skill " << c.k << " L " << c.level << " luck " << c.luck);
    g().my.spirits = 15;
    g().my.luck = c.luck;
    foe(1);
    script({{c.range, c.roll}});
    enemies_act(1);
    use(c.k, c.level);
    std::vector<std::string> want = lines({announce(c.k, c.level)});
    for (auto& m : c.messages) want.push_back(u8(m));
    EXPECT_EQ(skill_said(), want);
  }
}

// The attribute answers first; 機械 deals its blow without bonuses.
TEST_F(Skills, AttributeResponsesOfTheSingleTargetAttacks) {
  g().my.atk = 5;  // + 10 on damage_enemy, never on 機械
  // Gives 機械 a bonus to ignore in the row against the sun, where any addition would show as more
  // than 15.
  g().my.attr_water = 1;
  g().my.attr_magic = 2;
  struct Case {
    int k, level, attr;
    std::vector<std::string> messages;
    int hp_lost;
  };
  // Skills 3 and 6 deal m x L + 1 and skill 4 deals m x L + 5, where a weak response divides m by
  // 3 and a strong one multiplies it by 3. Skill 3 at level 2 with no response is 1 x 2 + 1 = 3,
  // plus 10 for the attack value, so 13.
  const Case cases[] = {
      {3, 1, 3, {"あまり効かない", "11ダメージ与えた"}, 11},  // m 1 / 3 = 0: A = 1, + 10
      {3, 10, 4, {"効果増大", "45ダメージ与えた"}, 45},       // m 3: A = 31, + 10 + 2 x magic 2
      {3, 2, 0, {"13ダメージ与えた"}, 13},
      {4, 1, 0, {"あまり効かない", "5ダメージ与えた"}, 5},    // m = lv 5 / 3 = 1, / 3 = 0
      {4, 10, 1, {"15ダメージ与えた"}, 15},                   // no bonuses even against the sun
      {6, 1, 4, {"あまり効かない", "15ダメージ与えた"}, 15},  // + 2 x magic 2 against 天使
      {6, 10, 3, {"効果増大", "41ダメージ与えた"}, 41},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << "skill " << c.k << " L " << c.level << " attr " << c.attr);
    g().my.spirits = 15;
    g().my.hero_state = 0;
    foe(1, c.attr);
    // Only skill 6 makes a draw of its own here; the others go straight on to the enemies' flicks.
    if (c.k == 6) script({{3, 1}});  // no berserk
    enemies_act(1);
    use(c.k, c.level);
    std::vector<std::string> want = lines({announce(c.k, c.level)});
    for (auto& m : c.messages) want.push_back(u8(m));
    EXPECT_EQ(skill_said(), want);
    EXPECT_EQ(g().units[1].e_hp, 500 - c.hp_lost);
  }
}

// The price is taken before the attack bonus. The base is 9 x 10 + 5 = 95, so the hero pays 95 / 5
// + 1 = 20, although the enemy loses 175.
TEST_F(Skills, DarkSwordCostsTheHeroAFifthOfTheBaseAmount) {
  g().my.atk = 40;
  foe(1, 4);
  enemies_act(1);
  use(5, 10);  // m = 14 / 5 + 1 = 3, weak: 9; A = 95; dealt 95 + 80; the hero pays 95 / 5 + 1
  EXPECT_EQ(skill_said(), lines({announce(5, 10), "効果増大", "175ダメージ与えた",
                                 "暗黒の契約\r････20のダメージを受けた"}));
  EXPECT_EQ(g().units[1].e_hp, 500 - 175);
}

TEST_F(Skills, BeastMayMakeTheHeroBerserk) {
  foe(1);
  // The next turn ticks the berserk hero (+4 spirits, still berserk) before the assist step.
  script({{3, 0}, {2, 0}, {4, 3}, {4, 1}});
  // Queued by hand instead of through enemies_act, because the berserk hero's two draws fall
  // between the enemy's flick and the assist step.
  no_assist();
  use(6, 1);
  EXPECT_EQ(skill_said(), lines({announce(6, 1), "2ダメージ与えた", "ライズは凶暴化した"}));
  EXPECT_EQ(g().my.hero_state, 5);
}

TEST_F(Skills, StarSwordHitsEveryLivingEnemyAndHalvesOnTheSun) {
  foe(1, 1);
  foe(2).e_hp = 0;
  // The 9 marks a defeat that has already been dealt with. With 0 hit points alone, the defeat
  // pass would collect this enemy again and make reward draws that are not queued.
  g().units[2].e_ailment = 9;  // fallen before
  foe(4, 2);
  enemies_act(2);
  use(7, 3, 0);  // A = (14 / 23 + 1) x 3 + 3 = 6
  EXPECT_EQ(skill_said(), lines({announce(7, 3), "3ダメージ与えた", "6ダメージ与えた"}));
  EXPECT_EQ(g().sel_target, 0) << "the phase closed";
  EXPECT_EQ(g().units[1].e_hp, 497);
  EXPECT_EQ(g().units[4].e_hp, 494);
}

TEST_F(Skills, SlapHitsSeveralTimesAtItsOwnPaceAndCostsSpirits) {
  // A nonzero wait makes the last check meaningful: the skill changes the pace while it runs and
  // must put 700 back.
  g().my.msg_wait = 700;
  foe(1);
  // The first draw sets the number of hits, roll + 2. Each hit then draws its strength and whether
  // it lands: 2 + L 3 = 5, then a miss because the second draw is 0, then 0 + 3 = 3. A missed hit
  // costs a spirit too, so three are spent.
  script({{3, 1}, {8, 2}, {10, 5}, {8, 7}, {10, 0}, {8, 0}, {10, 3}});  // L 3: 1 + 2 = 3 hits
  enemies_act(1);
  use(8, 3);
  EXPECT_EQ(skill_said(),
            lines({announce(8, 3), "電光石火ホトバシル", "5ダメージ与えた", "ミスした", "3ダメージ与えた"}));
  EXPECT_EQ(g().my.spirits, 14 - 3);
  EXPECT_EQ(g().my.msg_wait, 700);
}

TEST_F(Skills, MagicHealsTheHeroAndClearsTheAilment) {
  g().my.hp = 100;
  g().my.hero_state = 2;
  foe(1);
  enemies_act(1);
  use(9, 10, 0);  // 600 / 10 + 1 x 10
  EXPECT_EQ(skill_said(), lines({announce(9, 10), "ライズは70回復した", "ステータス状態が戻った"}));
  // The heal brings 100 to 170, then the enemy's flick takes 1.
  EXPECT_EQ(g().my.hp, 170 - 1);
  EXPECT_EQ(g().my.hero_state, 0);
}

TEST_F(Skills, AstrologyDropsStarsOnRandomEnemies) {
  g().my.spirits = 31;  // s = 30: each star Random(5) + 2 x L
  g().my.msg_wait = 700;
  foe(1);
  foe(2);
  // L 1: Random(0) is one star; L 10: up to five.
  script({{0, 0}, {5, 4}, {4, 1}});
  enemies_act(2);
  // The target passed is slot 1, but the star picks its own: a draw of 1 means slot 2, and the
  // damage is 4 + 2 x 1 = 6.
  use(10, 1, 1);
  EXPECT_EQ(skill_said(), lines({announce(10, 1), "星が昇る\r敵2に6ダメージ"}));
  EXPECT_EQ(g().units[2].e_hp, 494);
  EXPECT_EQ(g().my.msg_wait, 700);

  g().my.spirits = 31;
  // The first draw of 1 makes two stars. Each star then draws its damage before its slot: 0 + 2 x
  // 10 = 20 on slot 1, then 3 + 20 = 23 on slot 2.
  script({{5, 1}, {5, 0}, {4, 0}, {5, 3}, {4, 1}});
  enemies_act(2);
  use(10, 10, 0);
  EXPECT_EQ(skill_said(),
            lines({announce(10, 10), "星が昇る\r敵1に20ダメージ", "星が昇る\r敵2に23ダメージ"}));
}

// The slot last addressed is looked at once, before the first star: a sun there stops them all.
TEST_F(Skills, AstrologyUnderAStaleSunTargetDropsNoStar) {
  g().my.spirits = 31;
  foe(1);
  foe(3, 1);
  // The number of stars is drawn before the target is looked at, so this draw is used up even
  // though none of the five stars falls.
  script({{5, 4}});
  enemies_act(2);
  use(10, 10, 3);
  EXPECT_EQ(skill_said(), lines({announce(10, 10)}));
  // A sun enemy hit by an earlier star does not stop the later ones.
  g().my.spirits = 31;
  script({{5, 1}, {5, 0}, {4, 2}, {5, 0}, {4, 0}});
  enemies_act(2);
  use(10, 10, 1);
  EXPECT_EQ(skill_said(),
            lines({announce(10, 10), "星が昇る\r敵3に20ダメージ", "星が昇る\r敵1に20ダメージ"}));
}

// Stars that find no living enemy fall on the empty record 0, which is never shown.
TEST_F(Skills, AstrologyOnFallenEnemiesHitsNobody) {
  g().my.spirits = 31;
  foe(1, 0, 3);
  g().units[1].e_max_hp = 3;
  // Two stars are due. The first deals 4 + 20 = 24 to an enemy with 3 hit points.
  script({{5, 1}, {5, 4}, {4, 0}});  // the first star fells the only enemy
  script({{5, 0}});
  // The second star has its damage but no one to hit. It draws a slot 150 times, here cycling
  // through all four, before it gives up and settles on record 0, whose empty name leaves the gap
  // in the message.
  for (int i = 0; i < 150; ++i) rng.expect(4, i % 4);
  g().my.exp = 0;
  host.answers = {false};
  script({{2, 0}, {10, 1}, {6, 1}});  // the fallen's experience and money; no drop
  // No flicks are queued, since the only enemy is down before its turn could come.
  use(10, 10, 1);
  const auto m = said();
  // The battle's end may add messages after the stars, so only a minimum is required, enough to
  // make the two indexes below valid.
  ASSERT_GE(m.size(), 3u);
  EXPECT_EQ(m[1], u8("星が昇る\r敵1に24ダメージ"));
  EXPECT_EQ(m[2], u8("星が昇る\rに20ダメージ"));
}

TEST_F(Skills, DragonWordsDealTheMissingHitPoints) {
  // Both ends of the range: at full health the skill still reports a blow of 0, and at 1 hit point
  // it deals 599.
  for (int hp : {600, 1}) {
    SCOPED_TRACE(hp);
    g().my.hp = hp;
    // 1000 hit points keep the enemy standing after 599, so it still takes its turn.
    foe(1, 0, 1000);
    if (hp == 1)
      script({{2, 0}});  // the flick ends the hero: no next turn
    else
      enemies_act(1);
    use(11, 1);
    EXPECT_EQ(skill_said(), lines({announce(11, 1), text::dec(600 - hp) + "ダメージ与えた"}));
  }
}

// 猫召喚 against 魔 heals and against 天使 reflects; both end without a defeat pass.
TEST_F(Skills, CatSummonIsAbsorbedOrReflected) {
  foe(1, 3, 500).e_hp = 100;
  // No summon roll is queued: absorption, like reflection in the next test, ends the skill before
  // that draw.
  enemies_act(1);
  use(12, 2);  // A = 2 x (14 / 30 + 6) = 12
  EXPECT_EQ(skill_said(), lines({announce(12, 2), "敵1は魔法を吸収した", "敵1は12回復した"}));
  EXPECT_EQ(g().units[1].e_hp, 112);
}

TEST_F(Skills, CatSummonReflectedOnTheHero) {
  foe(1, 4);
  // Its ailment is left unmarked on purpose. A defeat pass would mark it 9, so the 0 checked at
  // the end proves that none ran.
  foe(2, 0, 5).e_hp = 0;  // a fallen enemy is not collected: no defeat pass
  enemies_act(1);
  use(12, 10);
  EXPECT_EQ(skill_said(), lines({announce(12, 10), "敵1は魔法を反射した", "ライズは60ダメージ受けた"}));
  EXPECT_EQ(g().units[2].e_ailment, 0);
}

TEST_F(Skills, CatSummonHurtsThenRollsTheSummons) {
  foe(1);
  // A roll of 10 summons nobody, which keeps this test to the damage, 1 x (14 / 30 + 6) = 6. The
  // summons themselves are covered by the outcome table.
  script({{12, 10}});
  enemies_act(1);
  use(12, 1);
  EXPECT_EQ(skill_said(), lines({announce(12, 1), "6ダメージ与えた", "誰も召喚されなかった"}));
}

TEST_F(Skills, CurseDrainsAndMSpellHalves) {
  foe(1);
  foe(3);
  enemies_act(2);
  // 600 / 15 + (14 / 20 + 1) x 10 = 50, taken from the target only and not from slot 3.
  use(13, 10);
  EXPECT_EQ(skill_said(), lines({announce(13, 10), "50のダメージを吸い取った"}));
  EXPECT_EQ(g().units[1].e_hp, 450);

  struct Case {
    int level, range;
    const char* shown;
  };
  // The range in these rows is 12 - level. Each enemy has its own draw, and only 0 succeeds, so
  // slot 1 is halved and slot 3 is spared.
  for (Case c : {Case{1, 11, "10"}, Case{8, 4, "33"}, Case{10, 2, "60"}}) {
    SCOPED_TRACE(c.level);
    // Restocked each time, otherwise the second round would halve 250 and leave 125.
    foe(1);
    foe(3);
    script({{c.range, 0}, {c.range, 1}});
    enemies_act(2);
    use(14, c.level, 0);
    EXPECT_EQ(skill_said(), lines({announce(14, c.level), std::string("成功確率") + c.shown + "％\r↓\r↓\r↓",
                                   "↓\r↓\r敵1のHpを1/2にした！", "↓\r↓\r敵3＞失敗した"}));
    EXPECT_EQ(g().units[1].e_hp, 250);
    EXPECT_EQ(g().units[3].e_hp, 500);
  }
}

TEST_F(Skills, FairyArtSpendsTwoThirdsOfTheSpirits) {
  g().my.spirits = 31;  // s = 30
  g().my.mag = 1;
  foe(1);
  foe(2);
  enemies_act(2);
  // The base is 5 x L + s. A third of the spirits stays, 30 / 3 = 10, which is why 20 are reported
  // as lost.
  use(15, 2, 0);  // A = 10 + 30, + 2 x mag
  EXPECT_EQ(skill_said(), lines({announce(15, 2), "精霊【ｽﾀｰﾀﾞﾝｽ】達の妖精力が爆発する", "42ダメージ与えた",
                                 "42ダメージ与えた", "ライズの精霊が20減少した"}));
  EXPECT_EQ(g().my.spirits, 10);
}

TEST_F(Skills, DanceDrawsOverLevelPlusFive) {
  foe(1);
  // Level 1 can reach outcomes 0 to 5, and level 10 reaches 0 to 14, the whole dance table.
  // Outcome 1, where nothing happens, is within both.
  for (int level : {1, 10}) {
    script({{level + 5, 1}});
    enemies_act(1);
    use(16, level);
    EXPECT_EQ(skill_said(), lines({announce(16, level), "なにも起こらなかった････"}));
  }
}

// --- the outcome tables ----------------------------------------------------------------------

struct Outcomes : BattleFixture {
  Outcomes() {
    enemy(1, "敵1", 100);
    enemy(2, "敵2", 100);
    g().sel_target = 1;
    g().my.hp = 40;
    g().my.lv = 5;
  }
};

TEST_F(Outcomes, SummonTable) {
  struct Case {
    int roll;
    std::vector<std::pair<int, int>> draws;
    std::vector<std::string> messages;
    int enemy_hp, enemy_ailment, hero_hp, hero_state, spirits;
  };
  // Roll 8 repeats roll 1. The heal of roll 4 stops at the hero's maximum of 60, and roll 6 draws
  // once more, where 0 deals 9999 and the 3 tried here deals nothing.
  const Case cases[] = {
      {0, {}, {"ｶﾞﾆｭﾒｰﾄが現れた。\r「････牢ジカケを味わうがいい」", "敵1は石化した"}, 100, 3, 40, 0, 15},
      {1, {}, {"アリランが現れた。\r「････オレ、手助けスル」", "敵1は毒を浴びた"}, 100, 2, 40, 0, 15},
      {8, {}, {"アリランが現れた。\r「････オレ、手助けスル」", "敵1は毒を浴びた"}, 100, 2, 40, 0, 15},
      {2, {}, {"ミルテが現れた。\r「････あなたに癒しあれ」", "ライズは癒し状態になった"}, 100, 0, 40, 4, 15},
      {3,
       {},
       {"ジルが現れた。\r「････俺の剣、うけてみよ」", "ジルの攻撃", "敵1に100ダメージ与えた"},
       0,
       0,
       40,
       0,
       15},
      {4,
       {},
       {"ｼｭｰﾃｨﾝｸﾞ･ﾌﾗﾜｰが現れた。\r「････ボクは争いを好まない」", "敵1は100回復した\rライズは100回復した"},
       100,
       0,
       60,
       0,
       15},
      {5,
       {},
       {"スターダストが現れた。\r「････冒険という名の闇へ」", "スターダンスの攻撃", "敵1のHpが1になった。",
        "ライズのHpが1/2になった。"},
       1,
       0,
       20,
       0,
       15},
      {6,
       {{4, 0}},
       {"ビクトリーが現れた。\r「････にゃーーーん」", "ビクトリーの攻撃", "9999ダメージ与えた"},
       0,
       0,
       40,
       0,
       15},
      {6,
       {{4, 3}},
       {"ビクトリーが現れた。\r「････にゃーーーん」", "ビクトリーの攻撃", "0ダメージ与えた"},
       100,
       0,
       40,
       0,
       15},
      {7,
       {},
       {"シルヴィアが現れた。\r「････力がほしいの？」", "ライズの精霊が20上昇した"},
       100,
       0,
       40,
       0,
       35},
      {9, {}, {"誰も召喚されなかった"}, 100, 0, 40, 0, 15},
      {11, {}, {"誰も召喚されなかった"}, 100, 0, 40, 0, 15},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.roll);
    // Restores both hit points and ailment, which earlier rows leave changed by stone, poison or a
    // fatal blow.
    enemy(1, "敵1", 100);
    auto& my = g().my;
    my.hp = 40, my.hero_state = 0, my.spirits = 15;
    for (auto [n, r] : c.draws) rng.expect(n, r);
    const auto t0 = host.clock;
    battle::summon(g(), c.roll);
    std::vector<std::string> want;
    for (auto& m : c.messages) want.push_back(u8(m));
    EXPECT_EQ(said(), want);
    EXPECT_EQ(g().units[1].e_hp, c.enemy_hp);
    EXPECT_EQ(g().units[1].e_ailment, c.enemy_ailment);
    EXPECT_EQ(my.hp, c.hero_hp);
    EXPECT_EQ(my.hero_state, c.hero_state);
    EXPECT_EQ(my.spirits, c.spirits);
    // Rolls from 9 up bring no one, so there is no name to raise and no such delay to expect.
    if (c.roll < 9) {
      EXPECT_GE(host.clock - t0, 502) << "the name rises first";
    }
  }
}

TEST_F(Outcomes, DanceTable) {
  struct Case {
    int roll;
    std::vector<std::pair<int, int>> draws;
    std::vector<std::string> messages;
    // Runs after the messages are compared; null where the messages are the whole check.
    void (*check)(ui::Game&);
  };
  const Case cases[] = {
      {0, {}, {"ライズの経験値が30上昇した"}, [](ui::Game& g) { EXPECT_EQ(g.my.exp, 30); }},
      {1, {}, {"なにも起こらなかった････"}, nullptr},
      {2,
       {{4, 1}},
       {"精霊達が敵2に味方した", "敵2の精霊が100増えた"},
       [](ui::Game& g) {
         // The draw of 1 picks slot 2, whose 10 spirits from the builder grow by 100.
         EXPECT_EQ(g.units[2].e_spirits, 110);
         EXPECT_EQ(u8(g.units[2].e_spirit_name), u8("精霊神"));
       }},
      {3,
       {},
       {"大地震が起きた！", "ライズと敵達は傷を負った"},
       [](ui::Game& g) {
         EXPECT_EQ(g.units[1].e_hp, 10);
         EXPECT_EQ(g.my.hp, 30) << "set to half the maximum, a heal from 5";
       }},
      {4,
       {},
       {"地球と太陽の位置が逆転する", "ライズの属性<太陽>と<水>、<魔>と<天使>がそれぞれ入れ替わった"},
       [](ui::Game& g) {
         EXPECT_EQ(g.my.attr_sun, 2);
         EXPECT_EQ(g.my.attr_water, 1);
         EXPECT_EQ(g.my.attr_magic, 4);
         EXPECT_EQ(g.my.attr_angel, 3);
       }},
      {5,
       {},
       {"ライズの【攻撃力】が1上昇した", "Mpが０になってしまった"},
       [](ui::Game& g) {
         EXPECT_EQ(g.my.atk, 1);
         EXPECT_EQ(g.my.mp, 0);
       }},
      {6,
       {},
       {"ライズの【防御力】が1上昇した", "Mpが０になってしまった"},
       [](ui::Game& g) { EXPECT_EQ(g.my.def, 1); }},
      {7,
       {},
       {"ライズに眠る過去の記憶が呼び覚まされた", "【過去】が1上昇した", "【裏切り】が1上昇した"},
       nullptr},
      {8,
       {{4, 0}},
       {"イナヅマが落ちた", "敵1のHpを1にした"},
       [](ui::Game& g) { EXPECT_EQ(g.units[1].e_hp, 1); }},
      {9,
       {},
       {"ライズのMpが30回復した"},
       [](ui::Game& g) { EXPECT_EQ(g.my.mp, 20) << "capped by the refresh"; }},
      {10,
       {},
       {"ライズの魔力が解放する！", "敵1に70ダメージ与えた", "敵2に70ダメージ与えた", "Mpが0になった"},
       [](ui::Game& g) {
         EXPECT_EQ(g.units[1].e_hp, 30);
         EXPECT_EQ(g.my.mp, 0);
       }},
      {11,
       {},
       {"魔人が現れた・・・・", "敵全員に70ダメージ与えた"},
       [](ui::Game& g) { EXPECT_EQ(g.units[2].e_hp, 30); }},
      {12,
       {},
       {"女神が現れた・・・・", "敵全員からHpを35ずつ吸い取った"},
       [](ui::Game& g) {
         // 35 from each of the two enemies makes the 70 that the hero gains.
         EXPECT_EQ(g.units[1].e_hp, 65);
         EXPECT_EQ(g.my.hp, 60) << "5 + 70, capped";
         // The row starts with slot 1 selected, so this shows that the outcome itself clears the
         // target.
         EXPECT_EQ(g.sel_target, 0);
       }},
      {13,
       {},
       {"道化師が現れた・・・・", "敵2が生き返った"},
       [](ui::Game& g) {
         EXPECT_EQ(g.units[2].e_hp, 1);
         EXPECT_EQ(g.units[2].e_ailment, 0);
         EXPECT_EQ(g.units[3].e_hp, 0) << "an empty slot stays empty";
       }},
      {14,
       {},
       {"？？？？？？？？？？？？？？？？？？？？？？", "「あなたにLv×100のお金を上げましょう」"},
       [](ui::Game& g) { EXPECT_EQ(g.my.money, 600); }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.roll);
    auto& my = g().my;
    // Low hit points let the earthquake show up as a heal and leave the drain room to reach the
    // cap. With 100 money at level 5, the last outcome gives 100 + 5 x 100 = 600.
    my.hp = 5, my.mp = 7, my.exp = 0, my.atk = 0, my.def = 0, my.money = 100;
    my.attr_sun = 1, my.attr_water = 2, my.attr_magic = 3, my.attr_angel = 4;
    enemy(1, "敵1", 100);
    enemy(2, "敵2", 100);
    // Reviving needs an enemy that has really fallen, so slot 2 gets both 0 hit points and the
    // fallen mark.
    if (c.roll == 13) {
      g().units[2].e_hp = 0;
      g().units[2].e_ailment = 9;
    }
    // Set again for each row because the drain of roll 12 leaves it at 0.
    g().sel_target = 1;
    for (auto [n, r] : c.draws) rng.expect(n, r);
    battle::dance_outcome(g(), c.roll, 7);
    std::vector<std::string> want;
    for (auto& m : c.messages) want.push_back(u8(m));
    EXPECT_EQ(said(), want);
    if (c.check) c.check(g());
  }
}

// The remaining skills at their lowest and highest levels (s = 14 after the prologue).
TEST_F(Skills, LevelEdges) {
  struct Case {
    int k, level;
    std::vector<std::pair<int, int>> draws;
    std::vector<std::string> messages;
    int hp_lost, spirits;
  };
  std::vector<std::pair<int, int>> eleven_hits;
  std::vector<std::string> eleven_blows;
  // The longest slap: a count draw of 9 gives 11 hits, each 7 + L 10 = 17. The hits are built
  // first, then the count draw and the shout are put in front of them.
  for (int i = 0; i < 11; ++i) {
    eleven_hits.insert(eleven_hits.end(), {{8, 7}, {10, 1}});
    eleven_blows.push_back("17ダメージ与えた");
  }
  eleven_hits.insert(eleven_hits.begin(), {10, 9});
  eleven_blows.insert(eleven_blows.begin(), "電光石火ホトバシル");
  // Skill 5 at level 1 deals 3 x 1 + 5 = 8 and costs 8 / 5 + 1 = 2. Star sword deals 1 x L + 3,
  // and fairy art deals 5 x 10 + 14 = 64 and keeps 14 / 3 = 4 spirits.
  const Case cases[] = {
      {5, 1, {}, {"8ダメージ与えた", "暗黒の契約\r････2のダメージを受けた"}, 8, 14},
      {7, 1, {}, {"4ダメージ与えた"}, 4, 14},
      {7, 10, {}, {"13ダメージ与えた"}, 13, 14},
      {8,
       1,
       {{1, 0}, {8, 0}, {10, 1}, {8, 7}, {10, 1}},
       {"電光石火ホトバシル", "1ダメージ与えた", "8ダメージ与えた"},
       9,
       12},
      {8, 10, eleven_hits, eleven_blows, 11 * 17, 3},
      {11, 10, {}, {"100ダメージ与えた"}, 100, 14},
      {13, 1, {}, {"41のダメージを吸い取った"}, 41, 14},
      {15,
       10,
       {},
       {"精霊【ｽﾀｰﾀﾞﾝｽ】達の妖精力が爆発する", "64ダメージ与えた", "ライズの精霊が10減少した"},
       64,
       4},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << "skill " << c.k << " L " << c.level);
    g().my.spirits = 15;
    // 100 below the maximum, which is exactly what dragon words deal; level 10 adds nothing to it.
    g().my.hp = 500;
    g().my.mp = 20;
    foe(1);
    for (auto [n, r] : c.draws) rng.expect(n, r);
    enemies_act(1);
    // Star sword and fairy art strike every living enemy, so they are used without a selected
    // slot.
    use(c.k, c.level, c.k == 7 || c.k == 15 ? 0 : 1);
    std::vector<std::string> want = lines({announce(c.k, c.level)});
    for (auto& m : c.messages) want.push_back(u8(m));
    EXPECT_EQ(skill_said(), want);
    EXPECT_EQ(g().units[1].e_hp, 500 - c.hp_lost);
    EXPECT_EQ(g().my.spirits, c.spirits);
  }
  // 魔術 at level 1 on a hero without an ailment says nothing of one.
  g().my.hp = 100;
  foe(1);
  enemies_act(1);
  // 600 / 10 + 1 x 1 = 61.
  use(9, 1, 0);
  EXPECT_EQ(skill_said(), lines({announce(9, 1), "ライズは61回復した"}));
}
