#pragma once
#include <QElapsedTimer>
#include <memory>
#include <string>

#include "platform/host.h"
#include "platform/mixer.h"
#include "script/transcript.h"

class QWidget;
class QMessageBox;
class QAbstractButton;

namespace app {

class Frontend;
class Driver;

// The real host: a Qt window, the wall clock, message boxes and the sound card.
class QtHost final : public platform::Host {
 public:
  // `transcript` may be null: nothing is written.
  QtHost(std::string program_dir, std::unique_ptr<platform::Mixer> mixer, script::Transcript* transcript);
  ~QtHost() override;

  void attach(Frontend* frontend);
  // Input scripts and recording: questions are answered by the script, answers recorded.
  void attach(Driver* driver) { driver_ = driver; }

  void repaint() override;
  std::int64_t now_ms() override { return clock_.elapsed(); }
  void sleep_until(std::int64_t t) override;
  bool confirm(const std::string& text) override;
  void error(const std::string& text) override;
  void move_window(int dx, int dy) override;
  void play(const std::string& file) override;
  void open_wave(const std::string& file) override;
  void message_started(const std::string& text) override;
  bool hurry() override;
  bool closing() override;
  // Closes the box on screen, if any, as its No (a close while the game asks or reports).
  void dismiss_box();
  std::string program_dir() override { return dir_; }

 private:
  QWidget* window() const;
  // Shows a box until it is answered or dismissed; the button clicked, nullptr when dismissed.
  QAbstractButton* show_box(QMessageBox& box);

  std::string dir_;
  std::unique_ptr<platform::Mixer> mixer_;
  script::Transcript* transcript_ = nullptr;
  QElapsedTimer clock_;
  Frontend* frontend_ = nullptr;
  Driver* driver_ = nullptr;
  QMessageBox* box_ = nullptr;  // the box on screen
};

}  // namespace app
