#pragma once
#include <QElapsedTimer>
#include <cstdio>
#include <memory>
#include <string>

#include "platform/host.h"
#include "platform/mixer.h"

class QWidget;

namespace app {

class Frontend;

// The real host: a Qt window, the wall clock, message boxes and the sound card.
class QtHost final : public platform::Host {
 public:
  QtHost(std::string program_dir, std::unique_ptr<platform::Mixer> mixer, const char* transcript_path);
  ~QtHost() override;

  void attach(Frontend* frontend) { frontend_ = frontend; }

  void repaint() override;
  std::int64_t now_ms() override { return clock_.elapsed(); }
  void sleep_until(std::int64_t t) override;
  bool confirm(const std::string& text) override;
  void error(const std::string& text) override;
  void move_window(int dx, int dy) override;
  void play(const std::string& file) override;
  void open_wave(const std::string& file) override;
  void message_started(const std::string& text) override;
  std::string program_dir() override { return dir_; }

 private:
  void log(const std::string& key, const std::string& cp932_value);
  QWidget* window() const;

  std::string dir_;
  std::unique_ptr<platform::Mixer> mixer_;
  std::FILE* transcript_ = nullptr;
  QElapsedTimer clock_;
  Frontend* frontend_ = nullptr;
};

// JSON string body for a UTF-8 text (quotes and control characters escaped).
std::string json_escape(const std::string& utf8);

}  // namespace app
