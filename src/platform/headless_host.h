#pragma once
#include <deque>
#include <functional>
#include <string>
#include <vector>

#include "platform/host.h"

namespace platform {

// A host without a screen, for tests and benchmarks: sleeping only advances a virtual clock,
// and everything the game does to the outside is recorded.
class HeadlessHost : public Host {
 public:
  explicit HeadlessHost(std::string program_dir = ".") : dir_(std::move(program_dir)) {}

  void repaint() override {
    ++repaints;
    if (on_repaint) on_repaint();
  }
  std::int64_t now_ms() override { return clock; }
  void sleep_until(std::int64_t t) override {
    if (t > clock) clock = t;
  }
  bool confirm(const std::string& text) override {
    questions.push_back(text);
    if (answers.empty()) return false;
    bool a = answers.front();
    answers.pop_front();
    return a;
  }
  void error(const std::string& text) override { errors.push_back(text); }
  void note(const std::string& text) override { notes.push_back(text); }
  void move_window(int dx, int dy) override { moves.push_back({dx, dy}); }
  void play(const std::string& file) override { sounds.push_back(file); }
  void open_wave(const std::string& file) override { opened.push_back(file); }
  void message_started(const std::string& text) override { messages.push_back(text); }
  bool hurry() override { return hurried; }
  std::string program_dir() override { return dir_; }

  std::int64_t clock = 0;
  int repaints = 0;
  bool hurried = false;  // the player holds the key that types messages out at once
  std::function<void()> on_repaint;
  std::deque<bool> answers;
  std::vector<std::string> questions, errors, notes, sounds, opened, messages;
  std::vector<std::pair<int, int>> moves;

 private:
  std::string dir_;
};

}  // namespace platform
