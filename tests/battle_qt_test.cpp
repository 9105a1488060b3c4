// The battle in the real Qt window, offscreen: the panels render where they are declared and
// the clicks of a whole command reach the rules. Set LUMINACLE3_SHOTS to a folder to keep the
// frames as pictures.
#include <gtest/gtest.h>

#include <QApplication>
#include <QPushButton>

#include "app/frontend.h"
#include "app/qt_host.h"
#include "battle/start.h"
#include "game/save.h"
#include "platform/random.h"
#include "support/window_fixture.h"
#include "support/program_dir.h"
#include "support/qt_window.h"
#include "ui/lifecycle.h"
#include "wiring/wiring.h"
#include "world/battle_end.h"

namespace {

struct BattleWindow : WindowFixture {
  BattleWindow() : WindowFixture(11) {}
  void open() {
    game::tmy my;
    my.max_hp = my.hp = 600;
    my.max_mp = my.mp = 30;
    my.money = 40;
    my.lv = 3;
    my.spirits = 15;
    my.msg_wait = 0;
    my.skill_lv[1] = 1;
    my.skill_lv[2] = 4;
    my.skill_lv[9] = 2;
    WindowFixture::open(my);
  }
  QImage shot(const char* name) {
    QImage img = fe->top()->grab().toImage();
    const QByteArray folder = qgetenv("LUMINACLE3_SHOTS");
    if (!folder.isEmpty()) img.save(QString::fromUtf8(folder) + "/" + name + ".png");
    return img;
  }
};

}  // namespace

TEST_F(BattleWindow, PanelsRenderAndACommandGoesThrough) {
  open();
  ui::Form& f = game->form;
  click(f.Button39);  // コンティニュー
  fe->dispatch([&] {
    f.map_box.set_visible(false);
    game->area.area_no = 4;
    game->area.area_tier = 2;
    battle::start_battle(*game);
  });
  QCoreApplication::processEvents();
  while (!f.battle_box.visible()) {  // a first strike may end in another phase's prompt: wait for it
    QCoreApplication::processEvents();
  }
  QImage panel = shot("battle-panel");
  // The enemy in slot 1 stands in the top-left quarter of the picture.
  int coloured = 0;
  for (int y = 10; y < 100; ++y)
    for (int x = 160; x < 250; ++x) coloured += QColor(panel.pixel(x, y)) != QColor(0, 0, 0);
  EXPECT_GT(coloured, 1000);
  EXPECT_TRUE(fe->widget_of(f.battle.Button50)->isVisible());

  click(f.battle.w1_b);
  EXPECT_TRUE(fe->widget_of(f.w_box)->isVisible());
  EXPECT_TRUE(fe->widget_of(f.battle.w(2))->isVisible());
  EXPECT_FALSE(fe->widget_of(f.battle.w(3))->isVisible()) << "not learned";
  fe->dispatch([&] { f.battle.w(2).on_mouse_move(1, 1); });
  fe->dispatch([&] { f.Timer2.on_timer(); });
  QCoreApplication::processEvents();
  shot("skill-box");
  click(f.battle.w(2));
  EXPECT_TRUE(fe->widget_of(f.e_who_box)->isVisible());
  fe->dispatch([&] { f.battle.e(1).on_mouse_move(1, 1); });
  QCoreApplication::processEvents();
  QImage who = shot("target-box");
  // The hovered slot's label turns opaque dark teal.
  EXPECT_EQ(QColor(who.pixel(150, 85)), QColor(0, 64, 64));
  const int before = game->units[1].e_hp;
  click(f.battle.e(1));
  EXPECT_LT(game->units[1].e_hp, before + 1);
  EXPECT_FALSE(fe->widget_of(f.e_who_box)->isVisible());
  shot("after-command");
}

TEST_F(BattleWindow, TheEndingCoversTheWindow) {
  open();
  ui::Form& f = game->form;
  click(f.Button39);
  fe->dispatch([&] {
    game->my.stars = 42;
    game->area.area_no = 7;
    game->boss_battle = true;
    world::end_battle(*game);
    f.Timer2.on_timer();
  });
  QCoreApplication::processEvents();
  QImage end = shot("ending");
  EXPECT_TRUE(fe->widget_of(f.end_box)->isVisible());
  // The ending picture fills the left; the epitaph is written in white under the portrait.
  int white = 0;
  for (int y = 272; y < 349; ++y)
    for (int x = 548; x < 697; ++x) white += QColor(end.pixel(x, y)) == QColor(255, 255, 255);
  EXPECT_GT(white, 200);
}

// With the font system running, a caption is written onto the picture in white.
TEST(BattleCanvas, CaptionsAreDrawnWhenFontsAreThere) {
  qt();
  platform::Canvas c(200, 200);
  c.fill_rect(0, 0, 200, 200, platform::colors::black);
  c.draw_text(0, 150, "☆ ｶﾞﾆｭﾒｰﾄ", platform::colors::white, "IPAPGothic", 24, true);
  int white = 0;
  for (int y = 150; y < 200; ++y)
    for (int x = 0; x < 200; ++x) white += c.pixel(x, y) == platform::colors::white;
  EXPECT_GT(white, 30);
  EXPECT_EQ(c.pixel(100, 20), platform::colors::black);
}
