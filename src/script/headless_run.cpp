#include "script/headless_run.h"

#include <algorithm>
#include <memory>
#include <vector>

#include "platform/host.h"
#include "platform/random.h"
#include "script/aim.h"
#include "script/keys.h"
#include "script/recorder.h"
#include "script/snapshot.h"
#include "script/transcript.h"
#include "text/cp932.h"
#include "ui/game.h"
#include "ui/lifecycle.h"
#include "wiring/wiring.h"

namespace script {

namespace {

// A question the input did not answer: the run cannot go on the way the player meant.
struct Unanswered {
  std::string question;
};

class Run final : public platform::Host {
 public:
  Run(const HeadlessOptions& o, Source& src, std::FILE* err)
      : options_(o), source_(src), err_(err), base_rng_(o.seed), rng_(base_rng_, transcript_) {}

  int run();

  // Host
  void repaint() override {}
  std::int64_t now_ms() override { return clock_; }
  void sleep_until(std::int64_t t) override { clock_ = std::max(clock_, t); }
  bool confirm(const std::string& text) override;
  void error(const std::string& text) override {
    std::fprintf(err_, "luminacle3: %s\n", text::to_utf8(text).c_str());
    std::fflush(err_);
    transcript_.error(text);
  }
  void move_window(int, int) override {}
  void play(const std::string& file) override { transcript_.sound(file); }
  void message_started(const std::string& text) override { transcript_.text(text); }
  std::string program_dir() override { return options_.program_dir; }

 private:
  struct Timer {
    ui::Component* c;
    std::int64_t next;
  };
  void idle_until(std::int64_t t);
  // Answers the line just handled, when nothing else (a question) has answered it.
  void reply() {
    if (source_.interactive() && reply_pending_) transcript_.idle();
    reply_pending_ = false;
  }
  bool close();
  int play();
  // Before waiting for the next line: a program playing turn by turn reads our reply first.
  void drain() {
    if (source_.interactive()) transcript_.output().drain();
  }

  const HeadlessOptions& options_;
  Source& source_;
  std::FILE* err_;
  Transcript transcript_;
  Recorder recorder_;
  platform::SeededRandom base_rng_;
  LoggedRandom rng_;
  std::unique_ptr<ui::Game> game_;
  std::vector<Timer> timers_;
  std::int64_t clock_ = 0;
  bool reply_pending_ = false;
  Keyboard keyboard_;
};

bool Run::confirm(const std::string& text) {
  transcript_.question(text);
  reply_pending_ = false;  // the question is this line's reply
  drain();
  for (;;) {
    const Source::Line* l = source_.peek();
    if (!l) throw Unanswered{text};
    if (l->kind == Source::Line::Kind::blank) {
      source_.next();
      continue;
    }
    if (l->kind != Source::Line::Kind::event || l->event.type != Event::Type::answer) throw Unanswered{text};
    Source::Line answer = source_.next();
    transcript_.input(answer.raw);
    recorder_.write(answer.event.line, clock_);
    reply_pending_ = true;
    return answer.event.yes;
  }
}

void Run::idle_until(std::int64_t t) {
  // Timers fire at their times; one that came due while a handler ran fires once when it returns.
  for (;;) {
    auto due = std::min_element(timers_.begin(), timers_.end(),
                                [](const Timer& a, const Timer& b) { return a.next < b.next; });
    if (due == timers_.end() || due->next > t) break;
    clock_ = std::max(clock_, due->next);
    if (due->c->on_timer) {
      due->c->on_timer();
      follow_game(*game_, keyboard_);
    }
    const int every = std::max(1, due->c->interval());
    while (due->next <= clock_) due->next += every;
  }
  clock_ = std::max(clock_, t);
}

bool Run::close() {
  // Nobody is there to answer whether to end without saving: the reason goes to standard error
  // and the run ends with a failure.
  if (auto why = ui::save_game(*game_)) {
    error(*why);
    return false;
  }
  return true;
}

int Run::run() {
  transcript_.output().report_to(err_);
  recorder_.output().report_to(err_);
  int status = play();
  transcript_.output().drain();
  recorder_.output().drain();
  // A transcript or recording that lost lines is no success, though the game saved.
  if (status == 0 && (transcript_.output().failed() || recorder_.output().failed())) status = kStartFailed;
  return status;
}

int Run::play() {
  transcript_.set_clock([this] { return clock_; });
  if (!options_.transcript.empty() && !transcript_.open(options_.transcript)) {
    std::fprintf(err_, "luminacle3: cannot write the transcript %s: %s\n", options_.transcript.c_str(),
                 transcript_.output().error().c_str());
    return kUsage;
  }
  if (!options_.record.empty() && !recorder_.open(options_.record)) {
    std::fprintf(err_, "luminacle3: cannot write the recording %s: %s\n", options_.record.c_str(),
                 recorder_.output().error().c_str());
    return kUsage;
  }
  game_ = std::make_unique<ui::Game>(*this, rng_);
  ui::Game& g = *game_;
  wiring::wire_game(g);
  g.ask_to_play_unsaved = false;  // nobody to ask: a save that cannot be locked stops the run
  if (options_.also_wire) options_.also_wire(g);
  try {
    // The start may ask (whether to continue from the backup): the input answers it.
    ui::FormCreate(g);
    if (g.save_blocked) return kStartFailed;
    for (ui::Component* c : g.form.all())
      if (c->kind() == platform::Kind::timer) timers_.push_back({c, clock_ + std::max(1, c->interval())});

    bool after_wait = false;
    for (;;) {
      if (options_.interrupted && options_.interrupted()) break;
      drain();
      Source::Line l = source_.next();
      if (l.kind == Source::Line::Kind::end) break;
      reply_pending_ = true;
      if (l.kind == Source::Line::Kind::blank) {
        reply();
        continue;
      }
      if (l.kind == Source::Line::Kind::bad) {
        transcript_.refused(l.raw, l.error);
        reply();
        continue;
      }
      const Event& e = l.event;
      if (e.type == Event::Type::wait) {
        transcript_.input(e.line);
        recorder_.write(e.line, clock_);
        idle_until(clock_ + e.value);
        after_wait = true;
        reply();
        continue;
      }
      // Each event comes a moment after the game became idle, as from a quick player (or after
      // the wait written before it), so the status refresh has run in between.
      if (!after_wait) idle_until(clock_ + kEventGap);
      after_wait = false;
      Aim a = aim(g, e, false);
      if (!a.ok) {
        transcript_.refused(e.line, a.why);
        reply();
        continue;
      }
      transcript_.input(e.line);
      recorder_.write(e.line, clock_);
      switch (e.type) {
        case Event::Type::click:
          mouse_pressed(keyboard_);
          click_at(g, a.x, a.y);
          break;
        case Event::Type::hover:
          move_mouse(g, a.x, a.y);
          break;
        case Event::Type::pick:
          mouse_pressed(keyboard_);
          pick_row(g, *a.named, e.row);
          break;
        case Event::Type::track:
          a.named->set_position(e.value);
          break;
        case Event::Type::snapshot:
          transcript_.snapshot(snapshot(g));
          break;
        case Event::Type::key:
          press(g, keyboard_, *key_named(e.key));
          break;
        case Event::Type::close:
          if (!close()) return kStartFailed;
          reply();
          return 0;
        default: break;
      }
      reply();
    }
  } catch (const Unanswered& q) {
    std::fprintf(err_, "luminacle3: the question \"%s\" has no answer in the input\n",
                 text::to_utf8(q.question).c_str());
    std::fflush(err_);
    return kUnanswered;
  }
  // The end of the input (or a signal) closes the game, saving as the close box does.
  return close() ? 0 : kStartFailed;
}

}  // namespace

int run_headless(const HeadlessOptions& options, Source& source, std::FILE* err) {
  Run run(options, source, err);
  return run.run();
}

}  // namespace script
