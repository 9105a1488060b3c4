// Playing the window with the keys and with a gamepad: the focus that follows the box in front,
// the ring that shows only for the keyboard, and a pad through SDL's virtual joystick.
#include <SDL.h>
#include <gtest/gtest.h>

#include <QDialog>
#include <QImage>
#include <QTimer>

#include "app/focus_ring.h"
#include "app/gamepad.h"
#include "support/window_fixture.h"

namespace {

struct Keyboard : WindowFixture {
  // Whether the ring is drawn on the button: its dark band runs along the button's edge.
  bool ring_drawn(const ui::Component& c) {
    QImage img = w(c)->grab().toImage();
    return QColor(img.pixel(1, img.height() / 2)) == app::kRingDark &&
           QColor(img.pixel(img.width() / 2, 1)) == app::kRingDark;
  }
};

}  // namespace

TEST_F(Keyboard, ABoxThatOpensTakesTheFocusAndTheRingShowsOnlyAfterAKey) {
  open();
  EXPECT_FALSE(fe->ring_shown());
  key(Qt::Key_Tab);
  ASSERT_EQ(focus(), "Button39");
  EXPECT_TRUE(fe->ring_shown());
  EXPECT_TRUE(ring_drawn(f().Button39));
  key(Qt::Key_Down);
  ASSERT_EQ(focus(), "Button1");
  key(Qt::Key_Return);  // a new hero
  ASSERT_TRUE(f().map_box.visible());
  EXPECT_EQ(focus(), "map2") << "the map's first area";
  EXPECT_TRUE(ring_drawn(f().map2));

  mouse_click(f().map2);  // the mouse: the ring goes, and the box that opens leaves the focus alone
  ASSERT_TRUE(f().danjyon_box.visible());
  EXPECT_FALSE(fe->ring_shown());
  EXPECT_EQ(focus(), "-");
  const int km = game->area.area_pos;
  key(Qt::Key_Return);  // nothing had the focus: the key shows the ring on すすむ, clicking nothing
  EXPECT_TRUE(fe->ring_shown());
  EXPECT_EQ(focus(), "Button27");
  EXPECT_EQ(game->area.area_pos, km);

  for (int i = 0; i < 40 && !f().battle_box.visible(); ++i) key(Qt::Key_Return);
  ASSERT_TRUE(f().battle_box.visible()) << "no battle on the way";
  // A command in three keys.
  EXPECT_EQ(focus(), "w1_b");
  key(Qt::Key_Return);
  EXPECT_EQ(focus(), "w1");
  EXPECT_EQ(game->sel_skill, 1) << "focusing a skill selects it, as hovering does";
  key(Qt::Key_Return);
  ASSERT_TRUE(f().e_who_box.visible());
  EXPECT_EQ(focus().substr(0, 1), "e");
  key(Qt::Key_Return);
  EXPECT_FALSE(f().e_who_box.visible());
}

TEST(FocusRing, StandsOutFromTheWindowAndEveryButtonFace) {
  EXPECT_GE(app::contrast_ratio(app::kRingDark, QColor(0, 128, 128)), 3.0) << "the window's teal";
  EXPECT_GE(app::contrast_ratio(app::kRingDark, QColor(212, 208, 200)), 3.0) << "the button face";
  EXPECT_NEAR(app::contrast_ratio(QColor(0, 84, 166), QColor(0, 128, 128)), 1.6, 0.1) << "the ring it replaces";
  // Whatever a box or button is painted in, one band of the ring stands out from it.
  for (platform::Color c : {platform::colors::teal, platform::colors::button_face, platform::colors::navy,
                            platform::colors::white, platform::colors::black}) {
    const QColor q(c.r, c.g, c.b);
    EXPECT_GE(std::max(app::contrast_ratio(app::kRingDark, q), app::contrast_ratio(app::kRingLight, q)), 3.0)
        << q.name().toStdString();
  }
}

namespace {

// A pad of SDL's own making, as a real one would be plugged in.
struct VirtualPad {
  int index = -1;
  SDL_Joystick* joystick = nullptr;
  VirtualPad() {
    index = SDL_JoystickAttachVirtual(SDL_JOYSTICK_TYPE_GAMECONTROLLER, SDL_CONTROLLER_AXIS_MAX,
                                      SDL_CONTROLLER_BUTTON_MAX, 0);
    if (index >= 0) joystick = SDL_JoystickOpen(index);
  }
  ~VirtualPad() { unplug(); }
  void unplug() {
    if (joystick) SDL_JoystickClose(joystick);
    if (index >= 0) SDL_JoystickDetachVirtual(index);
    joystick = nullptr;
    index = -1;
  }
  void button(SDL_GameControllerButton b) { hold(b, 1), hold(b, 0); }
  void hold(SDL_GameControllerButton b, int down) {
    SDL_JoystickSetVirtualButton(joystick, b, static_cast<Uint8>(down));
    SDL_Delay(30);  // the pad's thread samples it
  }
  void stick(SDL_GameControllerAxis a, int v) {
    SDL_JoystickSetVirtualAxis(joystick, a, static_cast<Sint16>(v));
    SDL_Delay(30);
  }
};

struct Pad : Keyboard {
  std::unique_ptr<app::Gamepad> pad;
  void start() {
    open();
    pad = std::make_unique<app::Gamepad>(fe.get(), [this](int k) { fe->pad_key(k); }, 0);
    ASSERT_TRUE(wait_for([&] { return pad->started(); })) << "SDL's game controllers did not start";
  }
  // Presses a button and lets the window take the key it stands for.
  void press(VirtualPad& p, SDL_GameControllerButton b, const std::function<bool()>& then) {
    p.button(b);
    EXPECT_TRUE(wait_for(then)) << "button " << b;
  }
};

}  // namespace

TEST_F(Pad, APadPluggedInPlaysAsTheKeysAndIsLetGoWhenPulledOut) {
  start();
  EXPECT_EQ(pad->pads(), 0);
  VirtualPad p;  // plugged in after the start
  ASSERT_GE(p.index, 0) << SDL_GetError();
  ASSERT_TRUE(wait_for([&] { return pad->pads() == 1; })) << "the pad was not taken up";

  press(p, SDL_CONTROLLER_BUTTON_DPAD_DOWN, [&] { return focus() == "Button39"; });
  press(p, SDL_CONTROLLER_BUTTON_DPAD_DOWN, [&] { return focus() == "Button1"; });
  EXPECT_TRUE(fe->ring_shown());
  press(p, SDL_CONTROLLER_BUTTON_A, [&] { return f().map_box.visible() && focus() == "map2"; });
  // The stick: one push is one key, however long it is held, until it comes back.
  p.stick(SDL_CONTROLLER_AXIS_LEFTY, -30000);
  EXPECT_TRUE(wait_for([&] { return focus() == "BitBtn3"; }));
  p.stick(SDL_CONTROLLER_AXIS_LEFTX, 30000);
  EXPECT_TRUE(wait_for([&] { return focus() == "BitBtn5"; }));
  p.stick(SDL_CONTROLLER_AXIS_LEFTX, 20000);  // still pushed: no second key
  p.stick(SDL_CONTROLLER_AXIS_LEFTX, 0);
  p.stick(SDL_CONTROLLER_AXIS_LEFTY, 0);
  wait_for([] { return false; }, 100);
  EXPECT_EQ(focus(), "BitBtn5");
  p.stick(SDL_CONTROLLER_AXIS_LEFTX, 30000);
  EXPECT_TRUE(wait_for([&] { return focus() == "BitBtn1"; }));
  p.stick(SDL_CONTROLLER_AXIS_LEFTX, 0);

  press(p, SDL_CONTROLLER_BUTTON_A, [&] { return f().item_box.visible(); });  // アイテム
  press(p, SDL_CONTROLLER_BUTTON_B, [&] { return !f().item_box.visible(); });  // its Cancel
  // Y shows the backlog (a box of its own, closed here as soon as it is up).
  bool backlog_shown = false;
  QTimer closer;
  QObject::connect(&closer, &QTimer::timeout, [&] {
    if (auto* d = qobject_cast<QDialog*>(QApplication::activeModalWidget())) {
      backlog_shown = true;
      d->reject();
    }
  });
  closer.start(10);
  press(p, SDL_CONTROLLER_BUTTON_Y, [&] { return backlog_shown; });
  closer.stop();

  p.unplug();
  EXPECT_TRUE(wait_for([&] { return pad->pads() == 0; })) << "the pad was not let go";
  VirtualPad again;  // and plugged in again
  EXPECT_TRUE(wait_for([&] { return pad->pads() == 1; }));
}
