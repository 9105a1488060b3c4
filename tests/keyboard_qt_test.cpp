// Playing the window with the keys and with a gamepad: the focus that follows the box in front,
// the ring that shows only for the keyboard, a pad through SDL's virtual joystick, and how the pad's
// thread tells that a pad can be there before it loads SDL.
#include <SDL.h>
#include <gtest/gtest.h>
#include <unistd.h>

#include <QDialog>
#include <QImage>
#include <QTimer>
#include <filesystem>
#include <fstream>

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
    app::Gamepad::Options now;
    now.start_delay_ms = 0;
    now.sdl_now = true;  // SDL's virtual pads have no device to be seen
    pad = std::make_unique<app::Gamepad>(fe.get(), [this](int k) { fe->pad_key(k); }, now);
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

// ---- whether a pad can be there: SDL only then ------------------------------------------------

namespace {

// A machine's device lists in a folder of the test's own: dev/input, sys/class/input and
// run/udev/data, as the kernel and udev lay them out.
class FakeDevices {
 public:
  FakeDevices() : path_(std::filesystem::temp_directory_path() / ("luminacle3_devices_" + std::to_string(::getpid()))) {
    std::filesystem::remove_all(path_);
    for (const char* d : {"dev/input", "sys/class/input", "run/udev/data"}) std::filesystem::create_directories(path_ / d);
  }
  ~FakeDevices() {
    std::error_code ec;
    std::filesystem::remove_all(path_, ec);
  }
  void add(const std::string& relative, const std::string& text = "") const {
    std::filesystem::create_directories((path_ / relative).parent_path());
    std::ofstream(path_ / relative) << text;
  }
  std::string path() const { return path_.string(); }

 private:
  std::filesystem::path path_;
};

}  // namespace

TEST(PadInSight, FromTheKernelsAndUdevsDeviceLists) {
  using Files = std::vector<std::pair<std::string, std::string>>;
  // An input device's key bitmap: the kernel's words of 64 bits, the highest first.
  auto keys = [](int n, const std::string& bitmap) {
    return std::pair<std::string, std::string>("sys/class/input/event" + std::to_string(n) + "/device/capabilities/key",
                                               bitmap + "\n");
  };
  const struct {
    const char* what;
    Files files;
    bool pad;
  } cases[] = {
      {"nothing", {}, false},
      {"a keyboard, a mouse and their nodes",
       {{"dev/input/event0", ""},
        {"dev/input/mouse0", ""},
        {"dev/input/mice", ""},
        keys(0, "1000000000007 ff9f207ac14057ff febeffdfffefffff fffffffffffffffe"),
        keys(1, "1f0000 0 0 0 0")},
       false},
      {"a joystick's node", {{"dev/input/js0", ""}}, true},
      {"a later joystick's node", {{"dev/input/js12", ""}}, true},
      {"names that only start like one", {{"dev/input/js", ""}, {"dev/input/jsx", ""}}, false},
      {"a gamepad's buttons (A, B, X, Y...)", {keys(3, "7cdb000000000000 0 0 0 0")}, true},
      {"a joystick's trigger", {keys(3, "100000000 0 0 0 0")}, true},
      {"the last gamepad button (right thumb)", {keys(3, "4000000000000000 0 0 0 0")}, true},
      {"just past it", {keys(3, "8000000000000000 0 0 0 0")}, false},
      {"just before the joystick's", {keys(3, "80000000 0 0 0 0")}, false},
      {"a tablet's pen", {keys(4, "1c03 0 0 0 0 0")}, false},
      {"a bitmap that is not one", {keys(3, "zz 0 0 0 0")}, false},
      {"a word too long", {keys(3, "10000000000000000 0 0 0 0")}, false},
      {"udev's joystick", {{"sys/class/input/event5/dev", "13:69\n"}, {"run/udev/data/c13:69", "E:ID_INPUT=1\nE:ID_INPUT_JOYSTICK=1\n"}}, true},
      {"udev's keyboard", {{"sys/class/input/event5/dev", "13:69\n"}, {"run/udev/data/c13:69", "E:ID_INPUT=1\nE:ID_INPUT_KEY=1\n"}}, false},
      {"udev's joystick of another device", {{"sys/class/input/event5/dev", "13:69\n"}, {"run/udev/data/c13:70", "E:ID_INPUT_JOYSTICK=1\n"}}, false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    FakeDevices root;
    for (const auto& [file, text] : c.files) root.add(file, text);
    EXPECT_EQ(app::Gamepad::pad_in_sight(root.path()), c.pad);
  }
  EXPECT_FALSE(app::Gamepad::pad_in_sight("/no/such/machine"));
}

// Without a pad in sight the pad's thread leaves SDL alone; a joystick's node that comes in
// dev/input wakes it, and it starts SDL's game controllers then; also on a machine that had no
// dev/input at all when the game started.
TEST(PadInSight, SdlStartsOnlyOnceAPadCanBeThere) {
  qt();
  for (const bool mouse : {true, false}) {
    SCOPED_TRACE(mouse ? "a mouse in dev/input" : "no dev/input yet");
    FakeDevices root;
    if (mouse) {
      root.add("dev/input/event0");
      root.add("sys/class/input/event0/device/capabilities/key", "1f0000 0 0 0 0\n");
    } else {
      root.add("dev/null");
    }
    QObject receiver;
    app::Gamepad::Options o;
    o.start_delay_ms = 0;
    o.root = root.path();
    app::Gamepad pad(&receiver, [](int) {}, o);
    WindowFixture::wait_for([] { return false; }, 300);
    EXPECT_FALSE(pad.started()) << "SDL without a pad";
    root.add("dev/input/js0");
    EXPECT_TRUE(WindowFixture::wait_for([&] { return pad.started(); })) << "the pad's node did not wake the thread";
  }
}
