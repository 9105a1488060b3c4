#include "app/gamepad.h"

#include <SDL.h>
#include <poll.h>
#include <sys/eventfd.h>
#include <sys/inotify.h>
#include <unistd.h>

#include <QApplication>
#include <QKeyEvent>
#include <QWidget>
#include <atomic>
#include <chrono>
#include <filesystem>
#include <fstream>
#include <map>
#include <sstream>
#include <string>
#include <vector>

#include "app/widgets.h"
#include "app/sdl_library.h"

namespace app {

namespace {

#define LUMINACLE3_PAD_FUNCTIONS(X)                                                                         \
  X(SetHint)                                                                                                \
  X(InitSubSystem)                                                                                          \
  X(QuitSubSystem) X(TLSCleanup) X(PumpEvents) X(PeepEvents) X(FlushEvents) X(GameControllerOpen)           \
      X(GameControllerClose) X(JoystickGetDeviceInstanceID)

LUMINACLE3_SDL_API(PadApi, LUMINACLE3_PAD_FUNCTIONS)

// A push of the stick is a key once it passes this far from the centre, and again only after
// the stick has come back near it (so a stick held to one side is one press, not a stream).
constexpr int kPush = 16000, kBack = 8000;

struct Stick {
  int x = 0, y = 0;  // -1, 0 or 1: the direction pushed on each axis
};

// The key of a stick axis that moved, given the direction it was pushed before (updated).
int stick_key(int& pushed, int value, int negative_key, int positive_key) {
  const int now = value >= kPush ? 1 : value <= -kPush ? -1 : (value > -kBack && value < kBack) ? 0 : pushed;
  if (now == pushed) return 0;
  pushed = now;
  return now > 0 ? positive_key : now < 0 ? negative_key : 0;
}

}  // namespace

struct Gamepad::State {
  QObject* receiver;
  std::function<void(int)> press;
  int stop = eventfd(0, EFD_CLOEXEC);  // readable once the thread is to end
  std::atomic<bool> started{false};
  std::atomic<int> pads{0};
  ~State() {
    if (stop >= 0) ::close(stop);
  }
};

Gamepad::Gamepad(QObject* receiver, std::function<void(int)> press, Options options)
    : state_(std::make_shared<State>()) {
  state_->receiver = receiver;
  state_->press = std::move(press);
  thread_ = std::thread([this, o = std::move(options)] { run(o); });
}

Gamepad::~Gamepad() {
  const std::uint64_t one = 1;
  [[maybe_unused]] auto n = ::write(state_->stop, &one, sizeof one);
  thread_.join();
}

bool Gamepad::started() const { return state_->started; }
int Gamepad::pads() const { return state_->pads; }

namespace {

// The first line of a small file, empty when it cannot be read.
std::string first_line(const std::filesystem::path& p) {
  std::ifstream in(p);
  std::string line;
  std::getline(in, line);
  return line;
}

// Whether an input device's key bitmap (sysfs: words of the kernel's long in hex, the highest
// first) has a button of a joystick (BTN_JOYSTICK 0x120 to 0x12f) or of a gamepad (BTN_GAMEPAD
// 0x130 to 0x13e).
bool has_pad_buttons(const std::string& bitmap) {
  constexpr unsigned kWord = 8 * sizeof(long);  // the kernel's, as the kernel's own tools take it
  std::vector<unsigned long long> words;        // the lowest first
  std::istringstream in(bitmap);
  for (std::string w; in >> w;) {
    if (w.size() > kWord / 4 || w.find_first_not_of("0123456789abcdefABCDEF") != std::string::npos) return false;
    words.insert(words.begin(), std::stoull(w, nullptr, 16));
  }
  for (unsigned bit = 0x120; bit <= 0x13e; ++bit)
    if (bit / kWord < words.size() && (words[bit / kWord] >> (bit % kWord) & 1)) return true;
  return false;
}

}  // namespace

bool Gamepad::pad_in_sight(const std::string& root) {
  namespace fs = std::filesystem;
  const fs::path top(root);
  std::error_code ec;
  // (Stepped with an error code: a folder that changes as it is read never throws here.)
  for (fs::directory_iterator it(top / "dev/input", ec), end; !ec && it != end; it.increment(ec)) {
    const std::string name = it->path().filename().string();
    if (name.size() > 2 && name.compare(0, 2, "js") == 0 && name.find_first_not_of("0123456789", 2) == std::string::npos)
      return true;
  }
  ec.clear();
  for (fs::directory_iterator it(top / "sys/class/input", ec), end; !ec && it != end; it.increment(ec)) {
    const fs::path& device = it->path();
    if (device.filename().string().compare(0, 5, "event") != 0) continue;
    if (has_pad_buttons(first_line(device / "device/capabilities/key"))) return true;
    // udev's own guess, which also knows sticks without such buttons: its record of the device
    // (c, then the node's major:minor), with a line "E:ID_INPUT_JOYSTICK=1".
    const std::string number = first_line(device / "dev");
    if (number.empty() || number.find('/') != std::string::npos) continue;
    std::ifstream record(top / "run/udev/data" / ("c" + number));
    for (std::string line; std::getline(record, line);)
      if (line == "E:ID_INPUT_JOYSTICK=1") return true;
  }
  return false;
}

int Gamepad::key_of_button(int button) {
  switch (button) {
    case SDL_CONTROLLER_BUTTON_DPAD_UP:
      return Qt::Key_Up;
    case SDL_CONTROLLER_BUTTON_DPAD_DOWN:
      return Qt::Key_Down;
    case SDL_CONTROLLER_BUTTON_DPAD_LEFT:
      return Qt::Key_Left;
    case SDL_CONTROLLER_BUTTON_DPAD_RIGHT:
      return Qt::Key_Right;
    case SDL_CONTROLLER_BUTTON_A:
      return Qt::Key_Return;
    case SDL_CONTROLLER_BUTTON_B:
      return Qt::Key_Escape;
    case SDL_CONTROLLER_BUTTON_Y:
      return Qt::Key_L;
    default:
      return 0;
  }
}

void Gamepad::run(const Options& options) {
  State& s = *state_;
  // A pad plugged in makes a device node in /dev/input: without a pad the thread sleeps until
  // one comes (once SDL runs, also a second at most, for pads that make none, as SDL's virtual
  // ones), so an idle game without one costs next to nothing.
  const int devices = inotify_init1(IN_NONBLOCK | IN_CLOEXEC);
  const std::filesystem::path dev = std::filesystem::path(options.root) / "dev";
  const std::string input_nodes = (dev / "input").string();
  auto watch_input = [&] {
    return devices >= 0 && inotify_add_watch(devices, input_nodes.c_str(), IN_CREATE | IN_ATTRIB | IN_DELETE) >= 0;
  };
  bool input_watched = watch_input();
  // A machine with no input devices yet has no /dev/input: /dev is watched for it to come.
  const bool watched = input_watched || (devices >= 0 && inotify_add_watch(devices, dev.c_str(), IN_CREATE) >= 0);
  // Waits, and says whether to go on; `changed`: whether a device node came or went.
  bool changed = false;
  auto wait = [&](int ms) {
    pollfd fds[2] = {{s.stop, POLLIN, 0}, {devices, POLLIN, 0}};
    changed = false;
    if (::poll(fds, watched ? 2 : 1, ms) < 0) return true;
    if (fds[0].revents) return false;
    if (watched && fds[1].revents) {
      char buf[4096];
      while (::read(devices, buf, sizeof buf) > 0) {
      }
      // Watched before it is looked in, so that no node made meanwhile goes unseen.
      if (!input_watched) input_watched = watch_input();
      changed = true;
    }
    return true;
  };
  struct CloseDevices {
    int fd;
    ~CloseDevices() {
      if (fd >= 0) ::close(fd);
    }
  } close_devices{devices};
  using Clock = std::chrono::steady_clock;
  for (const auto start = Clock::now() + std::chrono::milliseconds(options.start_delay_ms);;) {
    const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(start - Clock::now()).count();
    if (left <= 0) break;
    if (!wait(static_cast<int>(left))) return;
  }
  // SDL only once a pad may be there; looked for again when a node comes, goes or changes (udev
  // sets a new node's owner and rights after it has written what it knows of the device).
  if (!options.sdl_now)
    while (!pad_in_sight(options.root))
      if (!wait(watched ? -1 : 1000)) return;
  if (!sdl().complete) return;
  {
    std::lock_guard lock(sdl_subsystems());
    // Only the pads are wanted from SDL: Ctrl+C stays with Qt, and with no window of SDL's own
    // the pads' events must come whichever window is active.
    sdl().SetHint(SDL_HINT_NO_SIGNAL_HANDLERS, "1");
    sdl().SetHint(SDL_HINT_JOYSTICK_ALLOW_BACKGROUND_EVENTS, "1");
    if (sdl().InitSubSystem(SDL_INIT_GAMECONTROLLER) != 0) {
      sdl().TLSCleanup();
      return;
    }
  }
  s.started = true;
  std::map<SDL_JoystickID, std::pair<SDL_GameController*, Stick>> open;
  auto post = [&s](int key) {
    if (!key) return;
    QMetaObject::invokeMethod(s.receiver, [press = s.press, key] { press(key); }, Qt::QueuedConnection);
  };
  // Quick while a pad is there, and for a while after a device node came (SDL may learn of the
  // pad a little after its node appears); otherwise once a second, or when a node comes.
  Clock::time_point quick_until = Clock::now() + std::chrono::seconds(2);  // pads there at the start
  for (;;) {
    const bool quick = !open.empty() || Clock::now() < quick_until;
    if (!wait(quick ? 10 : 1000)) break;
    if (changed) quick_until = Clock::now() + std::chrono::seconds(2);
    sdl().PumpEvents();
    SDL_Event e;
    while (sdl().PeepEvents(&e, 1, SDL_GETEVENT, SDL_CONTROLLERAXISMOTION, SDL_CONTROLLERSENSORUPDATE) > 0) {
      switch (e.type) {
        case SDL_CONTROLLERDEVICEADDED: {
          // Named by its index here, by its instance in its other events.
          const SDL_JoystickID id = sdl().JoystickGetDeviceInstanceID(e.cdevice.which);
          if (open.count(id)) break;
          if (SDL_GameController* c = sdl().GameControllerOpen(e.cdevice.which)) open[id] = {c, {}};
          break;
        }
        case SDL_CONTROLLERDEVICEREMOVED:
          if (auto it = open.find(e.cdevice.which); it != open.end()) {
            sdl().GameControllerClose(it->second.first);
            open.erase(it);
          }
          break;
        case SDL_CONTROLLERBUTTONDOWN:
          post(key_of_button(e.cbutton.button));
          break;
        case SDL_CONTROLLERAXISMOTION:
          if (auto it = open.find(e.caxis.which); it != open.end()) {
            Stick& st = it->second.second;
            if (e.caxis.axis == SDL_CONTROLLER_AXIS_LEFTX)
              post(stick_key(st.x, e.caxis.value, Qt::Key_Left, Qt::Key_Right));
            else if (e.caxis.axis == SDL_CONTROLLER_AXIS_LEFTY)
              post(stick_key(st.y, e.caxis.value, Qt::Key_Up, Qt::Key_Down));
          }
          break;
        default:
          break;
      }
    }
    s.pads = static_cast<int>(open.size());
    // The joystick layer's own events (each pad sends both kinds) are not wanted.
    sdl().FlushEvents(SDL_FIRSTEVENT, SDL_LASTEVENT);
  }
  for (auto& [id, pad] : open) sdl().GameControllerClose(pad.first);
  {
    std::lock_guard lock(sdl_subsystems());
    sdl().QuitSubSystem(SDL_INIT_GAMECONTROLLER);
  }
  sdl().TLSCleanup();
}

void Frontend::pad_key(int qt_key) {
  player_here();
  // A pad's button goes where a key would: to a question or the backlog when one is up (where
  // the stick moves between its buttons as Tab does), else to the window's focus.
  QWidget* target = nullptr;
  if (QWidget* modal = QApplication::activeModalWidget()) {
    target = modal->focusWidget() ? modal->focusWidget() : modal;
    if (qt_key == Qt::Key_Left || qt_key == Qt::Key_Up) qt_key = Qt::Key_Backtab;
    if (qt_key == Qt::Key_Right || qt_key == Qt::Key_Down) qt_key = Qt::Key_Tab;
  } else {
    target = top_->focusWidget() ? top_->focusWidget() : top_;
  }
  QKeyEvent press(QEvent::KeyPress, qt_key, Qt::NoModifier);
  QCoreApplication::sendEvent(target, &press);
  QKeyEvent release(QEvent::KeyRelease, qt_key, Qt::NoModifier);
  QCoreApplication::sendEvent(target, &release);
}

}  // namespace app
