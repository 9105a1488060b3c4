#pragma once
#include <cstdint>
#include <string>

namespace platform {

// The only door from the rules to the outside world: painting, time, dialogs, sound.
// The Qt front end implements it for real; tests use HeadlessHost.
class Host {
 public:
  virtual ~Host() = default;

  // Paints what changed, now, without running any other handler.
  virtual void repaint() = 0;
  // Milliseconds since the program started.
  virtual std::int64_t now_ms() = 0;
  // Blocks the calling handler until now_ms() >= t; the window keeps painting meanwhile.
  virtual void sleep_until(std::int64_t t) = 0;
  void sleep(int ms) { sleep_until(now_ms() + (ms > 0 ? ms : 0)); }

  // A Yes/No question (true = Yes) and an error box; both texts are code page 932.
  virtual bool confirm(const std::string& text) = 0;
  virtual void error(const std::string& text) = 0;
  // Moves the whole window by a few pixels (the battle shake).
  virtual void move_window(int dx, int dy) = 0;
  // Plays a sound file of the dat folder by its file name, queued after what is playing.
  // Never fails: without sound the game goes on silently.
  virtual void play(const std::string& file) = 0;
  // Loads a sound file of the dat folder ahead of time, without playing it.
  virtual void open_wave(const std::string& /*file*/) {}
  // A report for when nobody can answer a box (a close by a signal): standard error, in UTF-8.
  virtual void note(const std::string& text);
  // Called when a message starts typing (for a transcript); code page 932.
  virtual void message_started(const std::string& /*text*/) {}
  // True while the player holds the key that types a message out at once.
  virtual bool hurry() { return false; }
  // True while the window waits to close for the running handler: its pauses are skipped
  // (typing and animations end at once, drawing their last frame) and its questions answered No.
  virtual bool closing() { return false; }

  // The folder of the running program, where dat/ and cg/ lie, without a trailing slash.
  virtual std::string program_dir() = 0;
};

}  // namespace platform
