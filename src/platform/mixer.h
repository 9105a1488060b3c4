#pragma once
#include <cstddef>
#include <memory>
#include <string>

namespace platform {

// The sound system underneath the mixer (SDL in the program, a fake in tests). Every call is
// made on the mixer's own thread, never on the window's: opening a device may take long.
class AudioBackend {
 public:
  // A decoded wave, in whatever form the backend keeps it.
  struct Wave {
    virtual ~Wave() = default;
  };

  // The destructor closes the device and shuts the sound system down; it runs on the mixer's
  // thread as well.
  virtual ~AudioBackend() = default;
  // Starts the sound system; false means no sound at all for this run. Called once, when sound
  // is first wanted (see Mixer), never before: the other calls come only after it.
  virtual bool start() = 0;
  // Loads a wave file; nullptr when it is missing, too big or not a wave the backend can play.
  virtual std::unique_ptr<const Wave> load(const std::string& path) = 0;
  // Takes the output device (or keeps it when open already); false when none can be had now.
  virtual bool open() = 0;
  // Queues the wave after whatever is still playing; false when it could not.
  virtual bool queue(const Wave& wave) = 0;
  // True while queued sound is still being played.
  virtual bool busy() = 0;
  // Lets the output device go; the next cue opens it again.
  virtual void close() = 0;
};

// The game's one-channel mixer: each cue is queued after the one still playing, never mixed on
// top of it. The window's thread only posts requests to a bounded queue and never waits: a
// thread of the mixer's own starts the sound system, loads the files and feeds the device, and
// lets the device go after a quiet spell (an open device keeps a thread of the sound system
// busy). Without a backend, or when the backend cannot start, it is silent. Nothing here throws.
//
// The sound system is started when sound is first wanted: at the first cue, or earlier when the
// player shows up (prepare), so that the first cue is not late. Nothing plays before either, and
// a sound system is costly to start (the program's loads some thirty libraries), so starting it
// with the window would only slow the window's start down.
class Mixer {
 public:
  struct Options {
    std::size_t capacity = 16;  // requests waiting at most; a cue posted beyond it is dropped
    int quiet_ms = 3000;        // the device is let go once nothing has played for this long
    int shutdown_ms = 1000;     // how long the destructor waits for the thread (see ~Mixer)
  };

  explicit Mixer(std::unique_ptr<AudioBackend> backend);  // may be null: then silent
  Mixer(std::unique_ptr<AudioBackend> backend, Options options);
  // Drops what is still waiting and stops the thread. If the thread does not finish within
  // shutdown_ms (a sound driver that hangs) it is detached and left to end on its own; what it
  // uses stays alive until it does, so the program's exit is never held up by the sound card.
  ~Mixer();
  Mixer(const Mixer&) = delete;
  Mixer& operator=(const Mixer&) = delete;

  // Each returns at once: true when the request was posted, false when there is no backend or
  // the queue is full (the request is dropped).
  //
  // Loads a wave file and holds it as the last wave, without playing (done once at start).
  // Before the sound system has started, the file is only remembered, and loaded as it starts.
  bool open(const std::string& path) noexcept;
  // Loads the file anew, holds it as the last wave and queues it after what is playing; a
  // missing or broken file is skipped silently.
  bool play(const std::string& path) noexcept;
  // Frees the wave held (at window destruction).
  bool release() noexcept;
  // The player is here, and a cue may follow at any moment: starts the sound system, loads the
  // wave opened so far and takes the device, ahead of the first cue. Once is enough; again does
  // nothing more than keep the device a quiet spell longer.
  bool prepare() noexcept;

  // Blocks until every request posted so far has been handled (for tests and benchmarks only:
  // the game never calls it). False when the thread is gone or time ran out.
  bool drain(int timeout_ms) noexcept;

  // Cues are short; anything beyond these is refused rather than loaded.
  static constexpr std::size_t kMaxFileBytes = 64u << 20;
  static constexpr int kMaxSeconds = 60;

  struct State;  // shared by the window's thread and the mixer's thread

 private:
  bool post(int kind, const std::string& path) noexcept;
  std::shared_ptr<State> state_;
  int shutdown_ms_ = 1000;
};

}  // namespace platform
