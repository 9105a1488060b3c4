#pragma once
#include <QObject>
#include <QPoint>
#include <memory>
#include <optional>

#include "script/recorder.h"
#include "script/source.h"
#include "script/transcript.h"

class QSocketNotifier;

namespace app {

class Frontend;

// Plays an input script in the real window, and records the player's real input. Script events
// become real Qt events at their points, so they reach what a real click would reach, and each
// one is fed only when the game is idle and the window has been painted.
class Driver : public QObject {
 public:
  // `source` and `recorder` may each be null.
  Driver(Frontend& fe, script::Transcript& transcript, script::Source* source, script::Recorder* recorder);
  ~Driver() override;

  // Starts feeding (after the window is shown); reads standard input when the source is interactive.
  void start();

  // A question is shown: the script's answer, when the next event is one; otherwise the player
  // answers it.
  std::optional<bool> scripted_answer();
  // The player answered a question (recorded).
  void answered(bool yes);

  // The same input a player gives, at client coordinates of the game's area.
  void move_to(QPoint client);
  void click_at(QPoint client);
  void pick(const ui::Component& list, int row);
  // A real key, by its script name (Tab, Return, ctrl+plus, ...).
  void press_key(const std::string& name);

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  QPoint device(QPoint client) const;
  void move_device(QPoint at);
  void schedule(int ms);
  void feed();
  void apply(const script::Event& e);
  void reply();
  void read_stdin();
  std::int64_t now() const;

  Frontend& fe_;
  script::Transcript& transcript_;
  script::Source* source_;
  script::Recorder* recorder_;
  QSocketNotifier* stdin_ = nullptr;
  script::LineSplitter stdin_lines_;
  bool scheduled_ = false;
  bool after_wait_ = false;
  bool reply_pending_ = false;
  const ui::Component* last_hover_ = nullptr;
  bool hover_known_ = false;
};

}  // namespace app
