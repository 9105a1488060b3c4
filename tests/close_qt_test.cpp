// A close that comes while a long handler runs: the rest of it runs without its pauses, its
// questions are answered No, and the save is the state the handler would have reached.
#include <gtest/gtest.h>

#include <QApplication>
#include <QElapsedTimer>
#include <QMessageBox>
#include <QTimer>

#include "app/frontend.h"
#include "app/qt_host.h"
#include "game/save.h"
#include "platform/headless_host.h"
#include "platform/random.h"
#include "support/program_dir.h"
#include "ui/lifecycle.h"
#include "ui/message.h"
#include "ui/pacing.h"
#include "wiring/wiring.h"

namespace {

// One application for the whole test program, whichever window test comes first.
void qt() {
  static int argc = 1;
  static char name[] = "luminacle3_tests";
  static char* argv[] = {name, nullptr};
  if (QCoreApplication::instance()) return;
  if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
  new QApplication(argc, argv);
}

game::tmy hero() {
  game::tmy my;
  my.max_hp = my.hp = 60;
  my.max_mp = my.mp = 10;
  my.money = 40;
  my.lv = 2;
  my.msg_wait = 700;
  return my;
}

// A chain of level-up messages with an animation after each and a spirit's offer midway: about
// 25 seconds when nobody hurries it. Every step draws a number, so a skipped or repeated step
// shows in the save.
void level_up_chain(ui::Game& g) {
  for (int i = 0; i < 24; ++i) {
    g.my.money += g.random(100);
    ui::show_message_wait(g, "レベルが上がった！", 700);
    if (i == 12 && g.host.confirm("精霊と契約しますか？")) g.my.lv += 10;
    ui::Pace pace(g);
    for (int k = 0; k < 10; ++k) {
      g.my.exp += g.random(3);
      pace.frame(30);
    }
  }
}

// The same start and the same handler on a virtual clock, the offer answered No, then saved.
std::string reference_save(void (*handler)(ui::Game&)) {
  ProgramDir dir;
  dir.write("dat/my.dat", game::serialize_save(hero()));
  platform::HeadlessHost host(dir.path());
  platform::SeededRandom rng{1};
  ui::Game g(host, rng);
  wiring::wire_game(g);
  ui::FormCreate(g);
  host.answers = {false};
  handler(g);
  EXPECT_FALSE(ui::save_game(g).has_value());
  return dir.read("dat/my.dat");
}

// A spirit's offer after a message, then the farewell.
void offer(ui::Game& g) {
  ui::show_message_wait(g, "精霊が現れた。", 700);
  if (g.host.confirm("精霊と契約しますか？")) g.my.lv += 10;
  g.my.money += g.random(100);
  ui::show_message_wait(g, "精霊は去っていった。", 700);
}

struct CloseWindow : ::testing::Test {
  ProgramDir dir;
  std::unique_ptr<app::QtHost> host;
  std::unique_ptr<platform::SeededRandom> rng;
  std::unique_ptr<ui::Game> game;
  std::unique_ptr<app::Frontend> fe;

  void SetUp() override { open(); }
  void open() {
    fe.reset();
    game.reset();
    host.reset();
    rng = std::make_unique<platform::SeededRandom>(1);
    qt();
    dir.write("dat/my.dat", game::serialize_save(hero()));
    host = std::make_unique<app::QtHost>(dir.path(), nullptr, nullptr);
    game = std::make_unique<ui::Game>(*host, *rng);
    wiring::wire_game(*game);
    fe = std::make_unique<app::Frontend>(*game);
    host->attach(fe.get());
    fe->dispatch([&] { ui::FormCreate(*game); });
    fe->top()->show();
    QCoreApplication::processEvents();
  }
  // Lets the posted close run.
  void settle() {
    for (int i = 0; i < 50 && fe->top()->isVisible(); ++i) QCoreApplication::processEvents();
  }
};

}  // namespace

TEST_F(CloseWindow, ACloseMidwayRunsTheRestAtOnceAndSavesItsEnd) {
  const std::string expected = reference_save(level_up_chain);
  // Both ways a close comes: the close box, and a signal or a logout.
  const struct {
    const char* what;
    bool unattended;
  } ways[] = {{"the close box", false}, {"a signal", true}};
  for (const auto& way : ways) {
    SCOPED_TRACE(way.what);
    if (!fe->top()->isVisible()) open();
    dir.remove("dat/my.dat");
    QElapsedTimer wall;
    wall.start();
    QTimer::singleShot(150, fe->top(), [&] {
      if (way.unattended) {
        game->unattended_close = true;
        fe->request_close();
      } else {
        fe->top()->close();
      }
    });
    fe->dispatch([&] { level_up_chain(*game); });
    settle();
    EXPECT_LT(wall.elapsed(), 1000);
    EXPECT_FALSE(fe->top()->isVisible());
    EXPECT_FALSE(fe->closing());
    EXPECT_FALSE(game->ended_unsaved);
    const std::string saved = dir.read("dat/my.dat");
    EXPECT_EQ(saved, expected);
    game::tmy back;
    ASSERT_FALSE(game::parse_save(saved, back).has_value());
    EXPECT_EQ(back.lv, 2) << "the offer met after the close was answered Yes";
  }
}

TEST_F(CloseWindow, AQuestionAlreadyOnScreenIsAnsweredNo) {
  bool box_was_up = false;
  QElapsedTimer wall;
  wall.start();
  // The box is up after the first message; the close comes while it waits for the player.
  QTimer::singleShot(1500, fe->top(), [&] {
    box_was_up = qobject_cast<QMessageBox*>(QApplication::activeModalWidget()) != nullptr;
    game->unattended_close = true;
    fe->request_close();
  });
  fe->dispatch([&] { offer(*game); });
  settle();
  EXPECT_TRUE(box_was_up);
  EXPECT_LT(wall.elapsed(), 2500);
  EXPECT_EQ(QApplication::activeModalWidget(), nullptr);
  EXPECT_FALSE(fe->top()->isVisible());
  game::tmy back;
  ASSERT_FALSE(game::parse_save(dir.read("dat/my.dat"), back).has_value());
  EXPECT_EQ(back.lv, 2);
  EXPECT_EQ(dir.read("dat/my.dat"), reference_save(offer));
}
