#pragma once
#include <QJsonObject>
#include <cstdint>
#include <cstdio>
#include <functional>
#include <string>

#include "platform/random.h"
#include "script/output.h"

namespace script {

// What a run did, one JSON object a line, each stamped with the milliseconds of the game's clock
// and written at once (or as soon as its reader takes it), so a run that dies still leaves
// everything up to its last step.
class Transcript {
 public:
  Transcript() = default;
  Transcript(const Transcript&) = delete;

  // A file (appended to) or "-" for standard output. False when it cannot be opened.
  bool open(const std::string& path) { return out_.open(path, true); }
  bool is_open() const { return out_.is_open(); }
  OutputFile& output() { return out_; }
  void set_clock(std::function<std::int64_t()> clock) { clock_ = std::move(clock); }

  void text(const std::string& cp932);
  void sound(const std::string& file);
  void input(const std::string& line);
  void refused(const std::string& line, const std::string& why);
  void question(const std::string& cp932);
  void error(const std::string& cp932);
  void draw(int n, int result);
  void snapshot(const QJsonObject& state);
  void idle();

 private:
  void write(QJsonObject o);
  OutputFile out_{"transcript"};
  std::function<std::int64_t()> clock_;
};

// The game's generator, with every draw written to a transcript in the order made.
class LoggedRandom final : public platform::Random {
 public:
  LoggedRandom(platform::Random& inner, Transcript& t) : inner_(inner), t_(t) {}
  int random(int n) override {
    int r = inner_.random(n);
    t_.draw(n, r);
    return r;
  }

 private:
  platform::Random& inner_;
  Transcript& t_;
};

}  // namespace script
