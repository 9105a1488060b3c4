#include "app/sdl_audio.h"

#include <SDL.h>

#include <limits>

namespace {

SDL_AudioDeviceID open_device(SDL_AudioSpec* have) {
  // The cues are 22050 Hz mono; asking for exactly that leaves any conversion to the hardware's
  // own rate and layout to SDL, whose resampler is better than the linear one we would use.
  SDL_AudioSpec want{};
  want.freq = 22050;
  want.format = AUDIO_S16SYS;
  want.channels = 1;
  want.samples = 512;       // about 23 ms: a click sounds with the press, not after it
  want.callback = nullptr;  // queue mode
  SDL_AudioSpec got{};
  const SDL_AudioDeviceID id = SDL_OpenAudioDevice(nullptr, 0, &want, &got, 0);
  if (id != 0) {
    SDL_PauseAudioDevice(id, 0);
    if (have) *have = got;
  }
  return id;
}

// The sound card, held only while cues play: SDL keeps a thread running for an open device,
// so the device is let go when the game has been quiet and opened again for the next cue.
class SdlAudio final : public platform::AudioDevice {
 public:
  SdlAudio(SDL_AudioDeviceID id, platform::AudioFormat format) : id_(id), format_(format) {}
  ~SdlAudio() override {
    if (id_ != 0) SDL_CloseAudioDevice(id_);
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
  }
  SdlAudio(const SdlAudio&) = delete;
  SdlAudio& operator=(const SdlAudio&) = delete;

  platform::AudioFormat format() const override { return format_; }

  void queue(const std::vector<std::int16_t>& samples) override {
    const std::size_t bytes = samples.size() * sizeof(std::int16_t);
    if (bytes == 0 || bytes > std::numeric_limits<Uint32>::max()) return;
    if (id_ == 0) id_ = open_device(nullptr);
    if (id_ == 0) return;
    // Copies into SDL's own queue and returns at once; a failure only means silence.
    SDL_QueueAudio(id_, samples.data(), static_cast<Uint32>(bytes));
  }

  void idle() override {
    if (id_ != 0 && SDL_GetQueuedAudioSize(id_) == 0) {
      SDL_CloseAudioDevice(id_);
      id_ = 0;
    }
  }

 private:
  SDL_AudioDeviceID id_;
  platform::AudioFormat format_;
};

}  // namespace

std::unique_ptr<platform::AudioDevice> open_sdl_audio() {
  // Only sound is wanted from SDL: Ctrl+C and window events stay with Qt.
  SDL_SetHint(SDL_HINT_NO_SIGNAL_HANDLERS, "1");
  if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) return nullptr;
  SDL_AudioSpec have{};
  const SDL_AudioDeviceID id = open_device(&have);
  if (id == 0) {
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
    return nullptr;
  }
  auto device = std::make_unique<SdlAudio>(id, platform::AudioFormat{have.freq, have.channels});
  device->idle();  // nothing plays yet
  return device;
}
