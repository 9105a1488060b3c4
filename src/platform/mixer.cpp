#include "platform/mixer.h"

#include <pthread.h>

#include <condition_variable>
#include <deque>
#include <mutex>
#include <thread>  // (<chrono> itself cannot be compiled with the game's code page)

namespace platform {

namespace {

enum Kind { kOpen, kPlay, kRelease, kPrepare };

struct Request {
  Kind kind;
  std::string path;
};

using Clock = std::chrono::steady_clock;

}  // namespace

struct Mixer::State {
  explicit State(std::unique_ptr<AudioBackend> b, Options o) : backend(std::move(b)), options(o) {}

  std::unique_ptr<AudioBackend> backend;  // touched by the mixer's thread only
  const Options options;

  std::mutex mutex;
  std::condition_variable wake;    // a request arrived, or stop
  std::condition_variable idle;    // the thread handled everything posted, or ended
  std::deque<Request> requests;    // guarded by mutex
  unsigned long long posted = 0;   // guarded by mutex
  unsigned long long handled = 0;  // guarded by mutex
  bool stop = false;               // guarded by mutex
  bool ended = false;              // guarded by mutex

  void run();
};

void Mixer::State::run() {
  pthread_setname_np(pthread_self(), "sound");
  bool tried = false;    // start() has been called
  bool started = false;  // and the sound system runs
  std::string opened;    // the wave opened before the start, loaded as it starts
  std::unique_ptr<const AudioBackend::Wave> last_wave;
  bool open = false;
  Clock::time_point quiet_since = Clock::now();

  std::unique_lock lock(mutex);
  for (;;) {
    if (requests.empty() && !stop) {
      if (!open) {
        wake.wait(lock, [&] { return stop || !requests.empty(); });
      } else {
        // While the device is held, look in now and then for the end of the cues.
        wake.wait_for(lock, std::chrono::milliseconds(50), [&] { return stop || !requests.empty(); });
      }
    }
    if (stop) break;
    if (requests.empty()) {
      lock.unlock();
      if (backend->busy()) {
        quiet_since = Clock::now();
      } else if (Clock::now() - quiet_since >= std::chrono::milliseconds(options.quiet_ms)) {
        backend->close();
        open = false;
      }
      lock.lock();
      continue;
    }
    Request r = std::move(requests.front());
    requests.pop_front();
    lock.unlock();
    if (!tried && (r.kind == kPlay || r.kind == kPrepare)) {
      // Starting the sound system may probe every device of the machine: here it delays nothing.
      tried = true;
      started = backend->start();
      if (started && !opened.empty())
        if (auto w = backend->load(opened)) last_wave = std::move(w);
      opened.clear();
    }
    if (!tried) {
      if (r.kind == kOpen) opened = std::move(r.path);
      if (r.kind == kRelease) opened.clear();
    } else if (started) {
      switch (r.kind) {
        case kOpen:
          if (auto w = backend->load(r.path)) last_wave = std::move(w);
          break;
        case kPlay:
          // Each cue is read anew, so a file changed or removed while the game runs is heard so.
          if (auto w = backend->load(r.path)) {
            if (backend->open()) {
              open = true;
              backend->queue(*w);
              quiet_since = Clock::now();
            }
            last_wave = std::move(w);
          }
          break;
        case kRelease:
          last_wave.reset();
          break;
        case kPrepare:
          // Taken now, so the first cue does not wait for it; let go after a quiet spell as ever.
          if (backend->open()) {
            open = true;
            quiet_since = Clock::now();
          }
          break;
      }
    }
    lock.lock();
    ++handled;
    idle.notify_all();
  }
  lock.unlock();
  last_wave.reset();
  backend.reset();  // closes the device and the sound system, still on this thread
  lock.lock();
  ended = true;
  idle.notify_all();
}

Mixer::Mixer(std::unique_ptr<AudioBackend> backend) : Mixer(std::move(backend), Options{}) {}

Mixer::Mixer(std::unique_ptr<AudioBackend> backend, Options options) : shutdown_ms_(options.shutdown_ms) {
  if (!backend) return;
  try {
    state_ = std::make_shared<State>(std::move(backend), options);
    // The thread holds the state too, so a thread left behind at shutdown never uses freed memory.
    std::thread([s = state_] { s->run(); }).detach();
  } catch (...) {
    state_.reset();  // no thread to be had: silent
  }
}

Mixer::~Mixer() {
  if (!state_) return;
  std::unique_lock lock(state_->mutex);
  state_->stop = true;
  state_->requests.clear();
  state_->wake.notify_all();
  // The thread is detached from the start; waiting for its end flag is the bounded join.
  state_->idle.wait_for(lock, std::chrono::milliseconds(shutdown_ms_), [&] { return state_->ended; });
}

bool Mixer::post(int kind, const std::string& path) noexcept {
  if (!state_) return false;
  try {
    std::lock_guard lock(state_->mutex);
    if (state_->ended || state_->requests.size() >= state_->options.capacity) return false;
    state_->requests.push_back({static_cast<Kind>(kind), path});
    ++state_->posted;
  } catch (...) {
    return false;
  }
  state_->wake.notify_one();
  return true;
}

bool Mixer::open(const std::string& path) noexcept { return post(kOpen, path); }
bool Mixer::play(const std::string& path) noexcept { return post(kPlay, path); }
bool Mixer::release() noexcept { return post(kRelease, std::string()); }
bool Mixer::prepare() noexcept { return post(kPrepare, std::string()); }

bool Mixer::drain(int timeout_ms) noexcept {
  if (!state_) return false;
  std::unique_lock lock(state_->mutex);
  const unsigned long long target = state_->posted;
  return state_->idle.wait_for(lock, std::chrono::milliseconds(timeout_ms), [&] {
    return state_->ended || state_->handled >= target;
  }) && !state_->ended;
}

}  // namespace platform
