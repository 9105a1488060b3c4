// One seeded battle, played by a simple player, first headless and then in the real window.
// Headless, its virtual time must equal its designed time, tallied here from the transcript:
// every message's typing (10 ms a step of two bytes, one step more) and pause, 80 ms for each
// flash of a hero's blow, 25 ms for 魔術's sweep, 26 ms for the end of battle. In the real
// window (needs a display: bench/run.sh starts Xvfb) the same battle may take at most 1.1 times
// as long.
#include <QApplication>
#include <QElapsedTimer>
#include <QTimer>
#include <cstdio>
#include <filesystem>

#include "app/frontend.h"
#include "app/qt_host.h"
#include "script/transcript.h"
#include "battle/start.h"
#include "platform/headless_host.h"
#include "platform/random.h"
#include "text/cp932.h"
#include "ui/lifecycle.h"
#include "wiring/wiring.h"

namespace {

constexpr std::uint64_t seed = 7;

// The real host, answering every spirit offer with No instead of opening a dialog.
class NoQuestions final : public platform::Host {
 public:
  explicit NoQuestions(platform::Host& h) : h_(h) {}
  void repaint() override { h_.repaint(); }
  std::int64_t now_ms() override { return h_.now_ms(); }
  void sleep_until(std::int64_t t) override { h_.sleep_until(t); }
  bool confirm(const std::string&) override { return false; }
  void error(const std::string& t) override { h_.error(t); }
  void move_window(int dx, int dy) override { h_.move_window(dx, dy); }
  void play(const std::string& f) override { h_.play(f); }
  void message_started(const std::string& t) override {
    messages.push_back(t);
    h_.message_started(t);
  }
  std::string program_dir() override { return h_.program_dir(); }
  std::vector<std::string> messages;

 private:
  platform::Host& h_;
};

std::string cp932(const char* utf8) {
  std::string s;
  text::from_utf8(utf8, s);
  return s;
}

void set_up(ui::Game& g) {
  auto& my = g.my;
  my.hero_name = cp932("ライズ");
  my.spirit_name = cp932("ｽﾀｰﾀﾞﾝｽ");
  my.lv = 3;
  my.max_hp = my.hp = 45;
  my.max_mp = my.mp = 8;
  my.spirits = 15;
  my.money = 50;
  my.life = 100;
  my.msg_wait = 700;
  my.skill_lv[1] = 3;
  my.skill_lv[2] = 1;
  my.skill_lv[9] = 1;
  g.area.area_no = 2;
  g.area.area_tier = 1;
  g.form.start_box.set_visible(false);
}

// 魔術 when low, else 剣術 while the MP lasts, else でこぴん, on the first living enemy.
void fight(ui::Game& g) {
  battle::start_battle(g);
  for (int turn = 0; turn < 200 && g.form.battle_box.visible(); ++turn) {
    ui::BattlePanels& p = g.form.battle;
    const int k = g.my.hp < 20 && g.my.mp >= 4 ? 9 : g.my.mp >= 1 ? 2 : 1;
    (k == 9 ? p.w2_b : p.w1_b).on_click();
    p.w(k).on_mouse_move(1, 1);
    p.w(k).on_click();
    if (g.form.e_who_box.visible()) {
      int s = 1;
      while (s < 4 && g.units[s].e_hp < 1) ++s;
      p.e(s).on_mouse_move(1, 1);
      p.e(s).on_click();
    }
  }
}

bool ends_with(const std::string& s, const std::string& tail) {
  return s.size() >= tail.size() && s.compare(s.size() - tail.size(), tail.size(), tail) == 0;
}

long long designed_ms(const std::vector<std::string>& messages, int msg_wait, const std::string& hero) {
  long long t = 26;
  for (const std::string& m : messages) {
    t += 10LL * (static_cast<long long>(m.size() + 1) / 2 + 1);
    t += m == hero + cp932("の攻撃") ? 0 : msg_wait;
    if (ends_with(m, cp932("ダメージ与えた"))) t += 80;
    if (ends_with(m, cp932("を唱えた"))) t += 25;
  }
  return t;
}

}  // namespace

int main(int argc, char** argv) {
  const std::string dir = LUMINACLE3_BUILD_DIR;

  platform::HeadlessHost headless(dir);
  platform::SeededRandom rng(seed);
  {
    ui::Game g(headless, rng);
    wiring::wire_game(g);
    ui::load_game(g);
    set_up(g);
    fight(g);
  }
  const long long designed = designed_ms(headless.messages, 700, cp932("ライズ"));
  std::printf("headless: %zu messages, virtual %lld ms, designed %lld ms\n", headless.messages.size(),
              static_cast<long long>(headless.clock), designed);
  int result = headless.clock == designed ? 0 : 1;
  if (argc > 1 && std::string(argv[1]) == "--headless") return result;

  QApplication app(argc, argv);
  const std::string transcript =
      (std::filesystem::temp_directory_path() / "luminacle3-battle.jsonl").string();
  script::Transcript log;
  log.open(transcript);
  app::QtHost qt(dir, nullptr, &log);
  log.set_clock([&qt] { return qt.now_ms(); });
  NoQuestions host(qt);
  platform::SeededRandom real_rng(seed);
  auto g = std::make_unique<ui::Game>(host, real_rng);
  wiring::wire_game(*g);
  app::Frontend fe(*g);
  qt.attach(&fe);
  fe.dispatch([&] { ui::FormCreate(*g); });
  g->save_blocked = true;  // leave the build's save alone
  fe.start_timers();
  fe.top()->show();
  QTimer::singleShot(300, [&] {
    fe.dispatch([&] {
      set_up(*g);
      QElapsedTimer clock;
      clock.start();
      fight(*g);
      const long long took = clock.elapsed();
      const bool same = host.messages == headless.messages;
      std::printf("real window: %lld ms for the designed %lld ms: %.3f of the design (limit 1.1)%s\n", took,
                  designed, static_cast<double>(took) / static_cast<double>(designed),
                  same ? "" : "; transcripts differ!");
      if (!same || took > designed * 11 / 10) result = 1;
    });
    fe.top()->close();
    app.quit();
  });
  app.exec();
  return result;
}
