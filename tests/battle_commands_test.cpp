/*
 * Plays the player's side of a battle command by calling the boxes' mouse and click handlers
 * directly, then checks which boxes are open, what the buttons show and which skill is selected. A
 * command runs from a family button to a skill box and, for a skill with a target, to the target
 * box. Hovering a skill stores it in sel_skill and the click reads it back, so the tests hover
 * before they click unless the missing hover is the point.
 */
#include <gtest/gtest.h>

#include "battle/commands.h"
#include "support/battle_builders.h"
#include "ui/message.h"

namespace {

// The panel and the shop box start visible so that a test can see a press hide the one and keep
// the other.
struct Commands : BattleFixture {
  Commands() {
    f().battle_box.set_visible(true);
    f().shop_box.set_visible(true);
  }
  void hover(int k) { f().battle.w(k).on_mouse_move(5, 5); }
  void click(int k) { f().battle.w(k).on_click(); }
};

}  // namespace

TEST_F(Commands, FamilyButtonsOpenTheirBoxAndShowLearnedSkillsOnly) {
  auto& lv = g().my.skill_lv;
  lv[2] = 3;
  lv[9] = 1;
  lv[16] = 10;
  lv[17] = 1;
  struct Case {
    ui::Component* button;
    ui::Component* box;
    std::vector<int> shown;
  };
  // Skill 1 is expected although the test gives it no level; the others need a level of at least
  // 1.
  const Case cases[] = {{&f().battle.w1_b, &f().w_box, {1, 2}},
                        {&f().battle.w2_b, &f().m_box, {9, 16}},
                        {&f().battle.w3_b, &f().t_box, {17}}};
  // The boxes are not reset between presses, so the second and third press also prove that the
  // family opened before is closed.
  for (const Case& c : cases) {
    SCOPED_TRACE(c.box->name());
    host.sounds.clear();
    c.button->on_click();
    EXPECT_EQ(host.sounds, std::vector<std::string>{"1.wav"});
    for (ui::Component* b : {&f().w_box, &f().m_box, &f().t_box})
      EXPECT_EQ(b->visible(), b == c.box) << b->name();
    EXPECT_FALSE(f().shop_box.visible());
    EXPECT_TRUE(f().about_box.visible());
    EXPECT_TRUE(f().battle_box.visible()) << "the player may switch families";
  }
  // One pass over all 24 buttons is enough here, because each family has been opened once by now.
  for (int k = 1; k <= 24; ++k)
    EXPECT_EQ(f().battle.w(k).visible(), k == 1 || k == 2 || k == 9 || k == 16 || k == 17) << "w" << k;
  lv[2] = 0;  // a button once shown stays
  f().battle.w1_b.on_click();
  EXPECT_TRUE(f().battle.w(2).visible());
}

// The cost is k / 2; only a cost above the MP refuses, and a refusal changes nothing. A skill
// that costs nothing goes even with the MP drained below 0.
TEST_F(Commands, MpCheckRefusesOnlyWhenTheCostIsAboveTheMp) {
  struct Case {
    int skill, mp;
    bool allowed;
  };
  // The half is rounded down: skill 13 costs 6, so 6 MP is just enough and 5 is refused, while
  // skill 8 costs 4.
  const Case cases[] = {{1, 0, true},  {1, -3, true}, {8, 4, true},  {8, -3, false},
                        {8, 3, false}, {13, 6, true},  {13, 5, false}};
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << "skill " << c.skill << " mp " << c.mp);
    g().my.mp = c.mp;
    // An allowed click closes the panel and the attack box and opens the target box, so all three
    // are put back before each case.
    f().battle_box.set_visible(true);
    f().w_box.set_visible(true);
    f().e_who_box.set_visible(false);
    enemy(1, "スライム", 10);
    hover(c.skill);
    EXPECT_EQ(g().sel_skill, c.skill);
    click(c.skill);
    if (c.allowed) {
      EXPECT_TRUE(said().empty());
      EXPECT_FALSE(f().battle_box.visible());
      EXPECT_FALSE(f().w_box.visible());
      EXPECT_TRUE(f().e_who_box.visible()) << "skills with a target open the target box";
    } else {
      EXPECT_EQ(said(), lines({"Mpが足りません"}));
      EXPECT_TRUE(f().battle_box.visible());
      EXPECT_TRUE(f().w_box.visible());
      EXPECT_EQ(g().my.mp, c.mp);
    }
  }
}

TEST_F(Commands, TargetBoxOffersLivingEnemiesAndCutsLongNamesByBytes) {
  enemy(1, "ABCDEFGHIJ", 5);       // 10 bytes: whole
  enemy(2, "ABCDEFGHIJK", 5);      // 11 bytes: 8 and ".."
  enemy(3, "倒れた", 5).e_hp = 0;  // not offered though named
  enemy(4, "ｽﾗｲﾑ大王さま", 5);     // 4 + 8 bytes: the cut splits 大王さま by bytes
  // A fallen enemy's name is not written to its button, so this older caption survives and is then
  // cut: 12 bytes become 前回のな and two dots.
  f().battle.e(3).set_caption("前回のなまえ");
  battle::show_target_box(g());
  EXPECT_TRUE(f().e_who_box.visible());
  EXPECT_EQ(f().battle.e(1).caption(), "ABCDEFGHIJ");
  EXPECT_EQ(f().battle.e(2).caption(), "ABCDEFGH..");
  EXPECT_FALSE(f().battle.e(3).visible());
  EXPECT_EQ(f().battle.e(3).caption(), std::string("前回のなまえ").substr(0, 8) + "..")
      << "hidden ones are cut too";
  EXPECT_EQ(f().battle.e(4).caption(), std::string("ｽﾗｲﾑ大王さま").substr(0, 8) + "..");
  EXPECT_TRUE(f().battle.e(4).visible());
}

TEST_F(Commands, TargetHoverMarksTheQuarterAndCancelReturnsToThePanel) {
  for (int s = 1; s <= 4; ++s) enemy(s, "敵", 5);
  battle::show_target_box(g());
  // Hidden by hand so that the cancel button has to bring it back.
  f().battle_box.set_visible(false);
  const int left = f().cg.left(), top = f().cg.top();
  // The empty first entry lets slots 1 to 4 index the array directly.
  const std::pair<int, int> at[5] = {
      {}, {left + 42, top}, {left + 142, top}, {left + 42, top + 100}, {left + 142, top + 100}};
  for (int s = 1; s <= 4; ++s) {
    f().battle.e(s).on_mouse_move(1, 1);
    EXPECT_EQ(std::make_pair(f().mark.left(), f().mark.top()), at[s]);
    // enemy_labels() counts from 0, so slot t has its label at t - 1; only the hovered slot's
    // label is opaque.
    for (int t = 1; t <= 4; ++t) EXPECT_EQ(f().enemy_labels()[t - 1]->transparent(), t != s);
  }
  // Over the free area of the box the marker goes and the labels clear.
  f().e_who_box.on_mouse_move(1, 200);
  EXPECT_EQ(f().mark.left(), -100);
  for (auto* l : f().enemy_labels()) EXPECT_TRUE(l->transparent());
  // A value other than 0 shows that cancelling keeps the selection.
  g().sel_skill = 5;
  host.sounds.clear();
  f().battle.Button8.on_click();
  EXPECT_FALSE(f().e_who_box.visible());
  EXPECT_TRUE(f().battle_box.visible());
  EXPECT_FALSE(f().w_box.visible()) << "the player starts again from a family";
  EXPECT_EQ(g().sel_skill, 5);
  EXPECT_EQ(host.sounds, std::vector<std::string>{"1.wav"});
}

TEST_F(Commands, HoverOffTheAttackBoxClearsTheSkillButNotInTheOthers) {
  hover(3);
  // Moving onto the bare part of the attack box drops skill 3 again.
  f().w_box.on_mouse_move(1, 1);
  EXPECT_EQ(g().sel_skill, 0);
  hover(10);
  EXPECT_FALSE(f().m_box.on_mouse_move) << "the magic box has no handler of its own";
  EXPECT_EQ(g().sel_skill, 10);
}

// A click reached without a hover (on a button that appeared under the pointer) uses what sel_skill holds, and the
// button's own skill when nothing is selected, never a skill 0.
TEST_F(Commands, ClickWithoutHoverUsesTheSelectionOrTheButtonsOwnSkill) {
  // Job 26 is past the job tables, so this enemy draws no action and simply flicks.
  enemy(1, "スライム", 10, 0, 26);
  g().my.skill_lv[2] = 1;
  g().sel_skill = 9;
  g().my.mp = 20;
  g().my.def = 100;
  rng.expect(2, 0);  // the enemy's flick after 魔術
  no_assist();
  f().battle.w(2).on_click();
  EXPECT_EQ(g().sel_skill, 9) << "the hovered skill is used, as the design says";
  EXPECT_FALSE(f().e_who_box.visible()) << "魔術 needs no target";
  // With nothing selected the same button falls back to skill 2, which does need a target.
  g().sel_skill = 0;
  f().battle_box.set_visible(true);
  f().battle.w(2).on_click();
  EXPECT_EQ(g().sel_skill, 2);
  EXPECT_TRUE(f().e_who_box.visible());
}
