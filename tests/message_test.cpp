/*
 * Checks the message line and the controls around it: typing, the pause after a message, the track
 * bar that sets it, the blinking mark and the hover selection. The typing tests hook the host's
 * repaint to collect the caption at each step, and compare clock readings to get the time spent.
 */
#include <gtest/gtest.h>

#include "support/game_fixture.h"
#include "ui/message.h"

namespace {

using Message = GameFixture;

}  // namespace

// The caption at every step, and the time it took: two bytes a step, 10 ms a step, then the pause.
TEST_F(Message, TypesTwoBytesAStep) {
  struct Case {
    const char* what;
    std::string text;
    // The caption at each repaint, beginning with the empty line; partial characters are written
    // as their raw CP932 lead byte.
    std::vector<std::string> steps;
  };
  const Case cases[] = {
      {"empty", "", {""}},
      {"one byte", "A", {"", "A"}},
      {"all double-byte", "ライズ", {"", "ラ", "ライ", "ライズ"}},
      // After a half-width character the cut falls inside the next character until the step after.
      {"mixed", "ｱ精霊", {"", "ｱ\x90", "ｱ精\x97", "ｱ精霊"}},
      {"carriage return inside", "あ\rい", {"", "あ", "あ\r\x82", "あ\rい"}},
      {"odd length ends whole", "abc", {"", "ab", "abc"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    std::vector<std::string> seen;
    host.on_repaint = [&] { seen.push_back(f().moji_l.caption()); };
    g().my.msg_wait = 700;
    const auto t0 = host.clock;
    ui::show_message(g(), c.text);
    EXPECT_EQ(seen, c.steps);
    // Rounds an odd length up and adds one for the empty first step: "abc" gives (3 + 1) / 2 + 1 =
    // 3 steps, so 30 ms of typing plus the 700 ms pause.
    EXPECT_EQ(seen.size(), (c.text.size() + 1) / 2 + 1);
    EXPECT_EQ(host.clock - t0, 10 * static_cast<long long>(seen.size()) + 700);
    EXPECT_EQ(g().type_pos, 0);
    EXPECT_EQ(f().moji_l.caption(), c.text);
  }
  ASSERT_EQ(host.messages.size(), std::size(cases));
  EXPECT_EQ(host.messages[2], "ライズ");
}

TEST_F(Message, ANewMessageStartsFromAnEmptyLineAndAOneOffPauseIsRestored) {
  std::vector<std::string> seen;
  host.on_repaint = [&] { seen.push_back(f().moji_l.caption()); };
  g().my.msg_wait = 500;
  ui::show_message(g(), "まえ");
  // Drops the first message's steps, so that front() below belongs to the second one.
  seen.clear();
  const auto t0 = host.clock;
  ui::show_message_wait(g(), "あと", 0);
  EXPECT_EQ(seen.front(), "");
  EXPECT_EQ(host.clock - t0, 30);  // three steps, no pause
  EXPECT_EQ(g().my.msg_wait, 500);
}

TEST_F(Message, TheTrackBarSetsThePause) {
  // Each position adds 100 ms to a base of 200, so 5 gives 200 + 500 = 700.
  const std::pair<int, int> cases[] = {{0, 200}, {5, 700}, {10, 1200}};
  for (auto [position, wait] : cases) {
    f().e_sp_l.set_position(position == 5 ? 4 : 5);  // move away first so the change fires
    f().e_sp_l.set_position(position);
    EXPECT_EQ(g().my.msg_wait, wait) << position;
  }
}

TEST_F(Message, OpeningTheHelpPagePutsTheTrackBarAtTheSavedPause) {
  const std::pair<int, int> cases[] = {{700, 5}, {200, 0}, {1200, 10}};
  for (auto [wait, position] : cases) {
    g().my.msg_wait = wait;
    f().BitBtn3.on_click();
    EXPECT_TRUE(f().help_box.visible());
    EXPECT_EQ(f().e_sp_l.position(), position) << wait;
    // Placing the bar must not alter the pause it was read from.
    EXPECT_EQ(g().my.msg_wait, wait);
    f().BitBtn2.on_click();
    EXPECT_FALSE(f().help_box.visible());
  }
  // Three rounds, each with one sound for opening and one for closing.
  EXPECT_EQ(host.sounds, std::vector<std::string>(6, "1.wav"));
}

TEST_F(Message, TheMarkBlinks) {
  f().mark.set_visible(true);
  f().Timer1.on_timer();
  EXPECT_FALSE(f().mark.visible());
  f().Timer1.on_timer();
  EXPECT_TRUE(f().mark.visible());
}

TEST_F(Message, MovingOverTheBarePanelClearsTheHoveredSkill) {
  g().sel_skill = 5;
  f().w_box.on_mouse_move(3, 3);
  EXPECT_EQ(g().sel_skill, 0);

  // While a target is being chosen the selection stays; the highlight goes.
  g().sel_skill = 5;
  f().e_who_box.set_visible(true);
  // The mark and the highlight start away from their resting state, so the checks below prove that
  // the move reset them.
  f().mark.move_to(20, 20);
  f().e_state2.set_transparent(false);
  f().window.on_mouse_move(3, 3);
  EXPECT_EQ(g().sel_skill, 5);
  EXPECT_EQ(f().mark.left(), -100);
  EXPECT_EQ(f().mark.top(), -100);
  EXPECT_TRUE(f().e_state2.transparent());
}
