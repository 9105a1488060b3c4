// How the real window looks, offscreen: a box opens over the current state, the inventory takes
// the row a drag ends on, text keeps its weight at every zoom, full-width forms are full width,
// and Qt's own buttons speak Japanese.
#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QApplication>
#include <QDialog>
#include <QDialogButtonBox>
#include <QListWidget>
#include <QMessageBox>
#include <QMouseEvent>
#include <QPushButton>
#include <QScreen>
#include <QTimer>
#include <functional>

#include "app/frontend.h"
#include "app/game_text.h"
#include "app/line_breaking.h"
#include "support/qt_window.h"
#include "text/cp932.h"
#include "ui/status.h"

namespace {

std::string cp932(const char* utf8) {
  std::string out;
  EXPECT_TRUE(text::from_utf8(utf8, out)) << utf8;
  return out;
}

game::tmy hero() {
  game::tmy my;
  my.hero_name = cp932("ライズ");
  my.spirit_name = cp932("ヂャウ");
  my.max_hp = my.hp = 60;
  my.max_mp = my.mp = 10;
  my.money = 40;
  my.lv = 3;
  my.msg_wait = 700;
  my.item_count[0] = my.item_count[14] = my.item_count[47] = 1;
  for (int k = 1; k <= 8; ++k) my.skill_lv[k] = 3;
  return my;
}

struct Looks : ::testing::Test, QtWindow {
  // What the screen holds now (not a fresh paint).
  QImage on_screen() { return fe->top()->screen()->grabWindow(fe->top()->winId()).toImage(); }
  QImage fresh() { return fe->top()->grab().toImage(); }
  QRect on_window(const ui::Component& c) {
    QRect r(c.left(), c.top(), c.width(), c.height());
    for (const ui::Component* p = c.parent(); p && p->kind() != platform::Kind::window; p = p->parent())
      r.translate(p->left(), p->top());
    return QRect(r.topLeft() * fe->zoom(), r.size() * fe->zoom());
  }
};

// Runs `look` on the first modal box once it is up, then closes that box.
void when_box_opens(std::function<void(QWidget*)> look) {
  auto* timer = new QTimer(qApp);
  timer->setInterval(5);
  QObject::connect(timer, &QTimer::timeout, [timer, look, tries = 0]() mutable {
    QWidget* box = QApplication::activeModalWidget();
    if (!box && ++tries < 200) return;
    timer->stop();
    timer->deleteLater();
    ASSERT_NE(box, nullptr) << "no box opened";
    look(box);
    if (auto* d = qobject_cast<QDialog*>(box)) d->done(QDialog::Rejected);
  });
  timer->start();
}

QStringList button_texts(QWidget* box) {
  QStringList out;
  for (QAbstractButton* b : box->findChildren<QAbstractButton*>()) out << b->text();
  out.sort();
  return out;
}

// How much of the text colour lies in a part of a picture: 0 for the background, 1 per pixel of
// the text colour, in between for the anti-aliased edge.
double ink(const QImage& img, const QRect& r, QColor bg, QColor fg) {
  double sum = 0;
  const double span = std::abs(fg.red() - bg.red()) + std::abs(fg.green() - bg.green()) + std::abs(fg.blue() - bg.blue());
  for (int y = r.top(); y <= r.bottom(); ++y)
    for (int x = r.left(); x <= r.right(); ++x) {
      QColor c = img.pixelColor(x, y);
      double d = std::abs(c.red() - bg.red()) + std::abs(c.green() - bg.green()) + std::abs(c.blue() - bg.blue());
      sum += std::min(1.0, d / span);
    }
  return sum;
}

// The columns of a picture part where dark text lies: first and last.
std::pair<int, int> dark_columns(const QImage& img, const QRect& r) {
  int first = -1, last = -1;
  for (int x = r.left(); x <= r.right(); ++x)
    for (int y = r.top(); y <= r.bottom(); ++y)
      if (qGray(img.pixel(x, y)) < 80) {
        if (first < 0) first = x;
        last = x;
        break;
      }
  return {first, last};
}

}  // namespace

// A handler that changes the window and then asks or reports: the box opens over the changed
// window, its buttons in Japanese.
TEST_F(Looks, ABoxOpensOverTheWindowAsItIsNow) {
  const struct {
    const char* what;
    std::function<void(platform::Host&)> open_box;
    QStringList buttons;
  } boxes[] = {
      {"a question", [](platform::Host& h) { h.confirm(cp932("精霊を取り込みますか？")); },
       {QStringLiteral("いいえ"), QStringLiteral("はい")}},
      {"an error", [](platform::Host& h) { h.error(cp932("読めません")); }, {QStringLiteral("OK")}},
  };
  int hp = 10;
  for (const auto& b : boxes) {
    SCOPED_TRACE(b.what);
    open(hero());
    click(f().Button39);
    ASSERT_TRUE(f().map_box.visible());
    auto* home = qobject_cast<QPushButton*>(w(f().Button23));
    ASSERT_NE(home, nullptr);
    QCoreApplication::processEvents();
    QString caption_seen;
    QStringList buttons;
    QImage screen_seen, fresh_seen;
    when_box_opens([&](QWidget* box) {
      caption_seen = home->text();
      buttons = button_texts(box);
      screen_seen = on_screen();
      fresh_seen = fresh().convertToFormat(screen_seen.format());
    });
    fe->dispatch([&] {
      game->my.hp = ++hp;
      game->my.max_hp = 1009;
      ui::refresh_status(*game);
      f().Button23.set_caption(cp932("かえる"));
      b.open_box(game->host);
    });
    EXPECT_EQ(caption_seen, QStringLiteral("かえる"));
    const QRect status = on_window(f().state_l);
    ASSERT_FALSE(screen_seen.isNull());
    EXPECT_TRUE(screen_seen.copy(status) == fresh_seen.copy(status)) << "the status under the box is stale";
    EXPECT_EQ(buttons, b.buttons);
    close();
  }
}

TEST_F(Looks, TheBacklogOpensOverTheWindowAsItIsNowAndClosesInJapanese) {
  open(hero());
  auto* cont = qobject_cast<QPushButton*>(w(f().Button39));
  ASSERT_NE(cont, nullptr);
  QString caption_seen;
  QStringList buttons;
  when_box_opens([&](QWidget* box) {
    caption_seen = cont->text();
    buttons = button_texts(box);
  });
  f().Button39.set_caption(cp932("つづき"));
  fe->show_backlog();
  EXPECT_EQ(caption_seen, QStringLiteral("つづき"));
  EXPECT_EQ(buttons, QStringList{QStringLiteral("閉じる")});
}

// Pressed on one row and released on another: the row the list shows chosen is the one used.
TEST_F(Looks, ADragOnTheItemListTakesTheRowItEndsOn) {
  open(hero());
  click(f().BitBtn1);
  auto* list = qobject_cast<QListWidget*>(w(f().town.item_list));
  ASSERT_NE(list, nullptr);
  ASSERT_EQ(list->count(), 3);
  QWidget* vp = list->viewport();
  auto send = [&](QEvent::Type type, int row, Qt::MouseButton button, Qt::MouseButtons held) {
    const QPoint p = list->visualItemRect(list->item(row)).center();
    QMouseEvent e(type, QPointF(p), vp->mapToGlobal(QPointF(p)), button, held, Qt::NoModifier);
    QCoreApplication::sendEvent(vp, &e);
    QCoreApplication::processEvents();
  };
  send(QEvent::MouseButtonPress, 0, Qt::LeftButton, Qt::LeftButton);
  EXPECT_EQ(game->sel_item, 0);
  send(QEvent::MouseMove, 1, Qt::NoButton, Qt::LeftButton);
  send(QEvent::MouseMove, 2, Qt::NoButton, Qt::LeftButton);
  send(QEvent::MouseButtonRelease, 2, Qt::LeftButton, Qt::NoButton);
  EXPECT_EQ(list->currentRow(), 2);
  EXPECT_EQ(f().town.item_list.item_index(), 2);
  EXPECT_EQ(game->sel_item, 47);
  EXPECT_EQ(f().town.item_about.caption(), game->tables.item_table[47].about);
}

// The message line at ×2 and ×3 carries the same weight of ink per pixel as at ×1: the zoom only
// makes it larger.
TEST_F(Looks, TextKeepsItsWeightAtEveryZoom) {
  double at1 = 0;
  for (int z : {1, 2, 3}) {
    SCOPED_TRACE(z);
    open(hero(), z);
    click(f().Button39);
    const QImage img = fresh();
    const ui::Component& line = f().moji_l;
    // Its first line.
    const QRect r = on_window(line).adjusted(0, 0, 0, -(line.height() - 20) * z);
    const double v = ink(img, r, QColor(255, 255, 255), QColor(0, 128, 128));
    if (z == 1) {
      at1 = v;
      ASSERT_GT(at1, 100);
    } else {
      EXPECT_NEAR(v / at1, z * z, z * z * 0.12) << "ink at ×" << z << " against ×1";
    }
    close();
  }
}

// Full-width forms take a full cell in the proportional fonts too (ｽﾍﾟｼｬﾘｽﾄ１ ends in one), on a
// label and on a button.
TEST_F(Looks, FullWidthFormsAreFullWidth) {
  open(hero());
  f().Label22.set_caption(cp932("１１１１"));  // 24 px
  f().Button39.set_caption(cp932("１１１１"));  // 12 px
  fe->sync();
  QCoreApplication::processEvents();
  {
    const QImage img = fresh();
    QRect r = on_window(f().Label22);
    r.setSize(QSize(200, 22));  // above the credit line
    const auto [first, last] = [&] {
      int a = -1, b = -1;
      for (int x = r.left(); x <= r.right(); ++x)
        for (int y = r.top(); y <= r.bottom(); ++y)
          if (qRed(img.pixel(x, y)) > 200 && qBlue(img.pixel(x, y)) > 200 && qGreen(img.pixel(x, y)) > 200) {
            if (a < 0) a = x;
            b = x;
            break;
          }
      return std::pair{a, b};
    }();
    ASSERT_GE(first, 0);
    EXPECT_GE(last - first, 3 * 24) << "four full-width ones at 24 px";
  }
  {
    auto* b = w(f().Button39);
    const QImage img = b->grab().toImage();
    const auto [first, last] = dark_columns(img, img.rect().adjusted(3, 3, -3, -3));
    ASSERT_GE(first, 0);
    EXPECT_GE(last - first, 3 * 12) << "four full-width ones at 12 px";
  }
}

// A wrapped label breaks between Japanese characters, never inside "消費Mp：1" (Latin letters and
// digits hold on to their neighbours and to the kanji they touch), at any width where the word
// fits on a line.
TEST(LabelLines, LatinLettersAndDigitsHoldOnToTheirNeighbours) {
  qt();
  const platform::Font font{cp932("ＭＳ Ｐゴシック"), 12, true, false};
  const app::GameText text(font);
  const QString about = QStringLiteral("精霊力：12／消費Mp：1");
  const QString word = QStringLiteral("消費Mp：1");
  auto latin = [](QChar c) { return c.unicode() < 0x80 && c.isLetterOrNumber(); };
  const int widest = std::max(text.width(QStringLiteral("精霊力：12／")), text.width(word));
  for (int width = widest; width <= text.width(about) + 4; ++width) {
    SCOPED_TRACE(width);
    const QStringList lines = app::label_lines(about, text, width, true);
    EXPECT_EQ(lines.join(QString()), about);
    EXPECT_TRUE(std::any_of(lines.begin(), lines.end(), [&](const QString& l) { return l.contains(word); }))
        << lines.join(QStringLiteral(" | ")).toStdString();
    for (int i = 0; i + 1 < lines.size(); ++i) {
      EXPECT_FALSE(latin(lines[i].back()) || latin(lines[i + 1].front()));
      EXPECT_LE(text.width(lines[i]), width);
    }
  }
}
