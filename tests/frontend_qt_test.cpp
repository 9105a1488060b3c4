// The real Qt window, offscreen: components where the layout says, clicks reaching the rules,
// the window rendering, and the close that saves.
#include <gtest/gtest.h>

#include <QApplication>
#include <QPaintEvent>
#include <QPushButton>
#include <QScreen>
#include <QTimer>

#include "app/frontend.h"
#include "app/qt_host.h"
#include "game/save.h"
#include "platform/random.h"
#include "support/window_fixture.h"
#include "ui/lifecycle.h"
#include "ui/navigation.h"
#include "wiring/wiring.h"

namespace {

struct Window : WindowFixture {
  Window() : WindowFixture(1) {}
  game::tmy saved() {
    game::tmy back;
    EXPECT_FALSE(game::parse_save(dir.read("dat/my.dat"), back).has_value());
    return back;
  }
};

game::tmy hero() {
  game::tmy my;
  my.max_hp = my.hp = 60;
  my.max_mp = my.mp = 10;
  my.money = 40;
  my.lv = 2;
  my.msg_wait = 700;
  return my;
}

}  // namespace

TEST_F(Window, ClicksThroughStartMapHelpAndClose) {
  open(hero());
  ui::Form& f = game->form;
  QWidget* top = fe->top();
  EXPECT_EQ(top->size(), QSize(707, 368));
  EXPECT_TRUE(top->windowTitle().startsWith(QStringLiteral("ルミナクル３　　")));
  EXPECT_EQ(w(f.Button39)->geometry(), QRect(242, 160, 225, 25));
  EXPECT_EQ(qobject_cast<QPushButton*>(w(f.Button39))->text(), QStringLiteral("コンティニュー"));
  EXPECT_TRUE(w(f.start_box)->isVisible());
  EXPECT_FALSE(w(f.map_box)->isVisible());

  click(f.Button39);
  EXPECT_FALSE(w(f.start_box)->isVisible());
  EXPECT_TRUE(w(f.map_box)->isVisible());
  EXPECT_EQ(w(f.map_box)->geometry(), QRect(360, 52, 189, 153));
  EXPECT_TRUE(w(f.map2)->isVisible());
  EXPECT_FALSE(w(f.map3)->isVisible());

  click(f.BitBtn3);
  EXPECT_TRUE(w(f.help_box)->isVisible());
  EXPECT_EQ(w(f.help_box)->geometry(), QRect(0, 0, 705, 365));
  click(f.BitBtn2);
  EXPECT_FALSE(w(f.help_box)->isVisible());

  click(f.Button14);
  EXPECT_TRUE(w(f.shop_box)->isVisible());
  click(f.Button15);
  EXPECT_TRUE(w(f.map_box)->isVisible());

  EXPECT_TRUE(top->close());
  EXPECT_FALSE(top->isVisible());
  EXPECT_EQ(saved().money, 140);
}

TEST_F(Window, RendersTheStatusAndTheMessageLine) {
  open(hero());
  ui::Form& f = game->form;
  click(f.Button39);
  fe->dispatch([&] { f.Timer2.on_timer(); });  // one status refresh
  QImage shot = fe->top()->grab().toImage();
  // The bare window is teal, the message line white with teal text, the status black.
  EXPECT_EQ(QColor(shot.pixel(705, 2)), QColor(0, 128, 128));
  auto count = [&](QRect r, auto pred) {
    int n = 0;
    for (int y = r.top(); y <= r.bottom(); ++y)
      for (int x = r.left(); x <= r.right(); ++x) n += pred(QColor(shot.pixel(x, y)));
    return n;
  };
  QRect message(156, 208, 201, 30);
  EXPECT_GT(count(message, [](QColor c) { return c == QColor(255, 255, 255); }), 3000);
  EXPECT_GT(count(message, [](QColor c) { return c.green() < 200 && c.red() < 100; }), 20) << "no text typed";
  QRect status(362, 210, 180, 14);
  EXPECT_GT(count(status, [](QColor c) { return c.red() > 200 && c.green() > 200; }), 10) << "no hero name";
  // The map picture is drawn in the main picture.
  EXPECT_GT(count(QRect(160, 10, 190, 150), [](QColor c) { return c != QColor(0, 128, 128); }), 5000);
}

TEST_F(Window, ACloseDuringAHandlerWaitsForItToReturn) {
  open(hero());
  bool closed_inside = true;
  fe->dispatch([&] {
    fe->request_close();
    QCoreApplication::processEvents();
    closed_inside = !fe->top()->isVisible();
  });
  EXPECT_FALSE(closed_inside);
  for (int i = 0; i < 20 && fe->top()->isVisible(); ++i) QCoreApplication::processEvents();
  EXPECT_FALSE(fe->top()->isVisible());
  EXPECT_EQ(saved().money, 140);
}

// Labels on a hidden panel are sized only once they show; a change made while hidden and one
// made after must still leave the screen exactly as a full repaint would paint it.
TEST_F(Window, LabelsChangedWhileHiddenRepaintCleanly) {
  open(hero());
  ui::Form& f = game->form;
  ui::Component* label = &f.Label22;  // sized by its caption
  ASSERT_EQ(label->width(), 0);
  auto on_screen = [&] {
    QCoreApplication::processEvents();
    return fe->top()->screen()->grabWindow(fe->top()->winId()).toImage();
  };
  const struct {
    const char* what;
    std::string hidden_caption, shown_caption;
  } cases[] = {
      {"long while hidden, short once shown", std::string(60, 'W'), "i"},
      {"short while hidden, long once shown", "i", std::string(60, 'W')},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    f.start_box.set_visible(false);
    fe->sync();
    label->set_caption(c.hidden_caption);
    fe->sync();
    f.start_box.set_visible(true);
    fe->sync();
    on_screen();
    label->set_caption(c.shown_caption);
    fe->sync();
    const QImage incremental = on_screen();
    const QImage fresh = fe->top()->grab().toImage().convertToFormat(incremental.format());
    EXPECT_TRUE(incremental == fresh) << "stale pixels left by the earlier caption";
  }
}

// Widgets on hidden panels are brought up to date when their panel shows (or when asked for):
// changes made meanwhile are never lost.
TEST_F(Window, WidgetsChangedOnAHiddenPanelShowTheirLatestState) {
  open(hero());
  ui::Form& f = game->form;
  ASSERT_FALSE(f.map_box.visible());
  auto* map3 = qobject_cast<QPushButton*>(w(f.map3));
  ASSERT_NE(map3, nullptr);
  f.map3.set_caption("X1");
  f.map3.set_visible(true);
  f.map3.move_to(4, 40);
  f.map2.set_visible(false);
  fe->sync();
  f.map3.set_caption("X2");  // a second change while still hidden
  fe->sync();

  f.start_box.set_visible(false);
  f.map_box.set_visible(true);
  fe->sync();
  QCoreApplication::processEvents();
  EXPECT_TRUE(map3->isVisible());
  EXPECT_EQ(map3->text(), QStringLiteral("X2"));
  EXPECT_EQ(map3->geometry(), QRect(4, 40, 89, 25));
  EXPECT_FALSE(w(f.map2)->isVisible());

  f.map_box.set_visible(false);
  fe->sync();
  f.map4.set_caption("Y");
  fe->sync();
  EXPECT_EQ(qobject_cast<QPushButton*>(w(f.map4))->text(), QStringLiteral("Y")) << "asked for while hidden";
}

// A picture drawn on a bit at a time, as an animation draws, shows on screen exactly as its
// canvas is, at every zoom: what each frame drew, what it drew while its box was hidden, and
// what it was before a change of zoom.
TEST_F(Window, APictureDrawnOnFrameByFrameShowsItsCanvasAtEveryZoom) {
  open(hero());
  ui::Form& f = game->form;
  f.start_box.set_visible(false);
  f.danjyon_box.set_visible(true);
  platform::Canvas& cg = ui::drawing_canvas(f.cg);
  f.cg.set_visible(true);
  auto shows_canvas = [&](const char* when) {
    host->repaint();
    QCoreApplication::processEvents();
    const QImage shot = fe->top()->screen()->grabWindow(fe->top()->winId()).toImage();
    const int z = fe->zoom();
    int wrong = 0;
    for (int y = 0; y < cg.height() * z; ++y)
      for (int x = 0; x < cg.width() * z; ++x) {
        const platform::Color want = cg.pixel(x / z, y / z);
        if (shot.pixel((f.cg.left()) * z + x, f.cg.top() * z + y) != qRgb(want.r, want.g, want.b)) ++wrong;
      }
    EXPECT_EQ(wrong, 0) << when << " at x" << z;
  };
  for (int z = 1; z <= 4; ++z) {
    fe->set_zoom(z);
    shows_canvas("after the zoom");
    for (int s = 0; s < 6; ++s) {
      cg.fill_rect(10 * s, 12 * s, 200 - 10 * s, 12 * s + 25, platform::rgb(40 * s, 255 - 30 * s, 90));
      cg.frame_rect(10 * s, 12 * s, 200 - 10 * s, 12 * s + 25, platform::colors::black, 1);
      shows_canvas("after a frame");
    }
    cg.copy_rect(150, 150, 100, 100, cg, 0, 0, 50, 50);  // a copy that runs backwards
    shows_canvas("after a mirrored copy");
    f.danjyon_box.set_visible(false);
    f.cg.set_visible(false);
    host->repaint();
    cg.fill_rect(0, 0, 60, 200, platform::rgb(200, 0, 200));
    host->repaint();
    f.cg.set_visible(true);
    f.danjyon_box.set_visible(true);
    shows_canvas("after drawing while hidden");
  }
}

namespace {

// The paints the window's widgets get, and where.
struct PaintLog : QObject {
  std::vector<std::pair<QWidget*, QRegion>> paints;
  explicit PaintLog(QWidget* top) {
    top->installEventFilter(this);
    for (QWidget* w : top->findChildren<QWidget*>()) w->installEventFilter(this);
  }
  bool eventFilter(QObject* watched, QEvent* e) override {
    if (e->type() == QEvent::Paint)
      paints.emplace_back(static_cast<QWidget*>(watched), static_cast<QPaintEvent*>(e)->region());
    return false;
  }
};

}  // namespace

// The pass after a handler looks at what the handler changed: a change off screen (the mark
// parked outside the window, a hidden label, one on a hidden panel) paints nothing, one on screen paints that
// component's place alone, and a second window made on the same game and closed again leaves the
// first one showing every change.
TEST_F(Window, APassPaintsWhatChangedOnScreenAndNothingElse) {
  open(hero());
  ui::Form& f = game->form;
  ASSERT_TRUE(f.start_box.visible());
  ASSERT_FALSE(f.map_box.visible());
  for (int i = 0; i < 5; ++i) QCoreApplication::processEvents();
  PaintLog log(fe->top());
  auto pass = [&] {
    log.paints.clear();
    fe->sync();
    QCoreApplication::processEvents();
  };
  // A graphic component's first change after the window's first show repaints its whole box
  // (where the first paint put it is not known): these come first.
  f.mark.set_visible(!f.mark.visible());
  f.d_state.set_caption("1");
  f.Label40.set_caption("4");
  pass();
  ASSERT_FALSE(QRect(0, 0, 707, 368).intersects(QRect(f.mark.left(), f.mark.top(), 24, 24)));
  for (int blink = 0; blink < 2; ++blink) {
    f.mark.set_visible(!f.mark.visible());
    pass();
    EXPECT_TRUE(log.paints.empty()) << "the mark's blink off screen";
  }
  f.help_speed.set_caption("12345");  // on the help page, hidden
  pass();
  EXPECT_TRUE(log.paints.empty()) << "a label on a hidden panel";
  ASSERT_FALSE(f.d_state.visible());
  f.d_state.set_caption("12345");
  pass();
  EXPECT_TRUE(log.paints.empty()) << "a hidden label";

  QWidget* start = fe->widget_of(f.start_box);
  auto shown_alone = [&](const char* when) {
    SCOPED_TRACE(when);
    pass();
    ASSERT_FALSE(log.paints.empty());
    // The start panel, and the button the label's place overlaps.
    for (const auto& [w, region] : log.paints) {
      EXPECT_TRUE(w == start || w->parentWidget() == start) << w->metaObject()->className();
      const QRect painted = region.boundingRect().translated(w->mapTo(start, QPoint(0, 0)));
      EXPECT_TRUE(QRect(310, 12, 82, 161).contains(painted)) << painted.x() << "," << painted.y();
    }
    const QImage incremental = fe->top()->screen()->grabWindow(fe->top()->winId()).toImage();
    EXPECT_TRUE(incremental == fe->top()->grab().toImage().convertToFormat(incremental.format()));
  };
  f.Label40.set_caption("3");
  shown_alone("a label on screen");
  std::make_unique<app::Frontend>(*game).reset();  // the second window, made and closed
  f.Label40.set_caption("5");
  shown_alone("after a second window came and went");
  EXPECT_EQ(f.Label40.caption(), "5");
}
