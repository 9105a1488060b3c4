/*
 * Drives ui::refresh_status through the headless game: a test writes values into the hero, enemy,
 * area or table records, refreshes, then reads back captions, colours, visibility and the record
 * itself. The record matters as much as the labels, because a refresh also clamps values, levels
 * skills up and hands out rewards. Some results therefore show only at the second refresh, and
 * several tests refresh twice for that reason. The last test plays one list of changes on three
 * games to hold ui::status_tick to what refreshing on every tick gives.
 */
#include <gtest/gtest.h>

#include "support/game_fixture.h"
#include "text/cp932.h"
#include "ui/message.h"
#include "ui/status.h"

namespace {

// A hero whose values lie inside their limits and below the reward thresholds, so a test sees just
// the clamps and messages it provokes. msg_wait is 700 because the pause test counts it into its
// expected time.
struct Status : GameFixture {
  Status() {
    auto& my = g().my;
    my.hero_name = "ライズ";
    my.spirit_name = "ｽﾀｰﾀﾞﾝｽ";
    my.max_hp = 60;
    my.hp = 60;
    my.max_mp = 10;
    my.mp = 10;
    my.lv = 1;
    my.life = 100;
    my.spirits = 15;
    my.money = 10;
    my.msg_wait = 700;
    // Level names that say which record they are, so a wrong index shows.
    for (int i = 0; i < game::magic_count; ++i) g().tables.magic_table[i].name = "L" + text::dec(i);
    // The rewards tested below are items 290 to 293 and 298, and their messages quote these names.
    for (int i = 290; i <= 298; ++i) g().tables.item_table[i].name = "ご褒美" + text::dec(i);
    g().tables.job_table[3] = "ねこ使い";
  }
  // Line n of the status label, counted from 0: with "ライズ\rLv…\rHp：60/60", n = 2 skips two '\r'
  // and gives the Hp line. The last line works too, as substr stops at the end of the string. n
  // must be below the number of lines, since a failed find gives npos, and npos + 1 wraps to 0.
  // Searching bytes cannot cut a character, because no trail byte in code page 932 is as low as
  // '\r'.
  std::string state_line(int n) {
    std::string s = f().state_l.caption();
    size_t start = 0;
    for (int i = 0; i < n; ++i) start = s.find('\r', start) + 1;
    return s.substr(start, s.find('\r', start) - start);
  }
};

}  // namespace

TEST_F(Status, StarsAndFlagsUnlockButtonsThatStayVisible) {
  const std::pair<const char*, int> thresholds[] = {{"card_b", 1},  {"ken_b", 5},   {"toy_b", 10},
                                                    {"bokujyo_b", 20}, {"f_b2", 30}, {"f_b", 40},
                                                    {"dougu_b", 50}, {"map8", 60},  {"yado_b", 70}};
  // Both sides of each threshold: the count just below it and the count itself, such as 4 and 5
  // for ken_b.
  for (int stars : {0, 1, 4, 5, 9, 10, 19, 20, 29, 30, 39, 40, 49, 50, 59, 60, 69, 70}) {
    SCOPED_TRACE(stars);
    // A new game for each count, because a button once shown stays shown and would hide a wrong
    // threshold. g() and f() go through the game pointer, so they follow the swap.
    auto fresh = make();
    game.swap(fresh);
    g().my.stars = stars;
    ui::refresh_status(g());
    for (auto [name, needed] : thresholds) EXPECT_EQ(f().find(name)->visible(), stars >= needed) << name;
    EXPECT_FALSE(f().map1.visible());
  }
  EXPECT_TEXT(f().f_l.caption(), "9000円／ｵｸﾀﾋﾞｱﾝの別ver.");
  EXPECT_TEXT(f().f_l2.caption(), "1000円／ロラン");

  // The new star shop needs both the flag and 80 stars; losing stars hides nothing.
  g().my.stars = 80;
  // 80 stars without the flag leave map1 hidden; the flag set below completes the pair.
  ui::refresh_status(g());
  EXPECT_FALSE(f().map1.visible());
  g().my.area_flags[0] = 1;
  ui::refresh_status(g());
  EXPECT_TRUE(f().map1.visible());
  EXPECT_TRUE(f().map0.visible());
  // Neither map1 (80 stars) nor yado_b (70 stars) is hidden again at 0 stars: a refresh shows
  // buttons but does not take these back.
  g().my.stars = 0;
  ui::refresh_status(g());
  EXPECT_TRUE(f().map1.visible());
  EXPECT_TRUE(f().yado_b.visible());
}

TEST_F(Status, MapButtonsFollowTheAreaFlags) {
  auto& a = g().my.area_flags;
  a[9] = 1;  // arena 1 needs area 2 beaten as well
  a[12] = 1;
  ui::refresh_status(g());
  EXPECT_FALSE(f().map9.visible());
  EXPECT_FALSE(f().map12.visible());
  // Flags 9 and 12 were set above without effect; with these five set as well, both arenas appear
  // at the next refresh.
  a[3] = a[4] = a[5] = a[6] = a[7] = 1;
  ui::refresh_status(g());
  for (const char* name : {"map3", "map4", "map5", "map6", "map7", "map9", "map12"}) EXPECT_TRUE(f().find(name)->visible()) << name;
  EXPECT_FALSE(f().map10.visible());
  g().my.lv = 101;  // with area 3 beaten: arena 2 opens for good
  g().my.stars = 200;
  ui::refresh_status(g());
  // The refresh itself writes flags 10 and 11 into the record. That is what keeps the arenas open
  // once level and stars drop again below.
  EXPECT_EQ(a[10], 1);
  EXPECT_EQ(a[11], 1);
  EXPECT_TRUE(f().map10.visible());
  EXPECT_TRUE(f().map11.visible());
  g().my.lv = 5;
  g().my.stars = 0;
  ui::refresh_status(g());
  EXPECT_EQ(a[10], 1);
  EXPECT_EQ(a[11], 1);
}

TEST_F(Status, HeroLabelShowsTheEntryValuesThenClamps) {
  auto& my = g().my;
  // Most values start just over their limit, such as def 1001 against 1000 and life 151 against
  // 150. attr_water sits exactly on its 99 and must stay there.
  my.hp = 75;
  my.mp = 14;
  my.atk = 120;
  my.mag = 100;
  my.def = 1001;
  my.life = 151;
  my.attr_sun = 100;
  my.attr_water = 99;
  my.attr_magic = 250;
  my.attr_angel = 101;
  my.luck = 3;
  my.money = -5;
  ui::refresh_status(g());
  // The caption is built before the clamps, so it still reads 75/60 and 120 while the record
  // already holds 60 and 99 after the same call.
  EXPECT_TEXT(f().state_l.caption(), "ライズ\rLv：1　exp：0/100\rHp：75/60\r\rMp：14/10\r\r攻撃：120 魔力：100\r防御：1001 　運：3\r寿命：151\r\r"
            "精霊【ｽﾀｰﾀﾞﾝｽ】△15");
  EXPECT_TEXT(f().z_l.caption(), "属性：陽100 水99 魔250 天101");
  EXPECT_TEXT(f().state_l2.caption(), "0円");  // money below 1 is zero before it is shown
  EXPECT_EQ(my.hp, 60);
  EXPECT_EQ(my.mp, 10);
  EXPECT_EQ(my.atk, 99);
  EXPECT_EQ(my.mag, 99);
  EXPECT_EQ(my.def, 1000);
  EXPECT_EQ(my.life, 150);
  EXPECT_EQ(my.attr_sun, 99);
  EXPECT_EQ(my.attr_water, 99);
  EXPECT_EQ(my.attr_magic, 99);
  EXPECT_EQ(my.attr_angel, 99);
  // The gauges take the clamped values, unlike the label: position 60 beside a text of 75/60.
  EXPECT_EQ(f().hp_l.position(), 60);
  EXPECT_EQ(f().hp_l.max(), 60);
  EXPECT_EQ(f().mp_l.position(), 10);
  // The second refresh starts from the clamped record, so only now does the label read 60/60.
  ui::refresh_status(g());
  EXPECT_EQ(state_line(2), "Hp：60/60");
}

TEST_F(Status, HitPointColourFollowsATenthOfTheMaximum) {
  struct Case {
    int max_hp, hp;
    platform::Color colour;
    int hp_after;
  };
  // Red begins at a tenth of the maximum: of 60 that is 6, so 7 is white and 6 red. A tenth of 9
  // is less than 1, so 1 stays white. Zero and below are maroon and stored as 0. With a maximum of
  // -20, 5 is coloured white and then cut to -20, so the floor of 0 is not applied after the cap.
  const Case cases[] = {
      {60, 7, platform::colors::white, 7},  {60, 6, platform::colors::red, 6},
      {60, 1, platform::colors::red, 1},    {60, 0, platform::colors::maroon, 0},
      {60, -5, platform::colors::maroon, 0}, {9, 1, platform::colors::white, 1},
      {9, 0, platform::colors::maroon, 0},  {-20, 5, platform::colors::white, -20},
  };
  for (const Case& c : cases) {
    // Both values are set for each case, since the refresh before may have rewritten hp.
    g().my.max_hp = c.max_hp;
    g().my.hp = c.hp;
    ui::refresh_status(g());
    EXPECT_EQ(f().state_l.font_color(), c.colour) << c.max_hp << " " << c.hp;
    EXPECT_EQ(g().my.hp, c.hp_after) << c.max_hp << " " << c.hp;
  }
  // MP may stay negative.
  g().my.mp = -3;
  ui::refresh_status(g());
  EXPECT_EQ(g().my.mp, -3);
}

TEST_F(Status, EnemyLabels) {
  // Slot 2 fills e_state2, while e_state stays hidden. As with the hero, the first caption shows
  // 30/20 and the clamp to 20 appears in the next one.
  game::tenemy& e = g().units[2];
  e.e_name = "ポチ";
  e.e_spirit_name = "小石";
  e.e_lv = 4;
  e.e_hp = 30;
  e.e_max_hp = 20;
  e.e_mp = 2;
  e.e_max_mp = 5;
  e.e_attr = 2;
  e.e_job = 3;
  e.e_spirits = 11;
  e.e_ailment = 2;
  ui::refresh_status(g());
  EXPECT_FALSE(f().e_state.visible());
  ASSERT_TRUE(f().e_state2.visible());
  EXPECT_TEXT(f().e_state2.caption(), "▼:ポチ／ねこ使い\rLv:4\rHp:30/20\rMp:2/5\r精霊【小石】△11\r属性 <水><毒>");
  EXPECT_EQ(e.e_hp, 20);
  // Job 26 reads キャット, a name this test never puts into job_table, where it fills just entry 3.
  // Ailment 0 drops the last tag from the caption.
  e.e_job = 26;
  e.e_ailment = 0;
  ui::refresh_status(g());
  EXPECT_TEXT(f().e_state2.caption(), "▼:ポチ／キャット\rLv:4\rHp:20/20\rMp:2/5\r精霊【小石】△11\r属性 <水>");
  // Ailment 9 marks the enemy as gone: the label disappears although the slot still holds its name
  // and 20 hit points.
  e.e_ailment = 9;
  ui::refresh_status(g());
  EXPECT_FALSE(f().e_state2.visible());
}

TEST_F(Status, SkillInformationOfTheHoveredSkill) {
  // Each skill has ten records in a row, so the index is (skill - 1) * 10 + level - 1: skill 3 at
  // level 1 gives 20, at level 2 gives 21 and at level 10 gives 29.
  auto& m = g().tables.magic_table[20];  // skill 3, level 1
  m.power = "12";
  m.mp_cost = "1";
  m.comment = "0";
  g().my.skill_lv[3] = 2;
  g().my.skill_exp[3] = 7;
  g().sel_skill = 3;
  ui::refresh_status(g());
  EXPECT_TEXT(f().w_name.caption(), "弓矢狼\r【L21】");
  EXPECT_TEXT(f().w_lv.caption(), "Lv.2");
  EXPECT_TEXT(f().w_exp.caption(), "7exp");
  EXPECT_EQ(f().w_exp2.position(), 7);
  EXPECT_TRUE(f().w_exp2.visible());
  EXPECT_EQ(f().w_exp2.fore_color(), platform::rgb(0, 128, 255));
  // Power and cost come from record 20, the skill's first, though the name above comes from record
  // 21 for level 2.
  EXPECT_TEXT(f().w_about.caption(), "精霊力：12／消費Mp：1\r");
  EXPECT_EQ(m.comment, "");  // a comment of "0" is emptied in the table

  // Level 12 is cut to 10 and the experience emptied before the labels are written, so this same
  // refresh already names L29 and not L31.
  g().my.skill_lv[3] = 12;
  g().my.skill_exp[3] = 4;
  ui::refresh_status(g());
  EXPECT_EQ(g().my.skill_lv[3], 10);
  EXPECT_EQ(g().my.skill_exp[3], 0);
  EXPECT_TEXT(f().w_lv.caption(), "Max");
  EXPECT_TEXT(f().w_exp.caption(), "Max");
  EXPECT_EQ(f().w_exp2.fore_color(), platform::rgb(255, 0, 255));
  EXPECT_TEXT(f().w_name.caption(), "弓矢狼\r【L29】");

  // 0 stands for no hovered skill: the name is emptied and the gauge hidden.
  g().sel_skill = 0;
  ui::refresh_status(g());
  EXPECT_EQ(f().w_name.caption(), "");
  EXPECT_FALSE(f().w_exp2.visible());
}

TEST_F(Status, SeveralSkillsLevelUpInOrderAndEachRewardIsGivenOnce) {
  auto& my = g().my;
  // Ten experience points make a level. Skill 1 goes from 9 to 10, which also teaches skill 17;
  // skill 5 goes from 3 to 4, and its 2 points beyond ten are dropped, not carried over.
  my.skill_lv[1] = 9;
  my.skill_exp[1] = 10;
  my.skill_lv[5] = 3;
  my.skill_exp[5] = 12;
  ui::refresh_status(g());
  // The order is skill by skill: the level-up of skill 1 and both messages of its reward come
  // before the level-up of skill 5.
  ASSERT_EQ(host.messages.size(), 4u);
  EXPECT_TEXT(host.messages[0], "【L8】\r↓\r【L9】へLvup！");
  EXPECT_TEXT(host.messages[1], "なんと・・・・");
  EXPECT_TEXT(host.messages[2], "【でこぴん２】を修得した！");
  EXPECT_TEXT(host.messages[3], "【L42】\r↓\r【L43】へLvup！");
  EXPECT_EQ(my.skill_lv[1], 10);
  EXPECT_EQ(my.skill_lv[17], 1);
  EXPECT_EQ(my.skill_lv[5], 4);
  EXPECT_EQ(my.skill_exp[1], 0);
  EXPECT_EQ(my.skill_exp[5], 0);

  // A level reached without a level-up in this pass grants nothing until the next level-up.
  host.messages.clear();
  my.skill_lv[3] = 10;
  ui::refresh_status(g());
  EXPECT_TRUE(host.messages.empty());
  EXPECT_EQ(my.item_count[298], 0);
  // A level-up of another skill is enough to start the reward check, which now finds skill 3 at
  // level 10. Its three messages are the level-up, the opening line and the item.
  my.skill_exp[8] = 10;
  ui::refresh_status(g());
  ASSERT_EQ(host.messages.size(), 3u);
  EXPECT_TEXT(host.messages[2], "【ご褒美298】を入手した！");
  EXPECT_EQ(my.item_count[298], 1);
  host.messages.clear();
  my.skill_exp[8] = 10;
  ui::refresh_status(g());
  EXPECT_EQ(host.messages.size(), 1u);  // only the level-up itself
}

TEST_F(Status, RewardsPauseAfterTheirSecondMessage) {
  g().my.money = 100000;
  // Headless time is the host's own clock, so the pauses can be checked to the millisecond.
  const auto t0 = host.clock;
  ui::refresh_status(g());
  ASSERT_EQ(host.messages.size(), 2u);
  EXPECT_TEXT(host.messages[1], "【ご褒美291】を入手した！");
  // Both messages typed and paused, then the reward's own 300 ms.
  const std::string m0 = host.messages[0], m1 = host.messages[1];
  // Typing takes 10 ms for every two bytes, rounded up, and one step more. The second message has
  // 25 bytes in code page 932, so 13 + 1 steps or 140 ms. 1400 is msg_wait twice.
  EXPECT_EQ(host.clock - t0, 10 * ((m0.size() + 1) / 2 + 1) + 10 * ((m1.size() + 1) / 2 + 1) + 1400 + 300);
  // The item already held keeps the reward from coming again, though the money is still there.
  ui::refresh_status(g());
  EXPECT_EQ(host.messages.size(), 2u);
}

TEST_F(Status, TotalsRewardsInTheirOrder) {
  auto& my = g().my;
  // The levels are set directly, with no experience, so no level-up message mixes with the rewards
  // counted below.
  for (int k = 1; k <= 24; ++k) my.skill_lv[k] = 10;
  my.escape_count = 100;
  my.spirits = 100000;
  my.money = 100000;
  my.stars = 100;
  // With skill 22 already held, the hundred stars do not teach it. Its lone message would shift
  // the pairs read below.
  my.skill_lv[22] = 10;
  ui::refresh_status(g());
  std::vector<std::string> got;
  // Each of these rewards types two messages and names its item in the second, hence the odd
  // indexes. Item 291 comes last, so the order is not that of the item numbers.
  for (size_t i = 1; i < host.messages.size(); i += 2) got.push_back(host.messages[i]);
  EXPECT_EQ(got, (std::vector<std::string>{"【ご褒美290】を入手した！", "【ご褒美292】を入手した！", "【ご褒美293】を入手した！",
                                           "【ご褒美291】を入手した！"}));
  for (int i : {290, 291, 292, 293}) EXPECT_EQ(my.item_count[i], 1) << i;
}

TEST_F(Status, TheCardSkillComesWithAHundredStars) {
  g().my.stars = 100;
  ui::refresh_status(g());
  // The skill is taught at level 1 with a single message. Once it is held, the next refresh stays
  // silent.
  EXPECT_EQ(g().my.skill_lv[22], 1);
  ASSERT_EQ(host.messages.size(), 1u);
  EXPECT_TEXT(host.messages[0], "【カード化】の技を修得した！");
  ui::refresh_status(g());
  EXPECT_EQ(host.messages.size(), 1u);
  EXPECT_TEXT(f().star_l.caption(), "Star 100個");
  EXPECT_TEXT(f().star_cl.caption(), "100個の星が天へ昇った････");
}

TEST_F(Status, TheDungeonLabelShowsTheDistanceLeft) {
  g().area.area_name = "ゆめの国";
  g().area.area_length = 30;
  g().area.area_pos = 1;
  ui::refresh_status(g());
  EXPECT_TEXT(f().d_state.caption(), "ゆめの国\r残り距離：29km");
}

TEST_F(Status, ARefreshWithNothingChangedChangesNoComponent) {
  // The first refresh brings the labels up to date; the second must then leave every component's
  // revision number alone, even where it sets the same value again.
  ui::refresh_status(g());
  std::vector<unsigned> before;
  for (auto* c : f().all()) before.push_back(c->revision());
  ui::refresh_status(g());
  size_t i = 0;
  for (auto* c : f().all()) EXPECT_EQ(c->revision(), before[i++]) << c->name();
}

// The 10 ms tick skips its work while nothing changes; what it shows after any change, and what it
// leaves in the record, is what refreshing on every tick shows and leaves: headless, and in the
// window, which counts each handler as it starts it (each change below is a handler's, and each
// tick and each of the other timers one of its own).
TEST_F(Status, TheTickShowsWhatARefreshOnEveryTickShows) {
  // Three games start from equal records and tables: g() ticks headless, windowed ticks with its
  // handlers counted, and every_tick refreshes each time as the reference.
  auto every_tick = make();
  every_tick->my = g().my;
  every_tick->tables = g().tables;
  auto windowed = make();
  windowed->my = g().my;
  windowed->tables = g().tables;
  // Puts the state of all components into one text, a line for each, so two games compare as
  // strings and a mismatch names the component.
  auto screen = [](ui::Game& x) {
    std::string s;
    for (auto* c : x.form.all())
      s += c->name() + (c->visible() ? " shown " : " hidden ") + c->caption() + " " + text::dec(c->font_color().r) +
           "," + text::dec(c->font_color().g) + " " + text::dec(c->position()) + "/" + text::dec(c->max()) + "\n";
    return s;
  };
  // The steps build on one another within a game, so their order matters: the enemy hit, gone and
  // back is the one an earlier step placed in slot 2.
  const struct {
    const char* what;
    std::function<void(ui::Game&)> change;
  } steps[] = {
      {"nothing", [](ui::Game&) {}},
      {"hit points over the maximum (shown, then clamped)", [](ui::Game& x) { x.my.hp = 75; }},
      {"an enemy over its maximum",
       [](ui::Game& x) {
         x.units[2].e_name = "アルバ";
         x.units[2].e_job = 3;
         x.units[2].e_max_hp = 10;
         x.units[2].e_hp = 12;
       }},
      {"the enemy hit", [](ui::Game& x) { x.units[2].e_hp = 5; }},
      {"an enemy gone, its numbers left in its slot", [](ui::Game& x) {
         x.units[2].e_ailment = 9;
         x.units[2].e_hp = 3;
       }},
      {"the gone enemy back", [](ui::Game& x) { x.units[2].e_ailment = 0; }},
      {"an empty slot's numbers", [](ui::Game& x) { x.units[4].e_hp = 40; }},
      {"a skill hovered", [](ui::Game& x) { x.sel_skill = 3; }},
      {"a step in the area", [](ui::Game& x) {
         x.area.area_name = "ゆめの国";
         x.area.area_length = 30;
         x.area.area_pos = 4;
       }},
      {"another rule's caption on the status", [](ui::Game& x) { x.form.state_l.set_caption("？"); }},
      // The mark's blink alone is no reason to refresh; with any other change it still is.
      {"the mark's blink", [](ui::Game& x) { ui::Timer1Timer(x); }},
      {"the mark's blink and another rule's caption", [](ui::Game& x) {
         ui::Timer1Timer(x);
         x.form.state_l.set_caption("？");
         ui::Timer1Timer(x);
       }},
      {"an unlocked button hidden by a panel", [](ui::Game& x) {
         // Three stars are enough for card_b, so the refresh shows the button again after the
         // handler hid it, and the tick must notice that.
         x.my.stars = 3;
         x.form.card_b.set_visible(false);
       }},
      {"a skill's level up, with its message", [](ui::Game& x) { x.my.skill_exp[3] = 10; }},
      {"an ailment", [](ui::Game& x) { x.my.hero_state = 2; }},
      {"money enough for a one-time reward", [](ui::Game& x) { x.my.money = 100000; }},
      {"the reward's item used up (given again)", [](ui::Game& x) { x.my.item_count[291] = 0; }},
      // What the status does not show: were it to show any of it, the tick would have to see it.
      {"the record's other fields", [](ui::Game& x) {
         x.my.pet_name = "ジャウ";
         x.my.pet_str = x.my.pet_wis = x.my.pet_life = x.my.pet_friendship = 7;
         x.my.toys[3] = 1;
         x.my.item_flags[40] = 1;
         x.my.item_count[40] = 2;
         x.my.play_ticks += 1;
         x.my.msg_wait = 300;
       }},
  };
  // One game after the other: the window's change count is shared, and a change in one would
  // wake the other's tick.
  auto play = [&](ui::Game& x, void (*tick)(ui::Game&), bool counted) {
    std::vector<std::string> seen;
    // The other timers, as wired, each a handler of its own: the blink, the pet's text, the empty one.
    auto idle_timers = [&] {
      for (auto* t : {&x.form.Timer1, &x.form.Timer3, &x.form.Timer4}) {
        // The count goes up before the handler runs, as in the window. The headless games leave it
        // untouched.
        if (counted) ++x.handlers_started;
        t->on_timer();
      }
    };
    for (const auto& step : steps) {
      if (counted) ++x.handlers_started;
      step.change(x);
      // One tick is not enough, because a refresh can change the record it has just shown: after
      // hp = 75 the first shows 75/60 and the second 60/60. The middle tick follows the one before
      // it with no other timer in between.
      for (int n = 0; n < 3; ++n) {
        if (n != 1) idle_timers();
        if (counted) ++x.handlers_started;
        tick(x);
        seen.push_back(std::string(step.what) + ", tick " + text::dec(n) + "\n" + screen(x));
      }
    }
    return seen;
  };
  const auto ticked = play(g(), ui::status_tick, false);
  const auto in_window = play(*windowed, ui::status_tick, true);
  const auto refreshed = play(*every_tick, ui::refresh_status, false);
  // Equal lengths first, since the loop below uses one index for all three lists.
  ASSERT_EQ(ticked.size(), refreshed.size());
  ASSERT_EQ(in_window.size(), refreshed.size());
  for (size_t i = 0; i < ticked.size(); ++i) {
    EXPECT_TEXT(ticked[i], refreshed[i]);
    EXPECT_TEXT(in_window[i], refreshed[i]);
  }
  // Equal screens do not prove equal records, so clamps, levels and rewards left in the hero and
  // in the enemy slots are compared too.
  EXPECT_TRUE(g().my == every_tick->my);
  EXPECT_TRUE(g().units == every_tick->units);
  EXPECT_TRUE(windowed->my == every_tick->my);
  EXPECT_TRUE(windowed->units == every_tick->units);
}
