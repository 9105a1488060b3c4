#pragma once
#include <QObject>
#include <functional>
#include <memory>
#include <string>
#include <thread>

// A gamepad, through SDL's game-controller API on a thread of its own: the D-pad and the left
// stick are the arrow keys, A (the south button) Return, B (east) Escape, Y (north) the backlog.
// A pad is taken up when it is plugged in, at any time, and let go when it is pulled out. SDL
// (and the thirty libraries it brings) is loaded only once a joystick or pad can be there, which
// the thread looks for in the kernel's device lists after a delay and again whenever a device
// node comes or goes in /dev/input; the window's start never waits for it. Without a pad there
// is no SDL, and without SDL no gamepad; nothing else changes.
namespace app {

class Gamepad {
 public:
  struct Options {
    int start_delay_ms = 600;  // after the construction (the window's show), before the first look
    // Where the devices are looked for: dev/input, sys/class/input and run/udev/data under it.
    std::string root = "/";
    // SDL at once, without a pad in sight (for SDL's own virtual pads, which have no device).
    bool sdl_now = false;
  };
  // `press` runs on `receiver`'s thread (the window's) with the Qt key of each button pressed or
  // each push of the stick.
  Gamepad(QObject* receiver, std::function<void(int qt_key)> press, Options options);
  Gamepad(QObject* receiver, std::function<void(int qt_key)> press) : Gamepad(receiver, std::move(press), Options{}) {}
  ~Gamepad();
  Gamepad(const Gamepad&) = delete;
  Gamepad& operator=(const Gamepad&) = delete;

  // Whether SDL's game controllers have been started (not yet, or never without SDL).
  bool started() const;
  // How many pads are open now.
  int pads() const;

  // The Qt key an SDL game-controller button stands for; 0 for none.
  static int key_of_button(int button);

  // Whether a joystick or game controller may be plugged in, from the device lists under `root`
  // (see Options): a joystick node (dev/input/jsN), an event device whose keys include a
  // joystick's or a gamepad's buttons, or one that udev tagged as a joystick. Cheap: a few small
  // files of the kernel's per input device, no device opened.
  static bool pad_in_sight(const std::string& root);

 private:
  struct State;
  void run(const Options& options);
  std::shared_ptr<State> state_;
  std::thread thread_;
};

}  // namespace app
