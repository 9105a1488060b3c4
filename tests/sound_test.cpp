// The sound cues: the mixer's thread and its one-channel queue (on a fake sound system), SDL's
// loading and playing of wave files (on its dummy and disk drivers), and the generated cue files.
#include <SDL.h>
#include <gtest/gtest.h>
#include <unistd.h>

#include <algorithm>
#include <cmath>
#include <condition_variable>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include "app/sdl_audio.h"
#include "platform/mixer.h"

namespace fs = std::filesystem;
using platform::AudioBackend;
using platform::Mixer;
using Samples = std::vector<std::int16_t>;

namespace {

// ---- building wave files byte by byte -------------------------------------------------------

void put16(std::string& s, unsigned v) {
  s += static_cast<char>(v & 0xff);
  s += static_cast<char>((v >> 8) & 0xff);
}
void put32(std::string& s, std::uint32_t v) {
  put16(s, v & 0xffff);
  put16(s, v >> 16);
}
std::string chunk(const std::string& id, const std::string& body, bool pad = true) {
  std::string s = id;
  put32(s, static_cast<std::uint32_t>(body.size()));
  s += body;
  if (pad && body.size() % 2) s += '\0';
  return s;
}
std::string fmt_body(unsigned tag, unsigned channels, std::uint32_t rate, unsigned bits, unsigned block = 0) {
  if (block == 0) block = channels * bits / 8;
  std::string s;
  put16(s, tag);
  put16(s, channels);
  put32(s, rate);
  put32(s, rate * block);
  put16(s, block);
  put16(s, bits);
  return s;
}
std::string riff(const std::string& chunks) {
  std::string s = "RIFF";
  put32(s, static_cast<std::uint32_t>(4 + chunks.size()));
  return s + "WAVE" + chunks;
}
std::string pcm16(const Samples& v) {
  std::string s;
  for (std::int16_t x : v) put16(s, static_cast<std::uint16_t>(x));
  return s;
}
std::string wav16(const Samples& v, int rate = 22050, int channels = 1) {
  return riff(chunk("fmt ", fmt_body(1, channels, rate, 16)) + chunk("data", pcm16(v)));
}
std::string wav8(const std::string& samples, int rate) {
  return riff(chunk("fmt ", fmt_body(1, 1, rate, 8)) + chunk("data", samples));
}

std::string read_bytes(const fs::path& p) {
  std::ifstream in(p, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}
void write_bytes(const fs::path& p, const std::string& bytes) { std::ofstream(p, std::ios::binary) << bytes; }

// A fresh folder per test, removed afterwards.
class TempDir {
 public:
  TempDir() {
    const auto* info = testing::UnitTest::GetInstance()->current_test_info();
    path_ = fs::temp_directory_path() / ("luminacle3_sound_" + std::to_string(getpid()) + "_" + info->name());
    fs::remove_all(path_);
    fs::create_directories(path_);
  }
  ~TempDir() {
    std::error_code ec;
    fs::remove_all(path_, ec);
  }
  const fs::path& path() const { return path_; }
  std::string operator/(const std::string& name) const { return (path_ / name).string(); }

 private:
  fs::path path_;
};

// Sets an environment variable for one test.
class ScopedEnv {
 public:
  ScopedEnv(const char* name, const std::string& value) : name_(name) {
    if (const char* old = std::getenv(name)) old_ = old;
    setenv(name, value.c_str(), 1);
  }
  ~ScopedEnv() {
    if (old_)
      setenv(name_, old_->c_str(), 1);
    else
      unsetenv(name_);
  }

 private:
  const char* name_;
  std::optional<std::string> old_;
};

// A wave as SDL decodes it, as 16-bit samples.
struct AudioFormat {
  int rate = 0, channels = 0;
  friend bool operator==(const AudioFormat&, const AudioFormat&) = default;
};
void PrintTo(const AudioFormat& f, std::ostream* os) { *os << f.rate << " Hz x" << f.channels; }
struct Wave {
  AudioFormat format;
  Samples samples;
  std::size_t frames() const { return format.channels > 0 ? samples.size() / format.channels : 0; }
};
std::optional<Wave> decode_wav(const std::string& bytes) {
  SDL_AudioSpec layout{};
  Uint8* buf = nullptr;
  Uint32 len = 0;
  if (!SDL_LoadWAV_RW(SDL_RWFromConstMem(bytes.data(), static_cast<int>(bytes.size())), 1, &layout, &buf, &len))
    return std::nullopt;
  Wave w{{layout.freq, layout.channels}, {}};
  if (layout.format == AUDIO_S16LSB)
    w.samples.assign(reinterpret_cast<std::int16_t*>(buf), reinterpret_cast<std::int16_t*>(buf) + len / 2);
  SDL_FreeWAV(buf);
  if (layout.format != AUDIO_S16LSB) return std::nullopt;
  return w;
}

// ---- a fake sound system --------------------------------------------------------------------

// Waits for `done` under the record's lock, for five seconds at most (a stuck thread fails the
// test instead of hanging it).
template <class Pred>
bool wait_for(std::mutex& m, std::condition_variable& cv, Pred done) {
  std::unique_lock lock(m);
  return cv.wait_for(lock, std::chrono::seconds(5), done);
}

// A door one call of the fake stops at until the test opens it.
struct Gate {
  std::mutex m;
  std::condition_variable cv;
  bool opened = false, reached = false;
  void pass() {
    std::unique_lock lock(m);
    reached = true;
    cv.notify_all();
    cv.wait(lock, [&] { return opened; });
  }
  bool wait_reached() {
    return wait_for(m, cv, [&] { return reached; });
  }
  void open() {
    std::lock_guard lock(m);
    opened = true;
    cv.notify_all();
  }
};

// What the fake saw, shared with the test (it may outlive the mixer on a detached thread).
struct Record {
  std::mutex m;
  std::condition_variable cv;
  std::vector<std::string> loaded, queued;
  int starts = 0, opens = 0, closes = 0;
  bool ended = false;
  std::thread::id start_thread, end_thread;

  template <class Pred>
  bool wait(Pred done) {
    return wait_for(m, cv, done);
  }
  std::vector<std::string> queued_now() {
    std::lock_guard lock(m);
    return queued;
  }
};

struct FakeSetup {
  bool starts = true;                        // the sound system starts
  bool has_device = true;                    // a device can be opened
  std::shared_ptr<Gate> at_start, at_queue;  // gates the first such call waits at, if set
};

// Waves are their file names; a name starting "bad" cannot be loaded.
class FakeBackend final : public AudioBackend {
 public:
  FakeBackend(std::shared_ptr<Record> r, FakeSetup s) : r_(std::move(r)), s_(std::move(s)) {}
  ~FakeBackend() override {
    std::lock_guard lock(r_->m);
    r_->ended = true;
    r_->end_thread = std::this_thread::get_id();
    r_->cv.notify_all();
  }
  bool start() override {
    {
      std::lock_guard lock(r_->m);
      r_->start_thread = std::this_thread::get_id();
      ++r_->starts;
    }
    if (s_.at_start) std::exchange(s_.at_start, nullptr)->pass();
    return s_.starts;
  }
  std::unique_ptr<const Wave> load(const std::string& path) override {
    note([&] { r_->loaded.push_back(path); });
    if (path.rfind("bad", 0) == 0) return nullptr;
    auto w = std::make_unique<Named>();
    w->name = path;
    return w;
  }
  bool open() override {
    if (!s_.has_device) return false;
    if (!open_) note([&] { ++r_->opens; });
    open_ = true;
    return true;
  }
  bool queue(const Wave& w) override {
    if (s_.at_queue) std::exchange(s_.at_queue, nullptr)->pass();
    note([&] { r_->queued.push_back(static_cast<const Named&>(w).name); });
    return true;
  }
  bool busy() override { return false; }
  void close() override {
    if (open_) note([&] { ++r_->closes; });
    open_ = false;
  }

 private:
  struct Named : Wave {
    std::string name;
  };
  template <class F>
  void note(F f) {
    std::lock_guard lock(r_->m);
    f();
    r_->cv.notify_all();
  }
  std::shared_ptr<Record> r_;
  FakeSetup s_;
  bool open_ = false;
};

struct MixerTest : testing::Test {
  std::unique_ptr<Mixer> make(FakeSetup s = {}, Mixer::Options o = {}) {
    return std::make_unique<Mixer>(std::make_unique<FakeBackend>(record, std::move(s)), o);
  }
  std::shared_ptr<Record> record = std::make_shared<Record>();
};

using Names = std::vector<std::string>;

}  // namespace

// ---- the mixer's thread ---------------------------------------------------------------------

// Each cue reaches the device whole, in the order the game asked for it: one channel, one queue.
TEST_F(MixerTest, CuesReachTheDeviceInCallOrder) {
  auto mixer = make();
  EXPECT_TRUE(mixer->open("a"));
  for (const char* name : {"a", "b", "a", "c", "c"}) EXPECT_TRUE(mixer->play(name));
  ASSERT_TRUE(mixer->drain(5000));
  EXPECT_EQ(record->queued_now(), (Names{"a", "b", "a", "c", "c"})) << "opening a wave must not play it";
  std::lock_guard lock(record->m);
  EXPECT_EQ(record->loaded, (Names{"a", "a", "b", "a", "c", "c"})) << "every cue reads its file anew";
  EXPECT_EQ(record->opens, 1);
}

// A cue that cannot be loaded is skipped silently and the next good one still plays; without a
// device nothing plays, every cue tries the device again, and nothing fails.
TEST_F(MixerTest, UnplayableCuesAndAMissingDeviceAreSilent) {
  {
    auto mixer = make();
    for (const char* name : {"good", "bad.wav", "good", "bad2", "good"}) EXPECT_TRUE(mixer->play(name));
    ASSERT_TRUE(mixer->drain(5000));
    EXPECT_EQ(record->queued_now(), (Names{"good", "good", "good"}));
  }
  record = std::make_shared<Record>();
  FakeSetup no_device;
  no_device.has_device = false;
  auto mixer = make(no_device);
  for (const char* name : {"a", "b", "c"}) EXPECT_TRUE(mixer->play(name));
  ASSERT_TRUE(mixer->drain(5000));
  EXPECT_TRUE(record->queued_now().empty());
}

TEST_F(MixerTest, WithoutASoundSystemEverythingIsSilent) {
  Mixer none(nullptr);
  EXPECT_FALSE(none.open("a"));
  EXPECT_FALSE(none.play("a"));
  EXPECT_FALSE(none.release());
  EXPECT_FALSE(none.drain(10));

  FakeSetup broken;
  broken.starts = false;
  auto mixer = make(broken);
  EXPECT_TRUE(mixer->open("a"));
  EXPECT_TRUE(mixer->play("a"));
  ASSERT_TRUE(mixer->drain(5000));
  std::lock_guard lock(record->m);
  EXPECT_TRUE(record->loaded.empty());
  EXPECT_EQ(record->opens, 0);
}

// The sound system starts on the mixer's thread: the window's thread posts its cues while the
// start still hangs, and they play in order once it is over.
TEST_F(MixerTest, NeverWaitsForTheSoundSystemToStart) {
  FakeSetup slow;
  slow.at_start = std::make_shared<Gate>();
  auto gate = slow.at_start;
  auto mixer = make(slow);
  EXPECT_TRUE(mixer->open("1"));
  EXPECT_TRUE(mixer->play("a"));
  ASSERT_TRUE(gate->wait_reached());
  EXPECT_TRUE(mixer->play("b"));
  EXPECT_TRUE(mixer->play("c"));
  EXPECT_NE(record->start_thread, std::this_thread::get_id());
  gate->open();
  ASSERT_TRUE(mixer->drain(5000));
  EXPECT_EQ(record->queued_now(), (Names{"a", "b", "c"}));
}

// The sound system starts only when sound is wanted: at the first cue, or when the player shows
// up (prepare), never with the mixer. A wave opened before is only remembered, and loaded as the
// system starts (unless released meanwhile); prepare takes the device ahead of the first cue.
TEST_F(MixerTest, StartsOnlyAtTheFirstCueOrWhenThePlayerShowsUp) {
  enum Step { open1, release, prepare, play_a };
  const struct {
    const char* what;
    std::vector<Step> steps;
    bool starts;  // the sound system
    int opens;
    Names loaded, queued;
    bool broken = false;  // the sound system cannot start
  } cases[] = {
      {"a wave opened, then nothing", {open1}, false, 0, {}, {}},
      {"opened and released", {open1, release}, false, 0, {}, {}},
      {"the player shows up", {open1, prepare}, true, 1, {"1"}, {}},
      {"shows up twice, then a cue", {open1, prepare, prepare, play_a}, true, 1, {"1", "a"}, {"a"}},
      {"the first cue", {open1, play_a}, true, 1, {"1", "a"}, {"a"}},
      {"released before the first cue", {open1, release, play_a}, true, 1, {"a"}, {"a"}},
      {"opened after the start", {prepare, open1, play_a}, true, 1, {"1", "a"}, {"a"}},
      {"no sound system", {open1, prepare, play_a}, true, 0, {}, {}, true},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    record = std::make_shared<Record>();
    FakeSetup setup;
    setup.starts = !c.broken;
    auto mixer = make(setup);
    for (Step s : c.steps) {
      switch (s) {
        case open1:
          EXPECT_TRUE(mixer->open("1"));
          break;
        case release:
          EXPECT_TRUE(mixer->release());
          break;
        case prepare:
          EXPECT_TRUE(mixer->prepare());
          break;
        case play_a:
          EXPECT_TRUE(mixer->play("a"));
          break;
      }
    }
    ASSERT_TRUE(mixer->drain(5000));
    std::this_thread::sleep_for(std::chrono::milliseconds(20));  // nothing more comes of waiting
    {
      std::lock_guard lock(record->m);
      EXPECT_EQ(record->starts, c.starts ? 1 : 0);
      EXPECT_EQ(record->opens, c.opens);
      EXPECT_EQ(record->loaded, c.loaded);
      EXPECT_EQ(record->queued, c.queued);
    }
    mixer.reset();
    std::lock_guard lock(record->m);
    EXPECT_TRUE(record->ended);
    EXPECT_EQ(record->starts, c.starts ? 1 : 0) << "the shutdown starts nothing";
  }
}

// While the device is stuck, requests wait up to the queue's capacity; the ones beyond it are
// dropped, not waited for, and the ones kept still play in order.
TEST_F(MixerTest, FullQueueDropsNewCues) {
  FakeSetup stuck;
  stuck.at_queue = std::make_shared<Gate>();
  auto gate = stuck.at_queue;
  Mixer::Options o;
  o.capacity = 4;
  auto mixer = make(stuck, o);
  ASSERT_TRUE(mixer->play("first"));
  ASSERT_TRUE(gate->wait_reached());  // the thread holds "first" and waits inside the device
  for (const char* name : {"c1", "c2", "c3", "c4"}) EXPECT_TRUE(mixer->play(name)) << name;
  EXPECT_FALSE(mixer->play("c5"));
  EXPECT_FALSE(mixer->open("c6"));
  EXPECT_FALSE(mixer->release());
  gate->open();
  ASSERT_TRUE(mixer->drain(5000));
  EXPECT_TRUE(mixer->play("after"));  // room again
  ASSERT_TRUE(mixer->drain(5000));
  EXPECT_EQ(record->queued_now(), (Names{"first", "c1", "c2", "c3", "c4", "after"}));
}

// After a quiet spell the device is let go, and the next cue takes it again.
TEST_F(MixerTest, QuietDeviceIsLetGoAndTakenAgain) {
  Mixer::Options o;
  o.quiet_ms = 0;
  auto mixer = make({}, o);
  ASSERT_TRUE(mixer->play("a"));
  ASSERT_TRUE(record->wait([&] { return record->closes == 1; }));
  ASSERT_TRUE(mixer->play("b"));
  ASSERT_TRUE(record->wait([&] { return record->closes == 2; }));
  std::lock_guard lock(record->m);
  EXPECT_EQ(record->opens, 2);
  EXPECT_EQ(record->queued, (Names{"a", "b"}));
}

// Closing the mixer ends its thread, which shuts the sound system down on itself.
TEST_F(MixerTest, ShutdownEndsTheThread) {
  auto mixer = make();
  for (const char* name : {"a", "b"}) mixer->play(name);
  mixer->drain(5000);
  mixer.reset();
  std::lock_guard lock(record->m);
  EXPECT_TRUE(record->ended) << "the destructor returns once the thread is over";
  EXPECT_EQ(record->end_thread, record->start_thread);
  EXPECT_NE(record->end_thread, std::this_thread::get_id());
}

// A device that hangs does not hold the exit: the destructor gives up after its bound and
// leaves the thread behind; the cues still waiting are dropped, and the thread ends on its own
// once the device returns.
TEST_F(MixerTest, ShutdownDoesNotWaitForAHungDevice) {
  FakeSetup stuck;
  stuck.at_queue = std::make_shared<Gate>();
  auto gate = stuck.at_queue;
  Mixer::Options o;
  o.shutdown_ms = 20;
  auto mixer = make(stuck, o);
  for (const char* name : {"first", "a", "b"}) mixer->play(name);
  ASSERT_TRUE(gate->wait_reached());
  mixer.reset();
  {
    std::lock_guard lock(record->m);
    EXPECT_FALSE(record->ended);
  }
  gate->open();
  ASSERT_TRUE(record->wait([&] { return record->ended; }));
  EXPECT_EQ(record->queued_now(), (Names{"first"}));
}

// ---- SDL: loading ---------------------------------------------------------------------------

struct SdlTest : testing::Test {
  SdlTest() : driver("SDL_AUDIODRIVER", "dummy") {}
  ScopedEnv driver;
  TempDir dir;
};

// What cannot be played is refused, without a crash and without reading a file too big to be
// a cue; a good file next to them loads.
TEST_F(SdlTest, RefusesFilesItCannotPlay) {
  auto sdl = open_sdl_audio();
  ASSERT_TRUE(sdl->start());
  const std::string good = wav16(Samples(40, 500));
  const struct {
    const char* what;
    std::function<void(const fs::path&)> make;  // creates (or not) the file at the path
  } cases[] = {
      {"missing", [](const fs::path&) {}},
      {"empty file", [](const fs::path& p) { write_bytes(p, ""); }},
      {"not a wave", [](const fs::path& p) { write_bytes(p, "this is not a wave file at all"); }},
      {"header only", [](const fs::path& p) { write_bytes(p, riff("")); }},
      {"no data", [](const fs::path& p) { write_bytes(p, riff(chunk("fmt ", fmt_body(1, 1, 22050, 16)))); }},
      {"cut in the format", [&](const fs::path& p) { write_bytes(p, good.substr(0, 30)); }},
      {"no channels",
       [](const fs::path& p) {
         write_bytes(p, riff(chunk("fmt ", fmt_body(1, 0, 22050, 16, 2)) + chunk("data", pcm16({1, 2}))));
       }},
      {"rate 0",
       [](const fs::path& p) {
         write_bytes(p, riff(chunk("fmt ", fmt_body(1, 1, 0, 16)) + chunk("data", pcm16({1, 2}))));
       }},
      {"a folder", [](const fs::path& p) { fs::create_directory(p); }},
      {"over the size limit",
       [&](const fs::path& p) {
         write_bytes(p, good);
         fs::resize_file(p, Mixer::kMaxFileBytes + 1);  // sparse: nothing is written
       }},
      {"over the length limit",
       [](const fs::path& p) {
         write_bytes(p, wav8(std::string(1000 * (Mixer::kMaxSeconds + 1), '\x90'), 1000));
       }},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    const fs::path bad = dir.path() / (std::string(c.what) + ".wav");
    c.make(bad);
    EXPECT_EQ(sdl->load(bad.string()), nullptr);
  }
  write_bytes(dir / "good.wav", good);
  EXPECT_NE(sdl->load(dir / "good.wav"), nullptr);
  write_bytes(dir / "long.wav", wav8(std::string(1000 * Mixer::kMaxSeconds, '\x90'), 1000));
  EXPECT_NE(sdl->load(dir / "long.wav"), nullptr) << "a cue at the length limit";
}

// Random damage to a wave file never makes loading or playing it read out of bounds (the
// sanitizers watch).
TEST_F(SdlTest, DamagedFilesAreSafe) {
  auto sdl = open_sdl_audio();
  ASSERT_TRUE(sdl->start());
  ASSERT_TRUE(sdl->open());
  const std::string good = riff(chunk("fmt ", fmt_body(1, 2, 11025, 16)) + chunk("LIST", "odd") +
                                chunk("data", pcm16(Samples(64, 700))));
  std::uint32_t state = 12345;
  auto next = [&] { return state = state * 1664525u + 1013904223u, state >> 8; };
  const std::string path = dir / "damaged.wav";
  for (int round = 0; round < 400; ++round) {
    std::string bytes = good;
    for (int k = 1 + next() % 4; k > 0; --k) bytes[next() % bytes.size()] = static_cast<char>(next());
    if (next() % 4 == 0) bytes.resize(next() % bytes.size());
    write_bytes(path, bytes);
    if (auto w = sdl->load(path)) sdl->queue(*w);
  }
  sdl->close();
}

// ---- SDL: playing ---------------------------------------------------------------------------

// The disk driver writes what the device plays to a file: cues of different formats come out
// converted to the device's, whole, one after another, none mixed on top of another.
TEST_F(SdlTest, DiskOutputHoldsTheCuesOneAfterAnother) {
  const std::string out = dir / "out.raw";
  ScopedEnv disk("SDL_AUDIODRIVER", "disk"), file("SDL_DISKAUDIOFILE", out);
  Samples stereo(2 * 750);
  for (std::size_t i = 0; i < stereo.size(); ++i) stereo[i] = i % 2 ? -5000 : -7000;  // averages -6000
  write_bytes(dir / "a.wav", wav16(Samples(1500, 4000)));              // the device's own format
  write_bytes(dir / "b.wav", wav16(stereo, 11025, 2));                 // half the rate, stereo
  write_bytes(dir / "c.wav", wav8(std::string(3000, '\xa8'), 44100));  // 8-bit, twice the rate: 10240
  {
    auto sdl = open_sdl_audio();
    ASSERT_TRUE(sdl->start());
    ASSERT_TRUE(sdl->open());
    for (const char* name : {"a.wav", "b.wav", "c.wav", "a.wav"}) {
      auto w = sdl->load(dir / name);
      ASSERT_NE(w, nullptr) << name;
      ASSERT_TRUE(sdl->queue(*w)) << name;
    }
    for (int i = 0; i < 500 && sdl->busy(); ++i) std::this_thread::sleep_for(std::chrono::milliseconds(10));
    EXPECT_FALSE(sdl->busy());
    std::this_thread::sleep_for(std::chrono::milliseconds(150));  // the last buffer reaches the file
  }
  const std::string raw = read_bytes(out);
  ASSERT_GT(raw.size(), 4u * 1500 * 2);
  // The device took the cues' own format (22050 Hz mono 16-bit). Cut the output into stretches
  // of one level, ignoring the silence around them and the resampler's brief edges.
  const std::vector<int> levels = {4000, -6000, 10240};
  struct Stretch {
    int level;
    int length;
  };
  std::vector<Stretch> found;
  for (std::size_t i = 0; i + 1 < raw.size(); i += 2) {
    const int v = static_cast<std::int16_t>(static_cast<unsigned char>(raw[i]) |
                                            static_cast<unsigned char>(raw[i + 1]) << 8);
    int level = 0;
    for (int l : levels)
      if (std::abs(v - l) <= std::abs(l) / 20) level = l;
    if (level == 0) continue;
    if (!found.empty() && found.back().level == level)
      ++found.back().length;
    else
      found.push_back({level, 1});
  }
  std::erase_if(found, [](const Stretch& s) { return s.length < 20; });
  ASSERT_EQ(found.size(), 4u);
  const int expected[] = {4000, -6000, 10240, 4000};
  for (int k = 0; k < 4; ++k) {
    SCOPED_TRACE(k);
    EXPECT_EQ(found[k].level, expected[k]);
    EXPECT_NEAR(found[k].length, 1500, 40) << "each cue whole, at the device's rate";
  }
}

// The program's own path: the mixer's thread over SDL (dummy driver) plays the shipped cues,
// and a sound system that cannot start leaves the game silent; neither hangs or fails.
TEST_F(SdlTest, MixerPlaysTheShippedCues) {
  for (const char* driver : {"dummy", "no-such-driver"}) {
    SCOPED_TRACE(driver);
    ScopedEnv env("SDL_AUDIODRIVER", driver);
    Mixer mixer(open_sdl_audio());
    const fs::path dat = fs::path(LUMINACLE3_BUILD_DIR) / "dat";
    EXPECT_TRUE(mixer.open((dat / "1.wav").string()));
    EXPECT_TRUE(mixer.prepare());
    for (const char* name : {"1.wav", "on1.wav", "off1.wav", "item.wav", "walk.wav", "missing.wav"})
      EXPECT_TRUE(mixer.play((dat / name).string())) << name;
    EXPECT_TRUE(mixer.release());
    EXPECT_TRUE(mixer.drain(10000));
  }
}

// ---- the cues the game ships ----------------------------------------------------------------

TEST(BuiltCues, AreShortAudibleUnclippedAndFaded) {
  const struct {
    const char* name;
    double min_s, max_s;
  } cues[] = {
      {"1.wav", 0.040, 0.080}, {"on1.wav", 0.2, 1.0},    {"off1.wav", 0.15, 1.0},
      {"item.wav", 0.2, 1.0},  {"walk.wav", 0.30, 0.50},
  };
  for (const auto& c : cues) {
    SCOPED_TRACE(c.name);
    const std::string bytes = read_bytes(fs::path(LUMINACLE3_BUILD_DIR) / "dat" / c.name);
    const std::optional<Wave> w = decode_wav(bytes);
    ASSERT_TRUE(w.has_value());
    EXPECT_EQ(w->format, (AudioFormat{22050, 1}));
    EXPECT_EQ(bytes.size(), 44 + 2 * w->samples.size()) << "16-bit samples in a plain header";
    const double seconds = static_cast<double>(w->frames()) / w->format.rate;
    EXPECT_GE(seconds, c.min_s);
    EXPECT_LE(seconds, c.max_s);

    int peak = 0;
    double energy = 0;
    for (int s : w->samples) {
      peak = std::max(peak, std::abs(s));
      energy += static_cast<double>(s) * s;
    }
    const double peak_db = 20 * std::log10(peak / 32768.0);
    const double rms_db = 10 * std::log10(energy / w->samples.size() / (32768.0 * 32768.0));
    EXPECT_NEAR(peak_db, -6.0, 1.0);
    EXPECT_GT(rms_db, -30.0) << "audible, not a near-silent file";
    // Starting and ending at rest: no click as a cue begins or is cut off.
    EXPECT_LT(std::abs(w->samples.front()), 100);
    EXPECT_LT(std::abs(w->samples.back()), 100);
  }
}

TEST(BuiltCues, GeneratorIsDeterministic) {
  TempDir dir;
  const std::string out = (dir.path() / "dat").string();
  ASSERT_EQ(std::system((std::string("\"") + LUMINACLE3_WAVGEN + "\" \"" + out + "\"").c_str()), 0);
  for (const char* name : {"1.wav", "on1.wav", "off1.wav", "item.wav", "walk.wav"}) {
    const std::string built = read_bytes(fs::path(LUMINACLE3_BUILD_DIR) / "dat" / name);
    ASSERT_FALSE(built.empty()) << name;
    EXPECT_TRUE(read_bytes(fs::path(out) / name) == built) << name << " differs between runs";
  }
  EXPECT_NE(std::system((std::string("\"") + LUMINACLE3_WAVGEN + "\" 2>/dev/null").c_str()), 0)
      << "no folder given";
}
