// Types two messages in the real window and reports how long the first took from its start to
// the start of the second, against its designed time: one 10 ms step per two bytes shown (from
// none to all of them) and then the pause of msg_wait. Over 1.1 times the design it says so and
// exits with 1.
// Then, at each zoom (x1 to x4), types the same message again and times each step's repaint, the
// cost of one typing frame, for bench/run.sh to hold against the bare typewriter's
// (bare_typewriter.cpp); one line per zoom (see frame_clock.h).
#include <unistd.h>

#include <QApplication>
#include <QTimer>
#include <cstdio>
#include <filesystem>
#include <fstream>

#include "app/frontend.h"
#include "frame_clock.h"
#include "app/qt_host.h"
#include "platform/random.h"
#include "text/cp932.h"
#include "ui/lifecycle.h"
#include "ui/message.h"
#include "ui/navigation.h"
#include "wiring/wiring.h"

namespace {

// The window's own host, each repaint timed while a clock is set.
class TimedHost final : public platform::Host {
 public:
  explicit TimedHost(app::QtHost& host) : host_(host) {}
  bench::FrameClock* clock = nullptr;

  void repaint() override {
    if (clock) clock->start();
    host_.repaint();
    if (clock) clock->stop();
  }
  std::int64_t now_ms() override { return host_.now_ms(); }
  void sleep_until(std::int64_t t) override { host_.sleep_until(t); }
  bool confirm(const std::string& text) override { return host_.confirm(text); }
  void error(const std::string& text) override { host_.error(text); }
  void move_window(int dx, int dy) override { host_.move_window(dx, dy); }
  void play(const std::string& file) override { host_.play(file); }
  void open_wave(const std::string& file) override { host_.open_wave(file); }
  void note(const std::string& text) override { host_.note(text); }
  void message_started(const std::string& text) override { host_.message_started(text); }
  bool hurry() override { return host_.hurry(); }
  bool closing() override { return host_.closing(); }
  std::string program_dir() override { return host_.program_dir(); }

 private:
  app::QtHost& host_;
};

}  // namespace

int main(int argc, char** argv) {
  QApplication app(argc, argv);
  // One transcript per run, so two benches at once never read each other's.
  const std::string transcript =
      (std::filesystem::temp_directory_path() / ("luminacle3-typing-" + std::to_string(::getpid()) + ".jsonl")).string();
  std::filesystem::remove(transcript);
  script::Transcript log;
  log.open(transcript);
  app::QtHost host(LUMINACLE3_BUILD_DIR, nullptr, &log);
  log.set_clock([&host] { return host.now_ms(); });
  TimedHost timed(host);
  platform::SeededRandom rng(1);
  auto g = std::make_unique<ui::Game>(timed, rng);
  wiring::wire_game(*g);
  app::Frontend fe(*g);
  host.attach(&fe);
  fe.dispatch([&] { ui::FormCreate(*g); });
  g->save_blocked = true;  // leave the build's save alone
  fe.start_timers();
  fe.top()->show();
  std::string text;
  text::from_utf8("ライズはゆめの国の奥で、きらきら光る小さな星のかけらを見つけた。とてもうれしい！！", text);
  int result = 0;
  QTimer::singleShot(300, [&] {
    fe.dispatch([&] {
      g->my.msg_wait = 700;
      g->form.start_box.set_visible(false);
      g->form.map_box.set_visible(true);
      ui::show_message(*g, text);
      ui::show_message(*g, text);
    });
    std::ifstream in(transcript);
    std::string line;
    std::vector<long> ms;
    while (std::getline(in, line))
      if (line.find("\"text\"") != std::string::npos) ms.push_back(std::stol(line.substr(line.find(':') + 1)));
    in.close();
    std::filesystem::remove(transcript);
    if (ms.size() < 2) {
      std::fprintf(stderr, "transcript has %zu messages\n", ms.size());
      result = 2;
    } else {
      // The typewriter shows 0, 2, 4, ... bytes, one step each, until the whole text is out.
      const long steps = static_cast<long>(text.size() + 1) / 2 + 1;
      const long designed = 10 * steps + g->my.msg_wait;
      const long limit = designed + designed / 10;
      const long took = ms[1] - ms[0];
      std::printf("first message (%zu bytes) took %ld ms (designed %ld ms = %ld steps of 10 ms + %d ms, limit %ld ms): "
                  "%.3f of the design%s\n",
                  text.size(), took, designed, steps, g->my.msg_wait, limit, took / static_cast<double>(designed),
                  took <= limit ? "" : ": OVER THE LIMIT");
      result = took <= limit ? 0 : 1;
    }
    fe.dispatch([&] {
      g->my.msg_wait = 0;
      bench::FrameClock clock;
      for (int zoom = 1; zoom <= 4; ++zoom) {
        fe.set_zoom(zoom);
        host.repaint();
        host.sleep_until(host.now_ms() + 100);  // let the window settle
        timed.clock = &clock;
        for (int i = 0; i < bench::typing_rounds; ++i) ui::show_message(*g, text);
        timed.clock = nullptr;
        clock.report(zoom);
      }
    });
    fe.top()->close();
    app.quit();
  });
  app.exec();
  return result;
}
