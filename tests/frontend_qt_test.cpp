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
#include "i18n/language.h"
#include "platform/random.h"
#include "support/window_fixture.h"
#include "text/cp932.h"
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

// What the window shows on screen is what a full repaint of it paints.
bool screen_as_full_repaint(app::Frontend& fe) {
  const QImage screen = fe.top()->screen()->grabWindow(fe.top()->winId()).toImage();
  return screen == fe.top()->grab().toImage().convertToFormat(screen.format());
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

// The paints of the window's own box (not of the widgets on it), while `on`.
struct PaintLog : QObject {
  bool on = false;
  QRegion painted;
  bool eventFilter(QObject*, QEvent* e) override {
    if (on && e->type() == QEvent::Paint) painted += static_cast<QPaintEvent*>(e)->region();
    return false;
  }
};

// The paints the window's widgets get, and where.
struct WidgetPaints : QObject {
  std::vector<std::pair<QWidget*, QRegion>> paints;
  explicit WidgetPaints(QWidget* top) {
    top->installEventFilter(this);
    for (QWidget* w : top->findChildren<QWidget*>()) w->installEventFilter(this);
  }
  bool eventFilter(QObject* watched, QEvent* e) override {
    if (e->type() == QEvent::Paint)
      paints.emplace_back(static_cast<QWidget*>(watched), static_cast<QPaintEvent*>(e)->region());
    return false;
  }
};

qint64 area(const QRegion& r) {
  qint64 a = 0;
  for (const QRect& rect : r) a += static_cast<qint64>(rect.width()) * rect.height();
  return a;
}

}  // namespace

// A label's text typed on a character at a time repaints only the part of its lines that changed,
// and the screen is then exactly what a full repaint paints, at x1 and x3: a message, a line
// whose last character moves down as the next may not start a line, Latin words in a
// proportional face and in the Latin face of a translation (kerned pairs, ligatures, italic
// letters reaching back over the one before), lines broken by CR, a text cut short and one
// replaced, centred and right-aligned lines, and a label without a background of its own.
TEST_F(Window, ATypedCharacterRepaintsLittleAndTheScreenIsAsAFullRepaint) {
  open(hero());
  ui::Form& f = game->form;
  click(f.Button39);
  ui::Component& line = f.moji_l;
  const platform::Font mincho = line.font();
  std::string pgothic;
  ASSERT_TRUE(text::from_utf8("ＭＳ Ｐゴシック", pgothic));
  enum Face { fixed, proportional, latin };
  const struct Case {
    const char* what;
    const char* text;  // typed a character at a time
    const char* then;  // and then shown at once (nullptr: nothing)
    platform::Align align = platform::Align::left;
    Face face = fixed;
    bool italic = false;
    bool transparent = false;
  } cases[] = {
      {"a message", "ライズはゆめの国の奥で、きらきら光る小さな星のかけらを見つけた。", "ライズはゆめの国"},
      {"a character pulled down by the full stop after it", "あいうえおかきくけこさし。すせそ", nullptr},
      {"Latin words", "AVAWAY To office, fluffy Tea. LT Wave 1234 Yo", "AVAWAY Ta", platform::Align::left, proportional},
      {"Latin words in the Latin face", "AVAWAY To office, fluffy Tea. LT Wave fjord", "AVAWAY Ta", platform::Align::left,
       latin},
      {"italic Latin words in the Latin face", "jiffy fjord of fffj Wyj", "jiffy f", platform::Align::left, latin, true},
      {"italic Japanese", "ななめの字ですよ", nullptr, platform::Align::left, fixed, true},
      {"lines broken by CR", "一行目\r二行目です\r\r四行目", "一行目\r二行"},
      {"a centred line", "まんなかの行が伸びる", nullptr, platform::Align::center},
      {"a right-aligned line", "右に寄せた行 Wave", "右に", platform::Align::right, proportional},
      {"no background of its own", "すけて見える字", "すけ", platform::Align::left, fixed, false, true},
  };
  PaintLog log;
  fe->top()->installEventFilter(&log);
  for (int z : {1, 3}) {
    fe->set_zoom(z);
    for (const Case& c : cases) {
      SCOPED_TRACE(testing::Message() << c.what << " at x" << z);
      // The language is chosen before the window shows, in the game: here the window is
      // repainted whole for it.
      i18n::set_active(nullptr);
      if (c.face == latin) {
        std::string why;
        ASSERT_TRUE(i18n::use_language("en", LUMINACLE3_BUILD_DIR, why)) << why;
      }
      for (QWidget* w : fe->top()->findChildren<QWidget*>()) w->update();
      fe->top()->update();
      platform::Font font = mincho;
      if (c.face == proportional) font.face = pgothic;
      font.italic = c.italic;
      line.set_font(font);
      line.set_align(c.align);
      line.set_transparent(c.transparent);
      line.set_caption("");
      host->repaint();
      QCoreApplication::processEvents();
      const QString typed = QString::fromUtf8(c.text);
      const qint64 label_area = static_cast<qint64>(line.width()) * line.height() * z * z;
      auto show = [&](const QString& shown) {
        std::string cap;
        ASSERT_TRUE(text::from_utf8(shown.toStdString(), cap));
        line.set_caption(cap);
        log.painted = QRegion();
        log.on = true;
        host->repaint();
        log.on = false;
        QCoreApplication::processEvents();
        const QImage screen = fe->top()->screen()->grabWindow(fe->top()->winId()).toImage();
        const QImage full = fe->top()->grab().toImage().convertToFormat(screen.format());
        if (screen == full) return;
        QRect stale;
        for (int y = 0; y < screen.height(); ++y)
          for (int x = 0; x < screen.width(); ++x)
            if (screen.pixel(x, y) != full.pixel(x, y)) stale |= QRect(x, y, 1, 1);
        FAIL() << "stale pixels after \"" << shown.toStdString() << "\" within " << stale.x() << "," << stale.y() << " "
               << stale.width() << "x" << stale.height();
      };
      for (qsizetype n = 1; n <= typed.size(); ++n) {
        ASSERT_NO_FATAL_FAILURE(show(typed.left(n)));
        if (c.align == platform::Align::left) {
          EXPECT_LT(area(log.painted), label_area / 4) << "typed \"" << typed.left(n).toStdString() << "\"";
        }
      }
      if (c.then) ASSERT_NO_FATAL_FAILURE(show(QString::fromUtf8(c.then)));
    }
  }
  i18n::set_active(nullptr);
}

// A label painted in a state the sync pass was never told of (changed and painted within a
// handler, then changed back) is repainted whole at its next change: the screen is never left
// with the state in between.
TEST_F(Window, ALabelPaintedBetweenTwoPassesIsRepaintedWhole) {
  open(hero());
  ui::Form& f = game->form;
  click(f.Button39);
  ui::Component& line = f.moji_l;
  std::string before, between;
  ASSERT_TRUE(text::from_utf8("どこへ", before));
  ASSERT_TRUE(text::from_utf8("どこへ行きますか？", between));
  line.set_caption(before);
  host->repaint();
  line.set_caption(between);
  fe->top()->repaint();  // a paint of the window within the handler, as an expose brings
  line.set_caption(before);
  host->repaint();
  QCoreApplication::processEvents();
  EXPECT_TRUE(screen_as_full_repaint(*fe));
}

// A label that blinks off its box paints nothing; coming onto it or leaving it, shown or hidden,
// it leaves the screen as a full repaint would.
TEST_F(Window, ALabelComingOntoItsBoxOrLeavingItLeavesNoStalePixels) {
  open(hero());
  ui::Form& f = game->form;
  f.start_box.set_visible(false);  // the window's own box, where the mark is drawn, in sight
  fe->sync();
  for (int i = 0; i < 5; ++i) QCoreApplication::processEvents();
  const struct {
    const char* what;
    std::function<void()> change;
  } steps[] = {
      {"a blink below the edge", [&] { f.mark.set_visible(!f.mark.visible()); }},
      {"another blink below the edge", [&] { f.mark.set_visible(!f.mark.visible()); }},
      {"onto the box, shown", [&] {
         f.mark.move_to(42, 100);
         f.mark.set_visible(true);
       }},
      {"a blink on the box", [&] { f.mark.set_visible(false); }},
      {"back on", [&] { f.mark.set_visible(true); }},
      {"off the box, shown", [&] { f.mark.move_to(-100, -100); }},
      {"a blink off the box", [&] { f.mark.set_visible(false); }},
      {"onto the box while hidden", [&] { f.mark.move_to(142, 200); }},
      {"shown there", [&] { f.mark.set_visible(true); }},
      {"half over the edge", [&] { f.mark.move_to(695, 200); }},
      {"below the edge again, shown", [&] { f.mark.move_to(0, 400); }},
  };
  for (const auto& step : steps) {
    SCOPED_TRACE(step.what);
    step.change();
    fe->sync();
    QCoreApplication::processEvents();
    EXPECT_TRUE(screen_as_full_repaint(*fe));
  }
}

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
  WidgetPaints log(fe->top());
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
    EXPECT_TRUE(screen_as_full_repaint(*fe));
  };
  f.Label40.set_caption("3");
  shown_alone("a label on screen");
  std::make_unique<app::Frontend>(*game).reset();  // the second window, made and closed
  f.Label40.set_caption("5");
  shown_alone("after a second window came and went");
  EXPECT_EQ(f.Label40.caption(), "5");
}
