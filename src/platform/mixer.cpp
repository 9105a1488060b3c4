#include "platform/mixer.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <filesystem>
#include <fstream>

namespace platform {

namespace {

std::uint32_t u16_at(const std::string& b, std::size_t at) {
  return static_cast<unsigned char>(b[at]) | static_cast<unsigned char>(b[at + 1]) << 8;
}
std::uint32_t u32_at(const std::string& b, std::size_t at) { return u16_at(b, at) | u16_at(b, at + 2) << 16; }

// The tail shared by every standard WAVE_FORMAT_EXTENSIBLE sub-format GUID.
constexpr unsigned char kGuidTail[14] = {0x00, 0x00, 0x00, 0x00, 0x10, 0x00, 0x80,
                                         0x00, 0x00, 0xAA, 0x00, 0x38, 0x9B, 0x71};

struct Fmt {
  int channels = 0, rate = 0, bits = 0, block = 0;
};

std::optional<Fmt> parse_fmt(const std::string& b, std::size_t at, std::uint64_t size) {
  if (size < 16) return std::nullopt;
  std::uint32_t tag = u16_at(b, at);
  if (tag == 0xFFFE) {  // extensible: the real format is in the sub-format GUID
    if (size < 40 || u16_at(b, at + 16) < 22) return std::nullopt;
    if (std::memcmp(b.data() + at + 26, kGuidTail, sizeof kGuidTail) != 0) return std::nullopt;
    tag = u16_at(b, at + 24);
  }
  if (tag != 1) return std::nullopt;  // PCM only
  Fmt f;
  f.channels = static_cast<int>(u16_at(b, at + 2));
  const std::uint32_t rate = u32_at(b, at + 4);
  f.block = static_cast<int>(u16_at(b, at + 12));
  f.bits = static_cast<int>(u16_at(b, at + 14));
  if (f.channels != 1 && f.channels != 2) return std::nullopt;
  if (f.bits != 8 && f.bits != 16) return std::nullopt;
  if (rate < 1000 || rate > 384000) return std::nullopt;
  f.rate = static_cast<int>(rate);
  if (f.block != f.channels * f.bits / 8) return std::nullopt;
  return f;
}

}  // namespace

std::optional<Wave> decode_wav(const std::string& b) {
  if (b.size() < 12 || b.compare(0, 4, "RIFF") != 0 || b.compare(8, 4, "WAVE") != 0) return std::nullopt;
  // Many writers get the RIFF size wrong; the chunks themselves are checked instead.
  const std::uint64_t end = std::min<std::uint64_t>(b.size(), 8ull + u32_at(b, 4));
  std::optional<Fmt> fmt;
  bool seen_fmt = false, seen_data = false;
  std::uint64_t data_at = 0, data_size = 0;
  std::uint64_t pos = 12;
  while (!(seen_fmt && seen_data)) {
    if (pos + 8 > end) return std::nullopt;  // ran out before both fmt and data
    const std::uint64_t size = u32_at(b, pos + 4), body = pos + 8;
    if (body + size > end) return std::nullopt;  // truncated chunk
    if (!seen_fmt && b.compare(pos, 4, "fmt ") == 0) {
      seen_fmt = true;
      fmt = parse_fmt(b, body, size);
      if (!fmt) return std::nullopt;
    } else if (!seen_data && b.compare(pos, 4, "data") == 0) {
      seen_data = true;
      data_at = body;
      data_size = size;
    }
    pos = body + size + (size & 1);  // chunks are padded to even length
  }

  Wave w;
  w.format = {fmt->rate, fmt->channels};
  const std::uint64_t frames = data_size / fmt->block;  // a partial last frame is dropped
  const std::size_t count = static_cast<std::size_t>(frames) * fmt->channels;
  w.samples.resize(count);
  for (std::size_t i = 0; i < count; ++i) {
    if (fmt->bits == 8)
      w.samples[i] = static_cast<std::int16_t>((static_cast<unsigned char>(b[data_at + i]) - 128) * 256);
    else
      w.samples[i] = static_cast<std::int16_t>(static_cast<std::uint16_t>(u16_at(b, data_at + 2 * i)));
  }
  return w;
}

std::vector<std::int16_t> convert(const Wave& w, AudioFormat to) {
  const AudioFormat from = w.format;
  if (to.rate <= 0 || to.channels <= 0 || from.rate <= 0 || from.channels <= 0) return {};
  const std::int64_t in_frames = static_cast<std::int64_t>(w.frames());
  if (in_frames == 0) return {};
  if (from == to)
    return std::vector<std::int16_t>(w.samples.begin(), w.samples.begin() + in_frames * from.channels);

  // Frame f of the source, as seen on output channel c.
  auto source = [&](std::int64_t f, int c) -> double {
    const std::int16_t* frame = w.samples.data() + f * from.channels;
    if (to.channels == 1 && from.channels > 1) {
      double sum = 0;
      for (int k = 0; k < from.channels; ++k) sum += frame[k];
      return sum / from.channels;
    }
    return frame[c % from.channels];
  };

  const std::int64_t out_frames = (in_frames * to.rate + from.rate / 2) / from.rate;
  std::vector<std::int16_t> out(static_cast<std::size_t>(out_frames) * to.channels);
  for (std::int64_t j = 0; j < out_frames; ++j) {
    // Exact position j * from/to, split into a whole frame and a fraction.
    const std::int64_t num = j * from.rate;
    const std::int64_t i = std::min(num / to.rate, in_frames - 1);
    const std::int64_t next = std::min(i + 1, in_frames - 1);
    const double frac = static_cast<double>(num - i * to.rate) / to.rate;
    const double t = std::clamp(frac, 0.0, 1.0);
    for (int c = 0; c < to.channels; ++c) {
      const double v = source(i, c) + (source(next, c) - source(i, c)) * t;
      out[static_cast<std::size_t>(j * to.channels + c)] =
          static_cast<std::int16_t>(std::clamp(std::lround(v), -32768l, 32767l));
    }
  }
  return out;
}

Mixer::Mixer(std::unique_ptr<AudioDevice> device) : device_(std::move(device)) {}

Mixer::Samples Mixer::load(const std::string& path) {
  if (auto it = loaded_.find(path); it != loaded_.end()) return it->second;

  std::error_code ec;
  if (!std::filesystem::is_regular_file(path, ec)) return nullptr;
  const auto size = std::filesystem::file_size(path, ec);
  if (ec || size > kMaxFileBytes) return nullptr;
  std::ifstream in(path, std::ios::binary);
  if (!in) return nullptr;
  std::string bytes(static_cast<std::size_t>(size), '\0');
  in.read(bytes.data(), static_cast<std::streamsize>(bytes.size()));
  bytes.resize(static_cast<std::size_t>(in.gcount()));

  const std::optional<Wave> wave = decode_wav(bytes);
  if (!wave || wave->frames() > static_cast<std::size_t>(kMaxSeconds) * wave->format.rate) return nullptr;
  const AudioFormat to = device_->format();
  if (to.rate <= 0 || to.channels <= 0) return nullptr;
  auto samples = std::make_shared<const std::vector<std::int16_t>>(convert(*wave, to));
  loaded_[path] = samples;
  return samples;
}

bool Mixer::open(const std::string& path) noexcept {
  if (!device_) return false;
  try {
    Samples s = load(path);
    if (!s) return false;
    last_wave_ = std::move(s);
    return true;
  } catch (...) {
    return false;
  }
}

bool Mixer::play(const std::string& path) noexcept {
  if (!device_) return false;
  try {
    Samples s = load(path);
    if (!s) return false;
    last_wave_ = s;
    if (!s->empty()) device_->queue(*s);
    return true;
  } catch (...) {
    return false;
  }
}

void Mixer::release() noexcept {
  last_wave_.reset();
  loaded_.clear();
}

}  // namespace platform
