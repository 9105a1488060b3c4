// The close box as the desktop sends it: a WM_DELETE_WINDOW message from the window manager to the
// program's own window on a real X server (Xvfb), in the middle of a handler that pauses. The
// game ends within a second, and what it saved is what the same input reaches headless.
#include <gtest/gtest.h>
#include <pwd.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <cstring>
#include <regex>
#include <sstream>
#include <thread>

#include "support/program_dir.h"
#include "support/program_exec.h"

// Last: Xlib defines names such as None and Bool as macros.
#include <X11/Xatom.h>
#include <X11/Xlib.h>

namespace {

using Clock = std::chrono::steady_clock;

long ms_since(Clock::time_point t) {
  return static_cast<long>(std::chrono::duration_cast<std::chrono::milliseconds>(Clock::now() - t).count());
}

// An X server of our own on a display number nobody else holds.
struct XServer {
  pid_t pid = -1;
  std::string display;
  XServer() {
    int fds[2];
    if (::pipe(fds) != 0) return;
    pid = fork();
    if (pid == 0) {
      ::close(fds[0]);
      freopen("/dev/null", "w", stderr);
      const std::string fd = std::to_string(fds[1]);
      execlp("Xvfb", "Xvfb", "-displayfd", fd.c_str(), "-screen", "0", "1024x768x24", "-nolisten", "tcp",
             static_cast<char*>(nullptr));
      _exit(127);
    }
    ::close(fds[1]);
    char buf[16] = {};
    const ssize_t n = ::read(fds[0], buf, sizeof buf - 1);
    ::close(fds[0]);
    if (n > 0) display = ":" + std::string(buf, buf + strcspn(buf, "\n"));
  }
  ~XServer() {
    if (pid > 0) {
      kill(pid, SIGTERM);
      waitpid(pid, nullptr, 0);
    }
  }
};

struct Program {
  ProgramDir dir;
  Program() {
    dir.add_program();
    dir.write("dbus-launch", "#!/bin/sh\necho \"$@\" >> \"$(dirname \"$0\")/dbus-launch.log\"\nexit 1\n");
    std::filesystem::permissions(dir.path() + "/dbus-launch", std::filesystem::perms::owner_all);
  }
  pid_t start(const std::vector<std::string>& args, const std::string& display) {
    const pid_t pid = fork();
    if (pid == 0) {
      // No display: the window is drawn offscreen.
      if (display.empty())
        unsetenv("DISPLAY");
      else
        setenv("DISPLAY", display.c_str(), 1);
      setenv("QT_QPA_PLATFORM", display.empty() ? "offscreen" : "xcb", 1);
      // A desktop without a session bus, where starting one would run the dbus-launch of this
      // folder if the system has none (libdbus looks in the PATH then).
      setenv("PATH", (dir.path() + ":" + std::string(getenv("PATH") ? getenv("PATH") : "/usr/bin:/bin")).c_str(), 1);
      unsetenv("DBUS_SESSION_BUS_ADDRESS");
      unsetenv("XDG_RUNTIME_DIR");
      freopen("/dev/null", "w", stderr);
      exec_program(dir.path(), args);
    }
    return pid;
  }
  // The transcript without its times: what was typed, played and drawn, in order.
  std::string story(const std::string& file) const {
    static const std::regex ms("\"ms\":[0-9]+,?");
    std::istringstream in(dir.read(file));
    std::string out, l;
    while (std::getline(in, l)) out += std::regex_replace(l, ms, "") + "\n";
    return out;
  }
};

// The selection a bus started by dbus-launch for this display owns while it lives; empty when the
// machine has no id (no bus could be started then either).
std::string autolaunched_bus_selection() {
  std::string id;
  for (const char* f : {"/etc/machine-id", "/var/lib/dbus/machine-id"}) {
    std::ifstream in(f);
    if (in >> id) break;
  }
  const passwd* pw = getpwuid(getuid());
  if (id.empty() || !pw) return "";
  return std::string("_DBUS_SESSION_BUS_SELECTION_") + pw->pw_name + "_" + id;
}

int exit_status(int status) { return WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status); }

// The top-level window the program with this pid has mapped, or None.
Window window_of(Display* d, pid_t pid) {
  const Atom pid_atom = XInternAtom(d, "_NET_WM_PID", False);
  Window root = DefaultRootWindow(d), parent = 0, *children = nullptr;
  unsigned int n = 0;
  Window found = None;
  if (!XQueryTree(d, root, &root, &parent, &children, &n)) return None;
  for (unsigned int i = 0; i < n && found == None; ++i) {
    XWindowAttributes a;
    if (!XGetWindowAttributes(d, children[i], &a) || a.map_state != IsViewable) continue;
    Atom type;
    int format;
    unsigned long count = 0, after = 0;
    unsigned char* data = nullptr;
    if (XGetWindowProperty(d, children[i], pid_atom, 0, 1, False, XA_CARDINAL, &type, &format, &count, &after,
                           &data) == Success &&
        data && count == 1 && *reinterpret_cast<long*>(data) == pid)
      found = children[i];
    if (data) XFree(data);
  }
  if (children) XFree(children);
  return found;
}

// What a window manager sends when the player clicks the window's close box.
void send_delete_window(Display* d, Window w) {
  XEvent e{};
  e.xclient.type = ClientMessage;
  e.xclient.window = w;
  e.xclient.message_type = XInternAtom(d, "WM_PROTOCOLS", False);
  e.xclient.format = 32;
  e.xclient.data.l[0] = static_cast<long>(XInternAtom(d, "WM_DELETE_WINDOW", False));
  e.xclient.data.l[1] = CurrentTime;
  XSendEvent(d, w, False, NoEventMask, &e);
  XFlush(d);
}

int count_of(const std::string& text, const std::string& what) {
  int n = 0;
  for (auto at = text.find(what); at != std::string::npos; at = text.find(what, at + 1)) ++n;
  return n;
}

}  // namespace

// The first lines of the keyboard replay: a new hero (seed 7) wins a battle, and the game asks
// whether to take the enemy's spirit; the rest of that handler types a few messages more.
std::string to_the_spirits_question() {
  std::ifstream in(std::string(LUMINACLE3_SOURCE_DIR) + "/tests/replays/keyboard_new_hero.txt");
  std::string out, l;
  while (std::getline(in, l) && l != "answer no") out += l + "\n";
  return out;
}

// A new hero walks into the first area, where the second step springs a trap: two messages, each
// with its pause, about 1.8 s. The close box comes as the first of them starts typing, once the
// way in is shown and the game waits for the player, while the backlog box is up, or while the
// question after a battle is (Qt's own handling drops the close of a window that a box blocks).
// It ends as the headless run whose question is answered No.
TEST(CloseBoxOnTheDesktop, EndsTheGameWithinASecondDuringAHandlerOrIdleAndSavesItsEnd) {
  if (std::system("command -v Xvfb > /dev/null") != 0) GTEST_SKIP() << "Xvfb missing";
  const std::string question = to_the_spirits_question();
  ASSERT_FALSE(question.empty());
  const struct {
    const char* what;
    std::string seed, script;
    std::string answers;  // what the headless run answers where the window shows a box
    const char* mark;     // the close box comes when this many of these are in the transcript
    int close_after;
    int then_ms;  // and this long after
    int texts;    // the messages of the whole run
  } cases[] = {
      {"during the trap's messages", "1", "click Button1\nclick map2\nclick Button27\nclick Button27\n", "",
       "\"text\"", 2, 0, 3},
      {"idle in the area", "1", "click Button1\nclick map2\n", "", "\"text\"", 1, 1500, 1},
      {"while the backlog is up", "1", "click Button1\nclick map2\nkey L\n", "", "\"text\"", 1, 1500, 1},
      {"while a question is up", "7", question, "answer no\n", "\"question\"", 1, 300, 29},
  };
  XServer x;
  ASSERT_FALSE(x.display.empty()) << "Xvfb did not start";
  // A busy machine may take a moment before the new server takes connections.
  Display* d = nullptr;
  for (const auto t0 = Clock::now(); !d && ms_since(t0) < 5000;) {
    d = XOpenDisplay(x.display.c_str());
    if (!d) std::this_thread::sleep_for(std::chrono::milliseconds(20));
  }
  ASSERT_NE(d, nullptr) << x.display;
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    Program headless;
    headless.dir.write("s.txt", c.script + c.answers);
    const std::string hd = headless.dir.path() + "/";
    const pid_t ref =
        headless.start({"--headless", "--seed", c.seed, "--input", hd + "s.txt", "--transcript", hd + "t.jsonl"}, "");
    int status = 0;
    ASSERT_EQ(waitpid(ref, &status, 0), ref);
    ASSERT_EQ(exit_status(status), 0);
    // The window's answer comes from the box, not from its script.
    static const std::regex answer("\\{\"input\":\"answer [a-z]+\",\\}\n");
    const std::string story = std::regex_replace(headless.story("t.jsonl"), answer, "");
    ASSERT_EQ(count_of(story, "\"text\""), c.texts) << story;

    Program window;
    window.dir.write("s.txt", c.script);
    const std::string wd = window.dir.path() + "/";
    const pid_t pid =
        window.start({"--seed", c.seed, "--input", wd + "s.txt", "--transcript", wd + "t.jsonl"}, x.display);
    // The window, then the message the close waits for.
    const auto started = Clock::now();
    Window w = None;
    bool ready = false;
    while (ms_since(started) < 30000 && !ready) {
      if (w == None) w = window_of(d, pid);
      ready = w != None && count_of(window.dir.read("t.jsonl"), c.mark) >= c.close_after;
      if (!ready) std::this_thread::sleep_for(std::chrono::milliseconds(2));
    }
    if (!ready) kill(pid, SIGKILL);
    ASSERT_TRUE(ready) << "the message never came";
    std::this_thread::sleep_for(std::chrono::milliseconds(c.then_ms));

    send_delete_window(d, w);
    const auto closed = Clock::now();
    int got = 0;
    while ((got = waitpid(pid, &status, WNOHANG)) == 0 && ms_since(closed) < 10000)
      std::this_thread::sleep_for(std::chrono::milliseconds(2));
    const long took = ms_since(closed);
    if (got == 0) {
      kill(pid, SIGKILL);
      waitpid(pid, &status, 0);
    }
    std::printf("the close box to the exit, %s: %ld ms\n", c.what, took);  // read by bench/run.sh
    // Nothing started a session bus for the game, to be left running after it: the system's
    // dbus-launch would own this selection, ours would have written its log.
    const std::string bus = autolaunched_bus_selection();
    if (!bus.empty()) EXPECT_EQ(XGetSelectionOwner(d, XInternAtom(d, bus.c_str(), False)), None);
    EXPECT_EQ(window.dir.read("dbus-launch.log"), "");
    EXPECT_EQ(got, pid) << "still running 10 s after the close box";
    EXPECT_EQ(exit_status(status), 0);
    EXPECT_LT(took, 1000) << "the close box waited for the handler's pauses";
    // The rest of the handler ran (its draws and messages), nothing after it, and its end was saved.
    EXPECT_EQ(window.story("t.jsonl"), story);
    const std::string saved = window.dir.read("dat/my.dat");
    EXPECT_FALSE(saved.empty());
    EXPECT_EQ(saved, headless.dir.read("dat/my.dat"));
  }
  XCloseDisplay(d);
}
