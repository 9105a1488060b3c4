// wavgen DIR: writes the game's five sound cues into DIR.
//
// Every cue is synthesised here, the same bytes on every run: 16-bit PCM, mono, 22050 Hz, peak
// at -6 dBFS, with short fades at both ends so the speaker never clicks when a cue starts or stops.
#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

namespace {

constexpr int kRate = 22050;
constexpr double kPi = 3.14159265358979323846;
constexpr double kPeak = 0.5;  // -6 dBFS

using Signal = std::vector<double>;

int frames(double seconds) { return static_cast<int>(std::lround(seconds * kRate)); }

// A fixed linear congruential generator: noise that is the same on every run and every machine.
class Lcg {
 public:
  double next() {  // -1 .. 1
    state_ = state_ * 1664525u + 1013904223u;
    return static_cast<double>(state_ >> 8) / 8388608.0 - 1.0;
  }

 private:
  std::uint32_t state_ = 0x2545F491u;
};

// Adds a decaying sine starting at `start` seconds: a quick linear attack, then e^(-t/tau).
void add_partial(Signal& s, double start, double freq, double amp, double attack, double tau) {
  if (freq >= 0.45 * kRate) return;  // keep well below Nyquist: no aliasing
  const int first = frames(start);
  for (int i = std::max(first, 0); i < static_cast<int>(s.size()); ++i) {
    const double t = static_cast<double>(i - first) / kRate;
    const double env = (t < attack ? t / attack : 1.0) * std::exp(-t / tau);
    s[i] += amp * env * std::sin(2 * kPi * freq * t);
  }
}

// Scales to the common peak and fades both ends (raised cosine).
void finish(Signal& s, double fade_in, double fade_out) {
  double peak = 0;
  for (double v : s) peak = std::max(peak, std::abs(v));
  if (peak > 0)
    for (double& v : s) v *= kPeak / peak;
  const int in = std::max(frames(fade_in), 1), out = std::max(frames(fade_out), 1);
  const int n = static_cast<int>(s.size());
  for (int i = 0; i < n; ++i) {
    double g = 1;
    if (i < in) g *= 0.5 - 0.5 * std::cos(kPi * i / in);
    if (n - 1 - i < out) g *= 0.5 - 0.5 * std::cos(kPi * (n - 1 - i) / out);
    s[i] *= g;
  }
}

// "1.wav": a soft wooden tick, 60 ms. A short tone gliding 1500 -> 1000 Hz with an inharmonic
// overtone that dies faster, like a small woodblock.
Signal click() {
  Signal s(frames(0.060));
  double phase = 0, phase2 = 0;
  for (std::size_t i = 0; i < s.size(); ++i) {
    const double t = static_cast<double>(i) / kRate;
    const double f = 1000 + 500 * std::exp(-t / 0.012);
    phase += 2 * kPi * f / kRate;
    phase2 += 2 * kPi * f * 2.76 / kRate;
    s[i] = std::exp(-t / 0.011) * std::sin(phase) + 0.35 * std::exp(-t / 0.004) * std::sin(phase2);
  }
  finish(s, 0.0015, 0.015);
  return s;
}

// "on1.wav": a bright two-note chime rising a major third (C6, then E6), each note a fundamental
// with a quieter octave partial, ringing out exponentially. 0.55 s.
Signal chime() {
  Signal s(frames(0.55));
  const double notes[] = {1046.50, 1318.51};
  for (int k = 0; k < 2; ++k) {
    const double start = 0.09 * k;
    add_partial(s, start, notes[k], 1.0, 0.003, 0.16);
    add_partial(s, start, notes[k] * 2, 0.30, 0.002, 0.08);
  }
  finish(s, 0.002, 0.06);
  return s;
}

// "off1.wav": a low "bu-bu" of refusal: two short blips falling a fourth (G3, then D3), each a
// square and a sawtooth together, built from band-limited harmonics with a soft roll-off so it
// buzzes without rasping, a slight quick vibrato and a decay so it is firm but never loud. 0.32 s.
Signal buzz() {
  Signal s(frames(0.32));
  struct Blip {
    double start, length, freq;
  };
  const Blip blips[] = {{0.0, 0.13, 196.00}, {0.16, 0.16, 146.83}};
  constexpr double kTop = 3500;
  for (const Blip& b : blips) {
    const int first = frames(b.start), n = frames(b.length);
    double phase = 0;
    for (int i = 0; i < n && first + i < static_cast<int>(s.size()); ++i) {
      const double t = static_cast<double>(i) / kRate;
      const double f = b.freq * (1 + 0.015 * std::sin(2 * kPi * 9 * t));
      phase += 2 * kPi * f / kRate;
      double v = 0;
      for (int h = 1; h * f < kTop; ++h) {
        // Harmonics fade out smoothly towards the top, so none pops in or out as the vibrato
        // sweeps it across the limit.
        const double edge = 1 - h * f / kTop;
        const double soft = std::exp(-h * f / 900) * edge * edge;
        const double saw = 1.0 / h;
        const double square = (h % 2 == 1) ? 1.0 / h : 0.0;
        v += soft * (0.5 * saw + 0.5 * square) * std::sin(h * phase);
      }
      // Each blip has its own short attack and release, so the gap between them is silent.
      const double attack = std::min(1.0, t / 0.006);
      const double release = std::min(1.0, (b.length - t) / 0.03);
      s[first + i] += v * attack * std::max(release, 0.0) * std::exp(-t / 0.09);
    }
  }
  finish(s, 0.002, 0.01);
  return s;
}

// "item.wav": a sparkle, a quick rising arpeggio of small bells (C6 E6 G6 C7, 55 ms apart).
// Each bell has the partials 1, 2, 2.76 and 5.4 of a struck bar; the last rings longest. 0.65 s.
Signal sparkle() {
  Signal s(frames(0.65));
  const double notes[] = {1046.50, 1318.51, 1567.98, 2093.00};
  for (int k = 0; k < 4; ++k) {
    const double start = 0.055 * k, tau = (k == 3) ? 0.18 : 0.10;
    add_partial(s, start, notes[k], 1.0, 0.002, tau);
    add_partial(s, start, notes[k] * 2.0, 0.35, 0.002, tau * 0.6);
    add_partial(s, start, notes[k] * 2.76, 0.20, 0.001, tau * 0.35);
    add_partial(s, start, notes[k] * 5.40, 0.08, 0.001, tau * 0.2);
  }
  finish(s, 0.002, 0.08);
  return s;
}

// "walk.wav": three soft footsteps on earth, 150 ms apart. Each is a short low thump (a sine
// dropping from 140 to 70 Hz) under a puff of low-passed noise; steps alternate a little in pitch
// and weight like left and right feet. 0.42 s.
Signal steps() {
  Signal s(frames(0.42));
  Lcg noise;
  for (int k = 0; k < 3; ++k) {
    const int first = frames(0.15 * k);
    const double weight = (k % 2 == 0) ? 1.0 : 0.85, pitch = (k % 2 == 0) ? 1.0 : 1.12;
    // Two one-pole low-passes in a row (about 700 Hz): dull, soft noise.
    const double a = 1 - std::exp(-2 * kPi * 700.0 / kRate);
    double lp1 = 0, lp2 = 0, phase = 0;
    const int n = frames(0.11);
    for (int i = 0; i < n && first + i < static_cast<int>(s.size()); ++i) {
      const double t = static_cast<double>(i) / kRate;
      const double attack = std::min(1.0, t / 0.004);
      lp1 += a * (noise.next() - lp1);
      lp2 += a * (lp1 - lp2);
      const double f = pitch * (70 + 70 * std::exp(-t / 0.02));
      phase += 2 * kPi * f / kRate;
      const double thump = std::sin(phase) * std::exp(-t / 0.03);
      const double scuff = 3.0 * lp2 * std::exp(-t / 0.022);
      // The tail is faded to nothing before the next step begins.
      const double tail = std::min(1.0, (0.11 - t) / 0.02);
      s[first + i] += weight * attack * tail * (0.7 * thump + scuff);
    }
  }
  finish(s, 0.002, 0.02);
  return s;
}

void put16(std::string& out, std::uint16_t v) {
  out += static_cast<char>(v & 0xff);
  out += static_cast<char>(v >> 8);
}
void put32(std::string& out, std::uint32_t v) {
  put16(out, static_cast<std::uint16_t>(v & 0xffff));
  put16(out, static_cast<std::uint16_t>(v >> 16));
}

std::string wav_bytes(const Signal& s) {
  const std::uint32_t data = static_cast<std::uint32_t>(s.size() * 2);
  std::string out = "RIFF";
  put32(out, 36 + data);
  out += "WAVEfmt ";
  put32(out, 16);
  put16(out, 1);  // PCM
  put16(out, 1);  // mono
  put32(out, kRate);
  put32(out, kRate * 2);
  put16(out, 2);
  put16(out, 16);
  out += "data";
  put32(out, data);
  for (double v : s) {
    const long q = std::lround(std::clamp(v, -1.0, 1.0) * 32767.0);
    put16(out, static_cast<std::uint16_t>(static_cast<std::int16_t>(q)));
  }
  return out;
}

bool write_file(const std::filesystem::path& path, const std::string& bytes) {
  std::ofstream f(path, std::ios::binary | std::ios::trunc);
  f.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
  f.close();
  return static_cast<bool>(f);
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 2) {
    std::fprintf(stderr, "usage: wavgen DIR\n");
    return 2;
  }
  const std::filesystem::path dir = argv[1];
  std::error_code ec;
  std::filesystem::create_directories(dir, ec);
  struct Cue {
    const char* name;
    Signal (*make)();
  };
  const Cue cues[] = {
      {"1.wav", click}, {"on1.wav", chime}, {"off1.wav", buzz}, {"item.wav", sparkle}, {"walk.wav", steps}};
  for (const Cue& c : cues) {
    if (!write_file(dir / c.name, wav_bytes(c.make()))) {
      std::fprintf(stderr, "wavgen: cannot write %s\n", (dir / c.name).string().c_str());
      return 1;
    }
  }
  return 0;
}
