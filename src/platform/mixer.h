#pragma once
#include <cstddef>
#include <cstdint>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace platform {

// Samples are always signed 16-bit, interleaved by channel.
struct AudioFormat {
  int rate = 22050;
  int channels = 1;
  friend bool operator==(const AudioFormat&, const AudioFormat&) = default;
};

// The sound card, or a fake in tests.
class AudioDevice {
 public:
  virtual ~AudioDevice() = default;
  virtual AudioFormat format() const = 0;
  // Appends interleaved samples after whatever is still queued; returns at once.
  virtual void queue(const std::vector<std::int16_t>& samples) = 0;
  // The game has been quiet for a while: a real device may let go of the sound card until the
  // next cue, so an idle game costs no audio thread.
  virtual void idle() {}
};

struct Wave {
  AudioFormat format;
  std::vector<std::int16_t> samples;
  std::size_t frames() const { return format.channels > 0 ? samples.size() / format.channels : 0; }
};

// Bytes of a .wav file -> decoded PCM (8- or 16-bit, mono or stereo, 1000..384000 Hz), or nullopt
// when the bytes are not such a wave. Any bytes are safe to pass.
std::optional<Wave> decode_wav(const std::string& bytes);

// Resamples (linear interpolation) and remixes (stereo -> mono averages, fewer -> more channels
// repeats them) to the given format; the duration is kept. Empty for a format without rate or
// channels.
std::vector<std::int16_t> convert(const Wave& w, AudioFormat to);

// The game's one-channel mixer: each cue is queued after the one still playing, never mixed on
// top of it. Without a device it is silent. Nothing here throws.
class Mixer {
 public:
  explicit Mixer(std::unique_ptr<AudioDevice> device);  // device may be null: then silent

  // Loads a wave file and holds it as the last wave, without playing (done once at start).
  // False when there is no device or the file is missing/broken.
  bool open(const std::string& path) noexcept;
  // Loads (or reuses the decode held for this path) and queues it after what is playing.
  // False when there is no device or the file is missing/broken; the game goes on either way.
  bool play(const std::string& path) noexcept;
  // Frees every wave held (at window destruction); later cues load their files again.
  void release() noexcept;

  bool has_device() const { return device_ != nullptr; }
  void idle() noexcept {
    if (device_) device_->idle();
  }

  // Cues are short; anything beyond these is refused rather than stalling the game to load it.
  static constexpr std::size_t kMaxFileBytes = 64u << 20;
  static constexpr int kMaxSeconds = 60;

 private:
  using Samples = std::shared_ptr<const std::vector<std::int16_t>>;
  Samples load(const std::string& path);

  std::unique_ptr<AudioDevice> device_;
  // One decoded wave per file name, already in the device's format.
  std::map<std::string, Samples> loaded_;
  Samples last_wave_;
};

}  // namespace platform
