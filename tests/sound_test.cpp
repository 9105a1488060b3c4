// The sound cues: the one-channel queue, the wave decoder, format conversion, the generated
// cue files and the real (dummy-driver) SDL device.
#include <gtest/gtest.h>
#include <time.h>
#include <unistd.h>

#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "app/sdl_audio.h"
#include "platform/mixer.h"

namespace fs = std::filesystem;
using platform::AudioFormat;
using platform::decode_wav;
using platform::Mixer;
using platform::Wave;
using Samples = std::vector<std::int16_t>;

namespace platform {
void PrintTo(const AudioFormat& f, std::ostream* os) { *os << f.rate << " Hz x" << f.channels; }
}  // namespace platform

namespace {

// <chrono> cannot be compiled with the game's code page, so the monotonic clock comes from POSIX.
double now_seconds() {
  timespec t{};
  clock_gettime(CLOCK_MONOTONIC, &t);
  return static_cast<double>(t.tv_sec) + t.tv_nsec / 1e9;
}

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

// Records every buffer handed to the sound card.
struct FakeDevice : platform::AudioDevice {
  FakeDevice(AudioFormat f, std::vector<Samples>* log) : f_(f), log_(log) {}
  AudioFormat format() const override { return f_; }
  void queue(const Samples& s) override { log_->push_back(s); }
  AudioFormat f_;
  std::vector<Samples>* log_;
};

struct MixerFixture : testing::Test {
  Mixer make_mixer(AudioFormat f = {}) { return Mixer(std::make_unique<FakeDevice>(f, &queued)); }
  TempDir dir;
  std::vector<Samples> queued;
};

Samples ramp(int n, int start, int step) {
  Samples v(n);
  for (int i = 0; i < n; ++i) v[i] = static_cast<std::int16_t>(start + i * step);
  return v;
}

}  // namespace

// ---- the queue ----------------------------------------------------------------------------

// Each cue reaches the device whole, as its own buffer, in the order the game asked for it: the
// cues follow one another on one channel rather than being summed on top of each other.
TEST_F(MixerFixture, CuesQueueWholeAndInCallOrder) {
  const Samples a(100, 1000), b(50, -2000), c = ramp(30, -300, 20);
  write_bytes(dir / "a.wav", wav16(a));
  write_bytes(dir / "b.wav", wav16(b));
  write_bytes(dir / "c.wav", wav16(c));
  Mixer mixer = make_mixer();

  EXPECT_TRUE(mixer.open(dir / "a.wav"));
  EXPECT_TRUE(queued.empty()) << "opening a wave must not play it";

  for (const char* name : {"a.wav", "b.wav", "a.wav", "c.wav", "c.wav"}) EXPECT_TRUE(mixer.play(dir / name));
  const std::vector<Samples> expected = {a, b, a, c, c};
  EXPECT_EQ(queued, expected);
}

TEST_F(MixerFixture, CueIsConvertedToTheDeviceFormat) {
  write_bytes(dir / "a.wav", wav16(Samples(100, 1000)));
  write_bytes(dir / "s.wav", wav16({300, -100, 300, -100}, 11025, 2));
  Mixer mixer = make_mixer({44100, 2});
  ASSERT_TRUE(mixer.play(dir / "a.wav"));
  ASSERT_TRUE(mixer.play(dir / "s.wav"));
  ASSERT_EQ(queued.size(), 2u);
  EXPECT_EQ(queued[0], Samples(400, 1000));  // 100 frames at 22050 -> 200 stereo frames at 44100
  EXPECT_EQ(queued[1].size(), 16u);          // 2 frames at 11025 -> 8 stereo frames
}

// A cue that cannot be played is skipped silently, and the next good cue still plays.
TEST_F(MixerFixture, UnplayableCueIsSkippedAndTheGameGoesOn) {
  const Samples good(40, 500);
  write_bytes(dir / "good.wav", wav16(good));
  struct Case {
    const char* what;
    std::function<void(const fs::path&)> make;  // creates (or not) the file at the path
  };
  const Case cases[] = {
      {"missing", [](const fs::path&) {}},
      {"empty file", [](const fs::path& p) { write_bytes(p, ""); }},
      {"not a wave", [](const fs::path& p) { write_bytes(p, "this is not a wave file at all"); }},
      {"float samples",
       [](const fs::path& p) {
         write_bytes(p,
                     riff(chunk("fmt ", fmt_body(3, 1, 22050, 32)) + chunk("data", std::string(64, '\0'))));
       }},
      {"cut in the data", [&](const fs::path& p) { write_bytes(p, wav16(good).substr(0, 60)); }},
      {"a folder", [](const fs::path& p) { fs::create_directory(p); }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    queued.clear();
    const fs::path bad = dir.path() / (std::string(c.what) + ".wav");
    c.make(bad);
    Mixer mixer = make_mixer();
    EXPECT_FALSE(mixer.open(bad.string()));
    EXPECT_TRUE(mixer.play(dir / "good.wav"));
    EXPECT_FALSE(mixer.play(bad.string()));
    EXPECT_TRUE(mixer.play(dir / "good.wav"));
    EXPECT_EQ(queued, (std::vector<Samples>{good, good}));
  }
}

TEST_F(MixerFixture, WithoutADeviceEverythingIsSilent) {
  write_bytes(dir / "good.wav", wav16(Samples(40, 500)));
  Mixer none(nullptr);
  EXPECT_FALSE(none.has_device());
  EXPECT_FALSE(none.open(dir / "good.wav"));
  EXPECT_FALSE(none.play(dir / "good.wav"));
  none.release();

  Mixer unusable = make_mixer({0, 0});  // a device that reports no usable format
  EXPECT_FALSE(unusable.play(dir / "good.wav"));
  EXPECT_TRUE(queued.empty());
}

// Released waves are loaded again from their files on the next cue.
TEST_F(MixerFixture, ReleaseDropsHeldWaves) {
  write_bytes(dir / "a.wav", wav16(Samples(10, 1)));
  Mixer mixer = make_mixer();
  ASSERT_TRUE(mixer.play(dir / "a.wav"));
  write_bytes(dir / "a.wav", wav16(Samples(20, 2)));
  mixer.release();
  ASSERT_TRUE(mixer.play(dir / "a.wav"));
  ASSERT_EQ(queued.size(), 2u);
  EXPECT_EQ(queued[1], Samples(20, 2));
}

// ---- decoding -------------------------------------------------------------------------------

TEST(DecodeWav, RejectsMalformedBytes) {
  const std::string fmt = chunk("fmt ", fmt_body(1, 1, 22050, 16));
  const std::string data = chunk("data", pcm16({1, 2, 3, 4}));
  std::string huge_data = "data";
  put32(huge_data, 0xFFFFFFFFu);
  huge_data += "abcd";
  std::string huge_junk = "JUNK";
  put32(huge_junk, 0xFFFFFFF0u);
  std::string not_wave = riff(fmt + data);
  not_wave.replace(8, 4, "AVI ");
  std::string extensible_float = fmt_body(0xFFFE, 1, 22050, 16);
  put16(extensible_float, 22);
  put16(extensible_float, 16);
  put32(extensible_float, 4);
  put16(extensible_float, 3);  // IEEE float sub-format
  extensible_float += std::string("\x00\x00\x00\x00\x10\x00\x80\x00\x00\xAA\x00\x38\x9B\x71", 14);

  const struct {
    const char* what;
    std::string bytes;
  } cases[] = {
      {"empty", ""},
      {"RIFF only", "RIFF"},
      {"header only", riff("")},
      {"big-endian RIFX", "RIFX" + riff(fmt + data).substr(4)},
      {"not WAVE", not_wave},
      {"no fmt", riff(data)},
      {"no data", riff(fmt)},
      {"fmt too short", riff(chunk("fmt ", fmt_body(1, 1, 22050, 16).substr(0, 14)) + data)},
      {"ADPCM", riff(chunk("fmt ", fmt_body(2, 1, 22050, 4, 256)) + data)},
      {"float", riff(chunk("fmt ", fmt_body(3, 1, 22050, 32)) + data)},
      {"extensible float", riff(chunk("fmt ", extensible_float) + data)},
      {"no channels", riff(chunk("fmt ", fmt_body(1, 0, 22050, 16, 2)) + data)},
      {"three channels", riff(chunk("fmt ", fmt_body(1, 3, 22050, 16)) + data)},
      {"24-bit", riff(chunk("fmt ", fmt_body(1, 1, 22050, 24)) + data)},
      {"12-bit", riff(chunk("fmt ", fmt_body(1, 1, 22050, 12, 2)) + data)},
      {"rate 0", riff(chunk("fmt ", fmt_body(1, 1, 0, 16)) + data)},
      {"rate 4 GHz", riff(chunk("fmt ", fmt_body(1, 1, 0xFFFFFFFFu, 16)) + data)},
      {"block align wrong", riff(chunk("fmt ", fmt_body(1, 2, 22050, 16, 2)) + data)},
      {"data larger than the file", riff(fmt + huge_data)},
      {"junk chunk larger than the file", riff(huge_junk + fmt + data)},
      {"chunk header cut", riff(fmt).append("dat")},
  };
  for (const auto& c : cases) EXPECT_EQ(decode_wav(c.bytes), std::nullopt) << c.what;
}

TEST(DecodeWav, DecodesPcmVariants) {
  const std::string fmt16 = chunk("fmt ", fmt_body(1, 1, 22050, 16));
  const std::string data = chunk("data", pcm16({-32768, -1, 0, 32767}));
  std::string extensible = fmt_body(0xFFFE, 1, 22050, 16);
  put16(extensible, 22);
  put16(extensible, 16);
  put32(extensible, 4);
  put16(extensible, 1);  // PCM sub-format
  extensible += std::string("\x00\x00\x00\x00\x10\x00\x80\x00\x00\xAA\x00\x38\x9B\x71", 14);
  std::string riff_size_too_big = riff(fmt16 + data);
  riff_size_too_big[4] = '\x7f';

  const struct {
    const char* what;
    std::string bytes;
    AudioFormat format;
    Samples samples;
  } cases[] = {
      {"16-bit mono", riff(fmt16 + data), {22050, 1}, {-32768, -1, 0, 32767}},
      {"8-bit unsigned",
       riff(chunk("fmt ", fmt_body(1, 1, 8000, 8)) + chunk("data", std::string("\x00\x80\xff", 3))),
       {8000, 1},
       {-32768, 0, 32512}},
      {"16-bit stereo",
       riff(chunk("fmt ", fmt_body(1, 2, 44100, 16)) + chunk("data", pcm16({1, -1, 2, -2}))),
       {44100, 2},
       {1, -1, 2, -2}},
      {"odd chunk padded before data",
       riff(fmt16 + chunk("LIST", "abc") + data),
       {22050, 1},
       {-32768, -1, 0, 32767}},
      {"data before fmt", riff(data + fmt16), {22050, 1}, {-32768, -1, 0, 32767}},
      {"extensible PCM", riff(chunk("fmt ", extensible) + data), {22050, 1}, {-32768, -1, 0, 32767}},
      {"RIFF size larger than the file", riff_size_too_big, {22050, 1}, {-32768, -1, 0, 32767}},
      {"partial last frame dropped",
       riff(chunk("fmt ", fmt_body(1, 2, 22050, 16)) + chunk("data", pcm16({5, 6, 7}))),
       {22050, 2},
       {5, 6}},
      {"no samples", riff(fmt16 + chunk("data", "")), {22050, 1}, {}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    const std::optional<Wave> w = decode_wav(c.bytes);
    ASSERT_TRUE(w.has_value());
    EXPECT_EQ(w->format, c.format);
    EXPECT_EQ(w->samples, c.samples);
  }
}

// Any bytes are safe: every cut of a valid file is refused, and random damage never reads out of
// bounds (the sanitizers watch) nor yields a wave that breaks its own invariants.
TEST(DecodeWav, SurvivesTruncationAndRandomDamage) {
  const std::string good = riff(chunk("fmt ", fmt_body(1, 2, 22050, 16)) + chunk("LIST", "odd") +
                                chunk("data", pcm16(ramp(64, -1000, 37))));
  ASSERT_TRUE(decode_wav(good).has_value());
  for (std::size_t n = 0; n < good.size(); ++n)
    EXPECT_EQ(decode_wav(good.substr(0, n)), std::nullopt) << "cut at " << n;

  std::uint32_t state = 12345;
  auto next = [&] { return state = state * 1664525u + 1013904223u, state >> 8; };
  for (int round = 0; round < 20000; ++round) {
    std::string bytes = good;
    for (int k = 1 + next() % 4; k > 0; --k) bytes[next() % bytes.size()] = static_cast<char>(next());
    if (next() % 4 == 0) bytes.resize(next() % bytes.size());
    const std::optional<Wave> w = decode_wav(bytes);
    if (!w) continue;
    ASSERT_TRUE(w->format.channels == 1 || w->format.channels == 2) << round;
    ASSERT_GE(w->format.rate, 1000) << round;
    ASSERT_EQ(w->samples.size() % w->format.channels, 0u) << round;
    ASSERT_LE(w->samples.size(), bytes.size()) << round;
  }
}

// ---- conversion -----------------------------------------------------------------------------

TEST(Convert, KeepsDurationAndLevelAcrossFormats) {
  // A steady stereo signal, left 1200 and right -400, 441 frames at 44100 Hz (10 ms), or its mono
  // counterpart 400; each channel must stay at its level whatever the rate.
  const struct {
    AudioFormat from, to;
    std::size_t frames;  // expected output frames
    Samples frame;       // expected value of every output frame
  } cases[] = {
      {{44100, 2}, {44100, 2}, 441, {1200, -400}},
      {{44100, 2}, {22050, 1}, 221, {400}},
      {{44100, 2}, {48000, 2}, 480, {1200, -400}},
      {{44100, 1}, {22050, 2}, 221, {400, 400}},
      {{44100, 1}, {11025, 1}, 110, {400}},
      {{44100, 2}, {8000, 6}, 80, {1200, -400, 1200, -400, 1200, -400}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(testing::Message() << c.from.rate << "x" << c.from.channels << " -> " << c.to.rate << "x"
                                    << c.to.channels);
    Wave w{c.from, {}};
    for (int i = 0; i < 441; ++i)
      for (int ch = 0; ch < c.from.channels; ++ch)
        w.samples.push_back(c.from.channels == 2 ? (ch ? -400 : 1200) : 400);
    const Samples out = platform::convert(w, c.to);
    ASSERT_EQ(out.size(), c.frames * c.to.channels);
    for (std::size_t i = 0; i < out.size(); ++i) ASSERT_EQ(out[i], c.frame[i % c.to.channels]) << i;
  }
}

TEST(Convert, InterpolatesBetweenSamples) {
  const Wave w{{11025, 1}, {0, 1000, -1000, 3000}};
  EXPECT_EQ(platform::convert(w, {22050, 1}), (Samples{0, 500, 1000, 0, -1000, 1000, 3000, 3000}));
  EXPECT_EQ(platform::convert(w, {5513, 1}), (Samples{0, -1000}));
  EXPECT_TRUE(platform::convert(Wave{{11025, 1}, {}}, {22050, 2}).empty());
  EXPECT_TRUE(platform::convert(w, {0, 1}).empty());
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

// ---- the real device ------------------------------------------------------------------------

// With SDL's dummy driver (no sound card needed) the cues queue and play returns at once.
TEST(SdlAudio, QueuesCuesWithoutWaiting) {
  setenv("SDL_AUDIODRIVER", "dummy", 0);
  std::unique_ptr<platform::AudioDevice> device = open_sdl_audio();
  if (!device) GTEST_SKIP() << "SDL could not open an audio device";
  const AudioFormat format = device->format();
  EXPECT_GT(format.rate, 0);
  EXPECT_GT(format.channels, 0);

  Mixer mixer(std::move(device));
  const double start = now_seconds();
  for (int round = 0; round < 3; ++round)
    for (const char* name : {"1.wav", "on1.wav", "off1.wav", "item.wav", "walk.wav"})
      EXPECT_TRUE(mixer.play((fs::path(LUMINACLE3_BUILD_DIR) / "dat" / name).string())) << name;
  // About 7 s of sound were queued; playing must not have waited for any of it.
  EXPECT_LT(now_seconds() - start, 1.0);
}
