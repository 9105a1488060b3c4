// Input scripts in the real window (offscreen): script clicks and moves go the way real ones go,
// a recording replays to the same game in the window and headless, ticks that fall inside a
// handler are not lost, and the title the desktop sees is the game's caption.
#include <gtest/gtest.h>

#include <QApplication>
#include <QElapsedTimer>
#include <QJsonDocument>
#include <QJsonObject>
#include <QMouseEvent>
#include <QPushButton>
#include <QWindow>
#include <sys/wait.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <sstream>

#include "app/driver.h"
#include "app/frontend.h"
#include "app/qt_host.h"
#include "game/save.h"
#include "platform/random.h"
#include "script/screen.h"
#include "script/transcript.h"
#include "support/qt_app.h"
#include "support/program_dir.h"
#include "support/program_exec.h"
#include "ui/lifecycle.h"
#include "wiring/wiring.h"

namespace {

// The members are declared in order of dependence: game is built on host and rng, fe on game,
// driver on fe. Destruction runs backwards, so each goes before what it refers to. Keep that order
// when adding a member.
struct LiveWindow : ::testing::Test {
  ProgramDir dir;
  script::Transcript transcript;
  std::unique_ptr<app::QtHost> host;
  platform::SeededRandom rng{1};
  std::unique_ptr<ui::Game> game;
  std::unique_ptr<app::Frontend> fe;
  std::unique_ptr<app::Driver> driver;

  // Builds the whole game in this process, in the order the parts need each other. The default
  // interval of 300000 ms is five minutes, so no Timer5 tick falls into a test that did not ask
  // for one.
  void open(int timer5_ms = 300000) {
    qt();
    game::tmy hero;
    hero.msg_wait = 700;
    hero.max_hp = hero.hp = 30;
    dir.write("dat/my.dat", game::serialize_save(hero));
    host = std::make_unique<app::QtHost>(dir.path(), nullptr, &transcript);
    game = std::make_unique<ui::Game>(*host, rng);
    wiring::wire_game(*game);
    game->form.Timer5.set_interval(timer5_ms);
    fe = std::make_unique<app::Frontend>(*game);
    host->attach(fe.get());
    driver = std::make_unique<app::Driver>(*fe, transcript, nullptr, nullptr);
    host->attach(driver.get());
    // The form's start-up code runs through dispatch, as a handler would, and before the timers
    // start and the window shows.
    fe->dispatch([&] { ui::FormCreate(*game); }, false);
    fe->start_timers();
    fe->top()->show();
    QCoreApplication::processEvents();
  }
  ~LiveWindow() override {
    // A test that never got through open() may have no frontend, and then there is nothing to
    // close. Otherwise the window closes while the driver is still attached to the host.
    if (fe) {
      game->save_blocked = true;  // leave the scratch save alone
      fe->top()->close();
    }
    driver.reset();
  }
  // The middle of a component in window coordinates. A failed lookup is recorded but does not stop
  // the test, which then goes on with whatever x and y hold.
  QPoint centre(ui::Component& c) {
    int x = 0, y = 0;
    EXPECT_TRUE(script::centre_of(game->form, c, x, y)) << c.name();
    return QPoint(x, y);
  }
  // Leaves the start panel by a click on Button39. The ASSERT returns from this helper only, so
  // the calling test still runs on after a failure.
  void on_map() {
    driver->click_at(centre(game->form.Button39));
    QCoreApplication::processEvents();
    ASSERT_TRUE(game->form.map_box.visible());
  }
};

TEST_F(LiveWindow, AScriptClickReachesTheButtonOnTopAsARealClickWould) {
  open();
  on_map();
  ui::Form& f = game->form;
  int clicked2 = 0, clicked9 = 0;
  f.map2.on_click = [&] { ++clicked2; };
  f.map9.on_click = [&] { ++clicked9; };
  // Taken once, before map9 is shown, so both clicks land on the same pixel and only what lies on
  // top differs.
  const QPoint p = centre(f.map2);
  driver->click_at(p);
  EXPECT_EQ(clicked2, 1);
  f.map9.set_visible(true);
  fe->sync();
  driver->click_at(p);
  EXPECT_EQ(clicked2, 1);
  EXPECT_EQ(clicked9, 1);
}

TEST_F(LiveWindow, AMouseMoveOverAButtonOrLabelLeavesTheWindowsOwnHandlerAlone) {
  open();
  on_map();
  ui::Form& f = game->form;
  // 5 is a marker: the window's own move handler sets sel_skill to 0, so a 5 that survives shows
  // that the handler did not run.
  game->sel_skill = 5;
  driver->move_to(centre(f.map2));
  EXPECT_EQ(game->sel_skill, 5) << "over a button";
  driver->move_to(centre(f.state_l));
  EXPECT_EQ(game->sel_skill, 5) << "over a label";
  driver->move_to(centre(f.cg));
  EXPECT_EQ(game->sel_skill, 5) << "over the main picture";
  driver->move_to(QPoint(400, 60));
  EXPECT_EQ(game->sel_skill, 5) << "over the free area of a box without a handler";
  // The counter-check: here the handler must run. Without it, the checks above would also pass if
  // moves were never delivered.
  driver->move_to(QPoint(2, 360));
  EXPECT_EQ(game->sel_skill, 0) << "over the bare window";
}

TEST_F(LiveWindow, ATickThatFallsDueDuringAHandlerFiresOnceWhenItReturns) {
  open(600);  // the play-time timer, quickened: due at 600 while the handler runs, next at 1200
  const int before = game->my.play_ticks;
  // Sleeping 900 ms inside the handler takes it past the tick due at 600, but not as far as the
  // one due at 1200.
  fe->dispatch([&] { host->sleep(900); });
  EXPECT_EQ(game->my.play_ticks, before) << "no tick runs inside a handler";
  QElapsedTimer t;
  // The handler returns at about 900, so a 250 ms wait ends near 1150, before the regular tick at
  // 1200. A tick seen here is therefore the overdue one.
  t.start();
  while (t.elapsed() < 250 && game->my.play_ticks == before) QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
  EXPECT_EQ(game->my.play_ticks, before + 1) << "the tick that came due fires when the handler returns";
}

TEST_F(LiveWindow, AClickDuringAHandlerWaitsForItAndThenCounts) {
  open();
  // As the window system sends it: to the window, which hands it to the widget under the mouse.
  QWindow* win = fe->top()->windowHandle();
  // A widget has a window handle only once its native window exists, which open() brings about by
  // showing it.
  ASSERT_NE(win, nullptr);
  const QPointF at = centre(game->form.Button39);
  // Starts as true so that the test fails if the handler never runs and never sets it.
  bool shown_during = true;
  fe->dispatch([&] {
    for (auto type : {QEvent::MouseButtonPress, QEvent::MouseButtonRelease})
      QCoreApplication::postEvent(
          win, new QMouseEvent(type, at, at, win->mapToGlobal(at), Qt::LeftButton,
                               type == QEvent::MouseButtonPress ? Qt::LeftButton : Qt::NoButton, Qt::NoModifier));
    // Gives the host a chance to process the queued click while the handler is still running.
    host->sleep(100);
    shown_during = game->form.map_box.visible();
  });
  EXPECT_FALSE(shown_during) << "the click ran inside the handler";
  // The press and release may need more than one pass of the event loop, so up to five are
  // allowed.
  for (int i = 0; i < 5 && !game->form.map_box.visible(); ++i) QCoreApplication::processEvents();
  EXPECT_TRUE(game->form.map_box.visible()) << "the click was lost";
}

// --- The built program --------------------------------------------------------------------

struct Proc {
  ProgramDir dir;
  Proc() {
    dir.add_program();
    game::tmy hero;
    hero.msg_wait = 700;
    dir.write("dat/my.dat", game::serialize_save(hero));
  }
  // Runs the program to its end and returns its exit status, or 128 plus the signal number: a
  // SIGKILL (9) gives 137. The platform variable is set in the child only, so the test process
  // keeps its own.
  int run(const std::vector<std::string>& args, const char* platform = "offscreen") {
    pid_t pid = fork();
    if (pid == 0) {
      setenv("QT_QPA_PLATFORM", platform, 1);
      exec_program(dir.path(), args);
    }
    int status = 0;
    waitpid(pid, &status, 0);
    return WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
  }
  // What the player saw and heard and what was drawn, in order, without the times.
  std::vector<std::string> story(const std::string& file) {
    std::vector<std::string> out;
    std::istringstream in(dir.read(file));
    std::string l;
    while (std::getline(in, l)) {
      // A line that is not a JSON object gives an empty one and adds nothing. A line with draw 10
      // and result 3 becomes "draw 10 -> 3".
      QJsonObject o = QJsonDocument::fromJson(QByteArray::fromStdString(l)).object();
      for (const char* k : {"text", "sound", "question", "error"})
        if (o.contains(k)) out.push_back(std::string(k) + ": " + o[k].toString().toStdString());
      if (o.contains("draw"))
        out.push_back("draw " + std::to_string(o["draw"].toInt()) + " -> " + std::to_string(o["result"].toInt()));
    }
    return out;
  }
};

TEST(Replay, ARecordedSessionReplaysToTheSameGameInTheWindowAndHeadless) {
  Proc p;
  // The session overwrites the save, so its starting bytes are kept for both replays to begin
  // from.
  const std::string start = p.dir.read("dat/my.dat");
  // A session in the window, its input given as real mouse events at their points.
  p.dir.write("session.txt",
              "hover 100 300\nclick Button1\nwait 120\nclick map2\nclick Button27\nclick Button27\nhover Button16\n"
              "click Button16\nclick Button14\nclick Button15\nclick BitBtn3\ntrack 7\nclick BitBtn2\nclose\n");
  const std::string d = p.dir.path() + "/";
  ASSERT_EQ(p.run({"--seed", "99", "--input", d + "session.txt", "--record", d + "rec.txt", "--transcript",
                   d + "t_session.jsonl"}),
            0);
  const std::string session_save = p.dir.read("dat/my.dat");
  const std::string rec = p.dir.read("rec.txt");
  EXPECT_NE(rec.find("click Button1"), std::string::npos) << rec;
  EXPECT_NE(rec.find("track 7"), std::string::npos) << rec;
  EXPECT_NE(rec.find("close"), std::string::npos) << rec;
  const auto told = p.story("t_session.jsonl");
  // Two empty stories would compare equal and prove nothing.
  ASSERT_FALSE(told.empty());

  for (bool headless : {true, false}) {
    SCOPED_TRACE(headless ? "headless" : "window");
    p.dir.write("dat/my.dat", start);
    // Otherwise a replay that wrote no transcript could be judged by the one left from the
    // previous round.
    std::filesystem::remove(d + "t_replay.jsonl");
    std::vector<std::string> args{"--seed", "99", "--input", d + "rec.txt", "--transcript", d + "t_replay.jsonl"};
    if (headless) args.push_back("--headless");
    ASSERT_EQ(p.run(args), 0);
    EXPECT_EQ(p.story("t_replay.jsonl"), told);
    EXPECT_EQ(p.dir.read("dat/my.dat"), session_save);
  }
}

TEST(Replay, TheDesktopSeesTheGamesOwnCaptionAsTheTitle) {
  if (std::system("command -v xvfb-run > /dev/null && command -v xwininfo > /dev/null") != 0)
    GTEST_SKIP() << "xvfb-run or xwininfo missing";
  Proc p;
  // The window stays open for about three seconds, so the look at the window list after two
  // seconds finds it.
  p.dir.write("idle.txt", "wait 3000\nclose\n");
  const std::string d = p.dir.path() + "/";
  // The game runs in the background while xwininfo lists the windows. The final wait keeps the
  // shell, and with it the virtual display, alive until the game has closed.
  const std::string cmd = "cd " + d + " && xvfb-run -a -s '-screen 0 1024x768x24' sh -c 'SDL_AUDIODRIVER=dummy "
                          "QT_QPA_PLATFORM=xcb ./luminacle3 --input idle.txt & sleep 2; xwininfo -root -tree "
                          "> windows.txt; wait' > /dev/null 2>&1";
  // A plain shell wait returns 0 whatever the game's own status was, so this shows only that the
  // commands ran; the title checks below carry the test.
  ASSERT_EQ(std::system(cmd.c_str()), 0);
  const std::string windows = p.dir.read("windows.txt");
  // xwininfo prints a title in quotes followed by a colon. Including them makes this match the
  // whole title, so extra text before or after it fails.
  const std::string title = "\"" + std::string("ルミナクル３　　復刻版　ルミナクル３制作室　２０２６年１２月") + "\":";
  EXPECT_NE(windows.find(title), std::string::npos) << windows;
  EXPECT_EQ(windows.find(std::string("ルミナクル３ — ")), std::string::npos) << windows;
}

}  // namespace
