#pragma once
#include <QObject>
#include <functional>
#include <memory>
#include <thread>

// A gamepad, through SDL's game-controller API on a thread of its own: the D-pad and the left
// stick are the arrow keys, A (the south button) Return, B (east) Escape, Y (north) the backlog.
// A pad is taken up when it is plugged in, at any time, and let go when it is pulled out. SDL is
// loaded and started after a delay, so the window's start never waits for it; without SDL there
// is no gamepad and nothing else changes.
namespace app {

class Gamepad {
 public:
  // `press` runs on `receiver`'s thread (the window's) with the Qt key of each button pressed or
  // each push of the stick.
  Gamepad(QObject* receiver, std::function<void(int qt_key)> press, int start_delay_ms = 600);
  ~Gamepad();
  Gamepad(const Gamepad&) = delete;
  Gamepad& operator=(const Gamepad&) = delete;

  // Whether SDL's game controllers have been started (not yet, or never without SDL).
  bool started() const;
  // How many pads are open now.
  int pads() const;

  // The Qt key an SDL game-controller button stands for; 0 for none.
  static int key_of_button(int button);

 private:
  struct State;
  void run(int start_delay_ms);
  std::shared_ptr<State> state_;
  std::thread thread_;
};

}  // namespace app
