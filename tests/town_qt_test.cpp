// The inventory in the real Qt window, offscreen: the list shows the owned items and a press on
// a row reaches the rules with that row chosen.
#include <gtest/gtest.h>

#include <QApplication>
#include <QListWidget>
#include <QMouseEvent>
#include <QPushButton>

#include "app/frontend.h"
#include "app/qt_host.h"
#include "game/save.h"
#include "platform/random.h"
#include "support/program_dir.h"
#include "ui/lifecycle.h"
#include "wiring/wiring.h"

namespace {

// One application for the whole test program, whichever window test comes first.
void qt() {
  // Static because QApplication keeps references to argc and argv for as long as it lives.
  static int argc = 1;
  static char name[] = "luminacle3_tests";
  static char* argv[] = {name, nullptr};
  if (QCoreApplication::instance()) return;
  // Must come before the constructor, which picks the platform plugin; a value already set in the
  // environment wins.
  if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
  new QApplication(argc, argv);
}

}  // namespace

TEST(TownWindow, AListPressChoosesTheRowUnderThePointer) {
  qt();
  ProgramDir dir;
  game::tmy hero;
  hero.max_hp = hero.hp = 60;
  hero.max_mp = hero.mp = 10;
  hero.lv = 1;
  hero.msg_wait = 700;
  // Three different items give three rows, in order 0, 14, 47, so row 1 stands for item 14 and a
  // row number cannot pass for an item number.
  hero.item_count[0] = hero.item_count[14] = hero.item_count[47] = 1;
  // Written before FormCreate runs, so the hero is on disk when the game starts.
  dir.write("dat/my.dat", game::serialize_save(hero));
  app::QtHost host(dir.path(), nullptr, nullptr);
  platform::SeededRandom rng{1};
  ui::Game game(host, rng);
  wiring::wire_game(game);
  app::Frontend fe(game);
  host.attach(&fe);
  fe.dispatch([&] { ui::FormCreate(game); });
  fe.top()->show();
  QCoreApplication::processEvents();
  ui::Form& f = game.form;
  for (platform::Component* c : {&f.Button39, &f.BitBtn1}) {
    auto* b = qobject_cast<QPushButton*>(fe.widget_of(*c));
    ASSERT_NE(b, nullptr);
    b->click();
    QCoreApplication::processEvents();
  }

  auto* list = qobject_cast<QListWidget*>(fe.widget_of(f.town.item_list));
  ASSERT_NE(list, nullptr);
  ASSERT_TRUE(list->isVisible());
  ASSERT_EQ(list->count(), 3);
  // With no row chosen beforehand, the index checked below can only come from the press.
  EXPECT_EQ(list->currentRow(), -1);
  const QPoint p = list->visualItemRect(list->item(1)).center();
  // Item views take mouse input on their viewport, and visualItemRect gives viewport coordinates,
  // so the event is built for and sent to the viewport.
  QMouseEvent press(QEvent::MouseButtonPress, QPointF(p), list->viewport()->mapToGlobal(QPointF(p)),
                    Qt::LeftButton, Qt::LeftButton, Qt::NoModifier);
  QCoreApplication::sendEvent(list->viewport(), &press);
  QCoreApplication::processEvents();
  EXPECT_EQ(f.town.item_list.item_index(), 1);
  EXPECT_EQ(game.sel_item, 14);
  EXPECT_EQ(f.town.item_about.caption(), game.tables.item_table[14].about);
  // Without this, two empty texts would satisfy the comparison above.
  EXPECT_FALSE(f.town.item_about.caption().empty());
}
