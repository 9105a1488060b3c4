// The window on a desktop (offscreen): keyboard-only play into a battle and back, recorded and
// replayed headless; the zoom, pixel for pixel; what a screen reader reads; the backlog.
#include <gtest/gtest.h>
#include <unistd.h>

#include <QAccessible>
#include <QApplication>
#include <QDialog>
#include <QPlainTextEdit>
#include <QKeyEvent>
#include <QPushButton>
#include <QScreen>
#include <QPointer>
#include <QTimer>
#include <csignal>
#include <cstdlib>
#include <iterator>
#include <filesystem>
#include <fstream>
#include <map>
#include <sstream>

#include "app/desktop_env.h"
#include "app/driver.h"
#include "app/frontend.h"
#include "app/qt_host.h"
#include "app/window_fit.h"
#include "game/save.h"
#include "platform/random.h"
#include "script/events.h"
#include "script/headless_run.h"
#include "script/keys.h"
#include "script/recorder.h"
#include "script/screen.h"
#include "script/transcript.h"
#include "support/qt_app.h"
#include "support/program_dir.h"
#include "support/story.h"
#include "text/cp932.h"
#include "ui/lifecycle.h"
#include "ui/message.h"
#include "ui/status.h"
#include "wiring/wiring.h"

namespace {

// Fixture for a whole game in a real window. Members are declared in dependency order, so
// destruction runs backwards: driver, frontend and game go before the host, generator and
// transcript they refer to, and the folder goes last.
struct Desktop : ::testing::Test {
  ProgramDir dir;
  script::Transcript transcript;
  script::Recorder recorder;
  std::unique_ptr<app::QtHost> host;
  // The headless replay passes the same seed, 7, and the backlog test builds a second generator
  // from it to foretell the next draw. A new seed here has to be changed in both places.
  platform::SeededRandom seeded{7};
  script::LoggedRandom rng{seeded, transcript};
  std::unique_ptr<ui::Game> game;
  std::unique_ptr<app::Frontend> fe;
  std::unique_ptr<app::Driver> driver;

  // Builds the game from the bottom up. The save is on disk before FormCreate runs, the transcript
  // is open before the host gets its pointer, and both frontend and driver are attached before the
  // first handler is dispatched.
  void open(bool record = false) {
    qt();
    game::tmy hero;
    // The replay in the battle test writes a hero with these same values. The two must stay equal,
    // or the two games start from different saves.
    hero.hero_name = "ライズ";
    hero.msg_wait = 0;
    hero.max_hp = hero.hp = 30;
    dir.write("dat/my.dat", game::serialize_save(hero));
    if (record) ASSERT_TRUE(recorder.open(dir.path() + "/rec.txt"));
    ASSERT_TRUE(transcript.open(dir.path() + "/window.jsonl"));
    host = std::make_unique<app::QtHost>(dir.path(), nullptr, &transcript);
    // The clock captures the fixture and reads the host when called, so it can only be set once
    // the host exists.
    transcript.set_clock([this] { return host->now_ms(); });
    game = std::make_unique<ui::Game>(*host, rng);
    wiring::wire_game(*game);
    fe = std::make_unique<app::Frontend>(*game);
    host->attach(fe.get());
    driver = std::make_unique<app::Driver>(*fe, transcript, nullptr, record ? &recorder : nullptr);
    host->attach(driver.get());
    fe->dispatch([&] { ui::FormCreate(*game); }, false);
    fe->top()->show();
    QCoreApplication::processEvents();
  }
  // The window at `at` on `screen`.
  void open_on(QScreen* screen, QPoint at) {
    // Opens normally, then hides the window while it changes screens. `at` counts from the
    // screen's own top left corner, so the same point works wherever that screen lies on the
    // virtual desktop.
    open();
    fe->top()->hide();
    fe->top()->setScreen(screen);
    fe->top()->move(screen->geometry().topLeft() + at);
    fe->top()->show();
    QCoreApplication::processEvents();
  }
  ~Desktop() override {
    if (fe) {
      // Set before the close, so that it already holds when the close is handled.
      game->save_blocked = true;
      fe->top()->close();
    }
    driver.reset();
  }
  ui::Form& f() { return game->form; }

  // Tab until `c` has the focus, as a player would; false when it never does.
  bool tab_to(ui::Component& c) {
    // The focus is looked at before each Tab, so a component that already has it costs no key.
    // After 40 Tabs the last look below decides.
    for (int i = 0; i < 40; ++i) {
      if (fe->focused() == &c) return true;
      driver->press_key("Tab");
    }
    return fe->focused() == &c;
  }
  // Presses a button by keyboard alone: Tab to it, Return, then one round of events so that posted
  // work has run before the caller looks at the panels. A failed assertion ends this helper, not
  // the calling test.
  void press(ui::Component& c) {
    ASSERT_TRUE(tab_to(c)) << c.name() << " never took the focus";
    driver->press_key("Return");
    QCoreApplication::processEvents();
  }
  QImage shot() {
    QCoreApplication::processEvents();
    // Image comparison also compares the format, so each grab is brought to RGB32 before it is
    // compared or its pixels are read.
    return fe->top()->grab().toImage().convertToFormat(QImage::Format_RGB32);
  }
};

}  // namespace

TEST_F(Desktop, TheKeyboardAloneLeadsFromTheStartIntoABattleAndBackAndReplaysHeadless) {
  open(true);
  press(f().Button1);  // 初期化して最初からプレイ
  ASSERT_TRUE(f().map_box.visible());
  press(f().map2);  // ゆめの国
  ASSERT_TRUE(f().danjyon_box.visible());
  ui::DungeonPanel& d = f().dungeon;
  // The steps draw random numbers, so the battle comes at no fixed step. The loop stops at the
  // step that opens the battle panel; the assertion after it tells a battle from 60 steps without
  // one.
  for (int step = 0; step < 60 && !f().battle_box.visible(); ++step) press(d.Button27);
  ASSERT_TRUE(f().battle_box.visible()) << "no battle in 60 steps";
  press(f().battle.Button50);
  EXPECT_TRUE(f().danjyon_box.visible());
  EXPECT_FALSE(f().battle_box.visible());

  // The recording itself proves that no mouse was used: it must hold key lines and no click or
  // hover. The newline in the searched text ties the match to the end of a line.
  const std::string rec = dir.read("rec.txt");
  EXPECT_EQ(rec.find("click"), std::string::npos) << rec;
  EXPECT_EQ(rec.find("hover"), std::string::npos) << rec;
  EXPECT_NE(rec.find("key Tab\n"), std::string::npos) << rec;
  EXPECT_NE(rec.find("key Return\n"), std::string::npos) << rec;

  // The recording, played without a window from the same save and seed, plays the same game.
  ProgramDir again;
  // A second folder keeps the replay away from the save and transcript the window has just
  // written.
  game::tmy hero;
  hero.hero_name = "ライズ";
  hero.msg_wait = 0;
  hero.max_hp = hero.hp = 30;
  again.write("dat/my.dat", game::serialize_save(hero));
  script::Script s = script::parse_script(rec);
  ASSERT_TRUE(s.error.empty()) << s.error;
  script::Source source(std::move(s.events));
  script::HeadlessOptions o;
  o.program_dir = again.path();
  // The seed of the fixture's generator; with another one the draws would part and the battle
  // might not come at the same step.
  o.seed = 7;
  o.transcript = again.path() + "/headless.jsonl";
  ASSERT_EQ(script::run_headless(o, source), 0);
  transcript.open("/dev/null");  // flushes the window's transcript
  EXPECT_EQ(story(again.read("headless.jsonl")), story(dir.read("window.jsonl")));
}

TEST_F(Desktop, ZoomScalesPicturesPixelForPixelAndDrawsTextSharp) {
  open();
  press(f().Button39);  // コンティニュー: the map, its picture and the status
  ASSERT_TRUE(f().map_box.visible());
  fe->dispatch([&] { ui::refresh_status(*game); }, false);  // the status timer's text
  ASSERT_FALSE(f().state_l.caption().empty());
  const QImage one = shot();
  ASSERT_EQ(one.size(), QSize(707, 368));
  // Gives the rectangle in the game's own coordinates, which are window pixels at zoom 1.
  // Multiplying it by z gives the place in the zoomed grab.
  auto area = [](const ui::Component& c) {
    const script::Rect r = script::visible_rect(c);
    return QRect(r.left, r.top, r.width, r.height);
  };
  const QRect picture = area(f().cg), text = area(f().state_l);
  for (int z : {2, 3}) {
    SCOPED_TRACE(z);
    fe->set_zoom(z);
    const QImage big = shot();
    ASSERT_EQ(big.size(), QSize(707 * z, 368 * z));
    // Corner and size are both multiplied: at z = 2 a rectangle at (10, 20) of 30 x 40 becomes one
    // at (20, 40) of 60 x 80.
    const QRect zp(picture.topLeft() * z, picture.size() * z), zt(text.topLeft() * z, text.size() * z);
    // FastTransformation copies the nearest pixel and blends nothing, so a window that smoothed
    // its pictures would fail here.
    EXPECT_EQ(big.copy(zp),
              one.copy(picture).scaled(picture.size() * z, Qt::IgnoreAspectRatio, Qt::FastTransformation))
        << "the picture is the small one, each pixel a " << z << " x " << z << " square";
    // Text drawn at the zoomed size has edges inside the squares a scaled-up picture of it
    // would have: many squares are not one colour.
    const QImage t = big.copy(zt);
    // Counts the z x z squares holding more than one colour. A scaled-up picture of the small text
    // would give 0, since each of its squares comes from one pixel.
    int mixed = 0;
    // Steps by whole squares, starting at the rectangle's corner, which is a multiple of z in the
    // window, so the squares line up with the small pixels.
    for (int y = 0; y + z <= t.height(); y += z)
      for (int x = 0; x + z <= t.width(); x += z) {
        const QRgb first = t.pixel(x, y);
        bool same = true;
        for (int dy = 0; dy < z && same; ++dy)
          for (int dx = 0; dx < z && same; ++dx) same = t.pixel(x + dx, y + dy) == first;
        mixed += !same;
      }
    EXPECT_GT(mixed, 100) << "the status text is a blown-up small one";
  }
  // Hit areas stay where the game has them: a click in the game's coordinates reaches the button.
  int clicked = 0;
  // The counter replaces the button's own handler, so the click is counted and the map does not
  // react. The window is still at zoom 3 here, while the point given to the driver is in unzoomed
  // coordinates.
  f().map2.on_click = [&] { ++clicked; };
  int x = 0, y = 0;
  ASSERT_TRUE(script::centre_of(f(), f().map2, x, y));
  driver->click_at(QPoint(x, y));
  EXPECT_EQ(clicked, 1);
}

TEST_F(Desktop, CtrlPlusAndMinusZoomBetweenOneAndFourAndTellWhatToRemember) {
  open();
  std::vector<int> told;
  fe->on_zoom = [&](int z) { told.push_back(z); };
  // Starting from 1, the first three presses give 2, 3 and 4; the other two change nothing and
  // must not be reported. On the way down the last two presses at 1 are silent in the same way,
  // which leaves six reports for ten keys.
  for (int i = 0; i < 5; ++i) driver->press_key("ctrl+plus");
  EXPECT_EQ(fe->zoom(), 4);
  EXPECT_EQ(fe->top()->size(), QSize(707 * 4, 368 * 4));
  for (int i = 0; i < 5; ++i) driver->press_key("ctrl+minus");
  EXPECT_EQ(fe->zoom(), 1);
  EXPECT_EQ(told, (std::vector<int>{2, 3, 4, 3, 2, 1}));
}

TEST(ScreenFit, TheLargestWholeZoomThatFitsAndWholeScaleFactors) {
  // The game's size at zoom 1, from which the edges of the cases follow: three times it is 2121 x
  // 1104, which just fits, while one pixel less in height or width gives 2.
  const QSize game(707, 368);
  struct Case {
    QSize room;
    int zoom;
  };
  // 3840 x 2160 would hold five times the size (3535 x 1840), yet the answer is 4, the upper
  // limit. Rooms smaller than the game, even 0 x 0, give 1 and never 0.
  for (const Case& c : {Case{{1920, 1080}, 2}, Case{{3840, 2160}, 4}, Case{{2121, 1104}, 3}, Case{{2121, 1103}, 2},
                        Case{{2120, 2000}, 2}, Case{{1414, 736}, 2}, Case{{640, 480}, 1}, Case{{0, 0}, 1}})
    EXPECT_EQ(app::largest_zoom(game, c.room), c.zoom) << c.room.width() << " x " << c.room.height();

  // Halves round up (1.5 to 2) and 0.5 gives 1. In a list each entry is rounded by itself and a
  // screen name before the equals sign is kept. Text that is no number, such as auto, and the
  // empty string come back unchanged.
  const std::pair<const char*, const char*> factors[] = {
      {"1.5", "2"},   {"1.25", "1"}, {"0.5", "1"},           {"2", "2"},
      {"1.5;2.75", "2;3"}, {"HDMI-1=1.5;DP-2=1.25", "HDMI-1=2;DP-2=1"}, {"auto", "auto"}, {"", ""}};
  for (const auto& [in, out] : factors) EXPECT_EQ(app::whole_scale_factors(in), out) << in;

  ProgramDir runtime(false);
  std::map<std::string, std::string> vars;
  // Stands in for the process environment, so the result does not depend on the session the tests
  // run in. Like getenv, it gives null for a variable that is not set.
  const platform::Env env = [&](const char* n) -> const char* {
    auto it = vars.find(n);
    return it == vars.end() ? nullptr : it->second.c_str();
  };
  EXPECT_TRUE(app::no_session_bus(env));
  vars["XDG_RUNTIME_DIR"] = runtime.path();
  EXPECT_TRUE(app::no_session_bus(env)) << "a runtime folder without the bus's socket";
  // The runtime folder still has no socket, so it is the address variable alone that turns the
  // answer.
  vars["DBUS_SESSION_BUS_ADDRESS"] = "unix:path=/run/user/1000/bus";
  EXPECT_FALSE(app::no_session_bus(env));
}

// The 1920 × 1080 screen of the test platform.
QScreen* hd_screen() {
  // Screens are known only once the application exists, so it is made first. Null means that no
  // screen is 1920 wide; callers assert on that.
  qt();
  for (QScreen* s : QGuiApplication::screens())
    if (s->geometry().width() == 1920) return s;
  return nullptr;
}

TEST_F(Desktop, OnAFullHDScreenTheZoomStopsAtTwoAndTheWindowStaysOnIt) {
  QScreen* hd = hd_screen();
  ASSERT_TRUE(hd);
  // At zoom 1 the window would reach from 1500 to 2207, past the right edge at 1920. At zoom 2 it
  // is 1414 x 736, so it fits only if its left edge moves back to 506 or less.
  open_on(hd, QPoint(1500, 700));  // near its corner
  ASSERT_EQ(fe->top()->screen(), hd);
  std::vector<int> told;
  fe->on_zoom = [&](int z) { told.push_back(z); };
  // Three times the size would be 2121 wide, more than the screen, so the second and third presses
  // are refused and go unreported.
  for (int i = 0; i < 3; ++i) driver->press_key("ctrl+plus");
  EXPECT_EQ(fe->zoom(), 2);
  EXPECT_EQ(told, std::vector<int>{2}) << "only a zoom that took is remembered";
  EXPECT_TRUE(hd->availableGeometry().contains(fe->top()->frameGeometry())) << "the window left the screen";
  fe->set_zoom(4);  // a remembered ×4, or --zoom 4
  EXPECT_EQ(fe->zoom(), 2);
}

TEST_F(Desktop, FullscreenShowsTheLargestWholeZoomCentredOnBlackAndF11GoesBack) {
  QScreen* hd = hd_screen();
  ASSERT_TRUE(hd);
  open_on(hd, QPoint(100, 100));
  // Being local to the test, it is destroyed before the fixture's frontend, to which it refers.
  app::Fullscreen full(*fe);
  QWidget* top = fe->top();
  // Sends the key to the widget with the focus, as a real key press would arrive, and to the
  // window itself when nothing in it has the focus.
  auto f11 = [&] {
    QWidget* to = top->focusWidget() ? top->focusWidget() : top;
    QKeyEvent press(QEvent::KeyPress, Qt::Key_F11, Qt::NoModifier);
    QCoreApplication::sendEvent(to, &press);
    QCoreApplication::processEvents();
  };
  f11();
  ASSERT_TRUE(full.active());
  QCoreApplication::processEvents();
  EXPECT_EQ(fe->zoom(), 2);
  EXPECT_EQ(full.stage()->geometry(), hd->geometry());
  // The corner comes out at (253, 172), so the game covers columns 253 to 1666 and rows 172 to
  // 907.
  EXPECT_EQ(top->geometry(), QRect(QPoint((1920 - 1414) / 2, (1080 - 736) / 2), QSize(1414, 736)));
  const QImage screen = full.stage()->grab().toImage().convertToFormat(QImage::Format_RGB32);
  // Besides two screen corners these are the points just outside the game: column 252 on its left,
  // 1667 on its right and row 171 above it. A game one pixel off towards them would show there.
  for (QPoint corner : {QPoint(0, 0), QPoint(1919, 1079), QPoint(252, 540), QPoint(1667, 540), QPoint(960, 171)})
    EXPECT_EQ(screen.pixel(corner), qRgb(0, 0, 0)) << corner.x() << "," << corner.y();
  EXPECT_EQ(screen.copy(top->geometry()), top->grab().toImage().convertToFormat(QImage::Format_RGB32));
  // The game plays on there: the keys reach it.
  press(f().Button39);
  EXPECT_TRUE(f().map_box.visible());

  f11();
  EXPECT_FALSE(full.active());
  // The game must be a top-level window again and no longer a part of the stage.
  EXPECT_TRUE(top->isWindow());
  EXPECT_TRUE(top->isVisible());
  EXPECT_EQ(fe->zoom(), 1) << "back at the window's own zoom";

  // A close while fullscreen closes the game and its black screen.
  full.enter();
  // The close may delete the stage or merely hide it. The guarded pointer turns null in the first
  // case, so the check below can accept both.
  QPointer<QWidget> stage = full.stage();
  game->save_blocked = true;
  fe->request_close();
  for (int i = 0; i < 5; ++i) QCoreApplication::processEvents();
  EXPECT_FALSE(top->isVisible());
  EXPECT_TRUE(!stage || !stage->isVisible());
}

TEST_F(Desktop, AScreenReaderReadsTheStartPanelsButtonsAndTexts) {
  open();
  QAccessibleInterface* panel = QAccessible::queryAccessibleInterface(fe->widget_of(f().start_box));
  ASSERT_NE(panel, nullptr);
  EXPECT_EQ(panel->role(), QAccessible::Grouping);
  EXPECT_EQ(panel->text(QAccessible::Name), QStringLiteral("STARTER"));
  std::vector<std::pair<QAccessible::Role, QString>> read;
  // Walks the tree as a screen reader does and checks that it agrees in both directions: the child
  // knows its parent and the parent finds the child at the same index.
  for (int i = 0; i < panel->childCount(); ++i) {
    QAccessibleInterface* c = panel->child(i);
    ASSERT_NE(c, nullptr);
    EXPECT_EQ(panel->indexOfChild(c), i);
    EXPECT_EQ(c->parent()->object(), panel->object());
    // Hidden children stay in the tree, so only those not marked invisible count as read.
    if (!c->state().invisible) read.emplace_back(c->role(), c->text(QAccessible::Name));
  }
  auto has = [&](QAccessible::Role role, const QString& name) {
    return std::find(read.begin(), read.end(), std::make_pair(role, name)) != read.end();
  };
  EXPECT_TRUE(has(QAccessible::PushButton, QStringLiteral("コンティニュー")));
  EXPECT_TRUE(has(QAccessible::PushButton, QStringLiteral("初期化して最初からプレイ")));
  EXPECT_TRUE(std::any_of(read.begin(), read.end(), [](const auto& r) {
    return r.first == QAccessible::StaticText &&
           r.second.startsWith(QStringLiteral("続きからプレーする場合は"));
  }));

  // Every button of the window has a name and the role of a button.
  for (ui::Component* c : f().all()) {
    // Looks at the buttons of each panel, hidden ones included, since a panel shown later needs
    // names just as much.
    if (c->kind() != platform::Kind::button) continue;
    QAccessibleInterface* b = QAccessible::queryAccessibleInterface(fe->widget_of(*c));
    ASSERT_NE(b, nullptr) << c->name();
    EXPECT_EQ(b->role(), QAccessible::PushButton) << c->name();
    EXPECT_FALSE(b->text(QAccessible::Name).isEmpty()) << c->name();
  }
}

namespace {
// Qt takes a plain function as update handler, which cannot capture a test's variables. This
// pointer leads it to the running test's list and is null while nobody listens.
std::vector<std::pair<QObject*, QAccessible::Event>>* heard = nullptr;
void hear(QAccessibleEvent* e) {
  if (heard) heard->emplace_back(e->object(), e->type());
}
}  // namespace

TEST_F(Desktop, TheMessageLineIsAnnouncedOnceWhenItHasBeenTypedOut) {
  open();
  std::vector<QString> announced;
  fe->on_announce = [&](const QString& t) { announced.push_back(t); };
  std::vector<std::pair<QObject*, QAccessible::Event>> events;
  heard = &events;
  QAccessible::installUpdateHandler(hear);
  std::string text;
  // The game's texts are CP932, so the literal is converted first. The \r is the game's line
  // break; the announcement must have a space in its place.
  ASSERT_TRUE(text::from_utf8("ライズはゆめの国へ\rやってきた", text));
  fe->dispatch([&] { ui::show_message(*game, text); });
  // Handler and pointer are both taken back before the checks, because the list is local and an
  // assertion may leave the test early.
  QAccessible::installUpdateHandler(nullptr);
  heard = nullptr;
  EXPECT_EQ(announced, std::vector<QString>{QStringLiteral("ライズはゆめの国へ やってきた")});
  QObject* line = fe->accessible_label(f().moji_l);
  ASSERT_NE(line, nullptr);
  // Accessibility events flow only where a platform bridge listens (AT-SPI on a desktop).
  if (QAccessible::isActive())
    EXPECT_EQ(std::count(events.begin(), events.end(), std::make_pair(line, QAccessible::NameChanged)), 1)
        << events.size() << " events heard";
  EXPECT_EQ(QAccessible::queryAccessibleInterface(line)->text(QAccessible::Name),
            QStringLiteral("ライズはゆめの国へ やってきた"));
}

TEST_F(Desktop, TheBacklogKeepsTheLast200MessagesAndLooksWithoutTouchingTheGame) {
  open();
  // Messages 0 to 204 are 205 in number, five more than are kept, so 0 to 4 drop out and 5 becomes
  // the oldest.
  for (int i = 0; i < 205; ++i) host->message_started("message " + std::to_string(i));
  ASSERT_EQ(fe->backlog().size(), 200u);
  EXPECT_EQ(fe->backlog().front(), "message 5");
  EXPECT_EQ(fe->backlog().back(), "message 204");

  // The serialized save serves as a fingerprint of the player's state, compared again once the box
  // has closed.
  const std::string before = game::serialize_save(game->my);
  const int next_draw_before = [&] {
    platform::SeededRandom probe{7};
    return probe.random(1000);  // nothing was drawn before
  }();
  QString shown;
  // The box is modal and holds press_key until it closes, so the timer is set beforehand and fires
  // inside the box's own event loop. Without the reject the key press would not return.
  QTimer::singleShot(50, [&] {
    if (auto* box = qobject_cast<QDialog*>(QApplication::activeModalWidget())) {
      if (auto* view = box->findChild<QPlainTextEdit*>(QStringLiteral("backlog")))
        shown = view->toPlainText();
      box->reject();
    }
  });
  driver->press_key("L");
  // The newline matters: without it a backlog starting at message 50 would pass too.
  EXPECT_TRUE(shown.startsWith(QStringLiteral("message 5\n")));
  EXPECT_TRUE(shown.endsWith(QStringLiteral("message 204")));
  EXPECT_EQ(game::serialize_save(game->my), before);
  // This takes the game's first draw. Had opening the box drawn a number, the generator would be
  // one step further than the probe.
  EXPECT_EQ(rng.random(1000), next_draw_before) << "no draw was made meanwhile";

  // The help page's button opens the same box, and Tab reaches it after the page's own buttons.
  press(f().Button39);
  press(f().BitBtn3);  // the help page
  ASSERT_TRUE(f().help_box.visible());
  auto* button = fe->top()->findChild<QPushButton*>(QStringLiteral("backlog_button"));
  ASSERT_NE(button, nullptr);
  // The backlog button is a plain Qt widget and no component of the game, so the focus is read
  // from the window and not from the frontend.
  for (int i = 0; i < 10 && fe->top()->focusWidget() != button; ++i) driver->press_key("Tab");
  ASSERT_EQ(fe->top()->focusWidget(), button);
  bool opened = false;
  QTimer::singleShot(50, [&] {
    if (auto* box = qobject_cast<QDialog*>(QApplication::activeModalWidget())) {
      opened = true;
      box->reject();
    }
  });
  driver->press_key("Return");
  EXPECT_TRUE(opened);
  driver->press_key("Tab");
  // The Tab after the extra button must lead back to the first of the game's components, or the
  // keyboard round would end there.
  EXPECT_EQ(fe->focused(), script::focus_order(f()).front()) << "and on round again";
}

TEST_F(Desktop, ASaveDroppedOnTheStartPanelIsTakenInOnYesOnly) {
  open();
  const std::string current = dir.read("dat/my.dat");
  game::tmy veteran;
  veteran.hero_name = "ライズ";
  veteran.lv = 33;
  veteran.money = 500;
  const std::string good = game::serialize_save(veteran);
  std::string broken = good;
  // Finds the line that is just 33, the level, steps over the \r\n before it and overwrites two
  // characters with two. The file keeps its length and lines; only the number is unreadable.
  broken.replace(broken.find("\r\n33\r\n") + 2, 2, "3?");
  ProgramDir elsewhere(false);
  elsewhere.write("good.dat", good);
  elsewhere.write("broken.dat", broken);

  // Each question is answered from a script, as a player would answer the box.
  auto answering = [&](bool yes) {
    script::Script s = script::parse_script(yes ? "answer yes\n" : "answer no\n");
    return std::make_unique<script::Source>(std::move(s.events));
  };
  // Puts in a driver that answers from the given script, drops the file and then takes the driver
  // off the host again. The result tells whether the save was taken in.
  auto drop = [&](const std::string& file, bool yes) {
    auto src = answering(yes);
    driver = std::make_unique<app::Driver>(*fe, transcript, src.get(), nullptr);
    host->attach(driver.get());
    const bool taken = fe->take_dropped_save(elsewhere.path() + "/" + file);
    // The host attaches frontends as well as drivers; the cast says which of the two is being
    // detached.
    host->attach(static_cast<app::Driver*>(nullptr));
    return taken;
  };
  EXPECT_FALSE(drop("good.dat", false));
  EXPECT_EQ(dir.read("dat/my.dat"), current);
  EXPECT_NE(game->my.lv, 33);

  // The error box that refuses it is closed as a player would close it.
  QTimer closer;
  // The error box runs its own event loop inside the drop, so only a timer can reach it. It
  // repeats because the moment the box appears is not known.
  QObject::connect(&closer, &QTimer::timeout, [] {
    if (QWidget* box = QApplication::activeModalWidget()) box->close();
  });
  closer.start(20);
  // Yes is answered here, so it is the file's content that refuses it. Neither the current save
  // nor the dropped file may change.
  EXPECT_FALSE(drop("broken.dat", true));
  closer.stop();
  EXPECT_EQ(dir.read("dat/my.dat"), current);
  EXPECT_EQ(elsewhere.read("broken.dat"), broken);

  EXPECT_TRUE(drop("good.dat", true));
  EXPECT_EQ(dir.read("dat/my.dat"), good);
  // The save that was replaced is kept beside the new one, byte for byte.
  EXPECT_EQ(dir.read("dat/my.dat.bak"), current);
  EXPECT_EQ(game->my.lv, 33);
  // The file still equals the dropped one, with 500 in it, so the 100 more are in the running game
  // only.
  EXPECT_EQ(game->my.money, 600);

  // The comma fixes the order: opening another file first flushes the window's transcript, and
  // only then is it read.
  const std::string log = (transcript.open("/dev/null"), dir.read("window.jsonl"));
  EXPECT_NE(log.find("good.dat"), std::string::npos) << "the question names the file";
  EXPECT_NE(log.find("\"error\""), std::string::npos) << "the broken file is refused with an error box";

  // Elsewhere than on the start panel nothing is taken.
  press(f().Button39);
  EXPECT_FALSE(fe->accepts_drop());
}

// The built program: the zoom chosen with the keys is remembered in the player's settings, and
// the keys are written to a recording.
TEST(DesktopProgram, TheZoomIsRememberedAndKeysAreRecorded) {
  ProgramDir dir;
  dir.add_program();
  game::tmy hero;
  hero.msg_wait = 0;
  dir.write("dat/my.dat", game::serialize_save(hero));
  const std::string config = dir.path() + "/config";
  // Each call starts a new process in the same folder. The settings folder lies inside it too, so
  // the second run finds what the first one stored and the player's real settings are not touched.
  auto run = [&](const std::string& script) {
    dir.write("in.txt", script);
    const std::string cmd =
        "cd '" + dir.path() + "' && XDG_CONFIG_HOME='" + config +
        "' QT_QPA_PLATFORM='" + offscreen_platform() + "' ./luminacle3 --seed 3 --input in.txt --record rec.txt "
        "> out.txt 2> err.txt";
    return std::system(cmd.c_str());
  };
  // Two presses lead from 1 to 3. The next run presses minus once and must store 2, which it can
  // reach only by starting from 3.
  ASSERT_EQ(run("key ctrl+plus\nkey ctrl+plus\nkey Tab\nclose\n"), 0) << dir.read("err.txt");
  EXPECT_NE(dir.read("config/luminacle3/settings.ini").find("zoom=3"), std::string::npos)
      << dir.read("config/luminacle3/settings.ini");
  const std::string rec = dir.read("rec.txt");
  EXPECT_NE(rec.find("key ctrl+plus\nkey ctrl+plus\nkey Tab\n"), std::string::npos) << rec;
  ASSERT_EQ(run("key ctrl+minus\nclose\n"), 0) << dir.read("err.txt");
  EXPECT_NE(dir.read("config/luminacle3/settings.ini").find("zoom=2"), std::string::npos)
      << "the second start began at the remembered 3";
}

// The built program on an X display without a desktop session: no session bus, no runtime
// folder. It says nothing about either, and when it has ended no process it started is left.
TEST(DesktopProgram, WithoutADesktopSessionNothingIsSaidAndNoBusIsLeftRunning) {
  // The shell's command -v fails when a program is not installed; the test is then skipped, not
  // failed.
  if (std::system("command -v Xvfb > /dev/null && command -v dbus-launch > /dev/null") != 0)
    GTEST_SKIP() << "needs Xvfb and dbus-launch (scripts/setup.sh installs them)";
  ProgramDir dir;
  dir.add_program();
  game::tmy hero;
  hero.msg_wait = 0;
  dir.write("dat/my.dat", game::serialize_save(hero));
  // The click plays a sound, so the sound device is opened (or found missing) before the close.
  dir.write("in.txt", "wait 500\nclick Button39\nwait 1500\nclose\n");
  // Every process the game starts inherits this mark.
  const std::string mark = "LUMINACLE3_TEST_MARK=" + std::to_string(::getpid()) + "-" + std::to_string(std::rand());
  // Xvfb chooses a free display and writes its number to descriptor 3, a file the loop awaits for
  // about 5 seconds. Only the game gets the mark, so Xvfb is not counted as left over. Its exit
  // status is saved at once, since sleep, kill and wait would replace it; the half second lets its
  // helpers end.
  const std::string cmd =
      "cd '" + dir.path() + "' && Xvfb -displayfd 3 -screen 0 1280x800x24 3> display 2> /dev/null & "
      "xvfb=$!; for i in $(seq 100); do [ -s '" + dir.path() + "/display' ] && break; sleep 0.05; done; "
      "cd '" + dir.path() + "' && env -u DBUS_SESSION_BUS_ADDRESS -u XDG_RUNTIME_DIR -u QT_QPA_PLATFORM -u SDL_AUDIODRIVER " + mark +
      " DISPLAY=:$(cat display) XDG_CONFIG_HOME='" + dir.path() + "/config' ./luminacle3 --seed 3 --input in.txt "
      "> out.txt 2> err.txt; status=$?; sleep 0.5; kill $xvfb; wait $xvfb 2> /dev/null; exit $status";
  ASSERT_EQ(std::system(cmd.c_str()), 0) << dir.read("err.txt");
  EXPECT_EQ(dir.read("err.txt"), "");
  std::vector<std::string> left;
  for (const auto& p : std::filesystem::directory_iterator("/proc")) {
    const std::string pid = p.path().filename().string();
    // Entries of /proc with purely numeric names are processes; the rest is skipped.
    if (pid.find_first_not_of("0123456789") != std::string::npos) continue;
    std::ifstream env(p.path() / "environ", std::ios::binary);
    // Files in /proc report no useful size, so they are read to the end. One that cannot be opened
    // gives an empty string and is passed over by the next check.
    std::string all((std::istreambuf_iterator<char>(env)), std::istreambuf_iterator<char>());
    // Entries in environ end with a zero byte. Including it makes the match a whole one: a mark
    // ending in 12 does not match one ending in 123.
    if (all.find(mark + '\0') == std::string::npos) continue;
    std::ifstream cmdline(p.path() / "cmdline", std::ios::binary);
    std::string c((std::istreambuf_iterator<char>(cmdline)), std::istreambuf_iterator<char>());
    // The arguments are separated by zero bytes as well; spaces make the command readable in the
    // failure message.
    std::replace(c.begin(), c.end(), '\0', ' ');
    left.push_back(c);
    ::kill(std::stoi(pid), SIGKILL);  // not left for the next run either
  }
  // The message is built only when the check fails, so front() is never called on an empty list.
  EXPECT_TRUE(left.empty()) << left.size() << " left running, the first: " << left.front();
}
