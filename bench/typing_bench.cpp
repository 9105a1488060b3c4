// Types two messages of 40 double-byte characters in the real window and reports how long the
// first took from its start to the start of the second, against the designed 41 steps of 10 ms
// plus the 700 ms pause (1110 ms).
#include <QApplication>
#include <QTimer>
#include <cstdio>
#include <filesystem>
#include <fstream>

#include "app/frontend.h"
#include "app/qt_host.h"
#include "platform/random.h"
#include "text/cp932.h"
#include "ui/lifecycle.h"
#include "ui/message.h"
#include "ui/navigation.h"
#include "wiring/wiring.h"

int main(int argc, char** argv) {
  QApplication app(argc, argv);
  const std::string transcript = (std::filesystem::temp_directory_path() / "luminacle3-typing.jsonl").string();
  std::filesystem::remove(transcript);
  script::Transcript log;
  log.open(transcript);
  app::QtHost host(LUMINACLE3_BUILD_DIR, nullptr, &log);
  log.set_clock([&host] { return host.now_ms(); });
  platform::SeededRandom rng(1);
  auto g = std::make_unique<ui::Game>(host, rng);
  wiring::wire_game(*g);
  app::Frontend fe(*g);
  host.attach(&fe);
  fe.dispatch([&] { ui::FormCreate(*g); });
  g->save_blocked = true;  // leave the build's save alone
  fe.start_timers();
  fe.top()->show();
  std::string text;
  text::from_utf8("ライズはゆめの国の奥で、きらきら光る小さな星のかけらを見つけた。とてもうれしい！！", text);
  if (text.size() != 80) std::fprintf(stderr, "message is %zu bytes, not 80\n", text.size());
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
    if (ms.size() < 2) {
      std::fprintf(stderr, "transcript has %zu messages\n", ms.size());
      result = 2;
    } else {
      const long took = ms[1] - ms[0];
      std::printf("first message took %ld ms (designed 1110 ms, limit 1221 ms): %.3f of the design\n", took,
                  took / 1110.0);
      result = took <= 1221 ? 0 : 1;
    }
    fe.top()->close();
    app.quit();
  });
  app.exec();
  return result;
}
