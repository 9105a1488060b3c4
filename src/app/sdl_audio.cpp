#include "app/sdl_audio.h"

#include <SDL.h>
#include <dlfcn.h>

#include <algorithm>
#include <filesystem>
#include <limits>
#include <vector>

#include "app/sdl_library.h"

namespace {

// The functions of SDL the sound needs, looked up by the sound thread as the sound starts.
#define LUMINACLE3_SDL_FUNCTIONS(X)                                                                 \
  X(SetHint)                                                                                        \
  X(InitSubSystem)                                                                                  \
  X(QuitSubSystem) X(TLSCleanup) X(RWFromFile) X(LoadWAV_RW) X(FreeWAV) X(OpenAudioDevice)          \
      X(PauseAudioDevice) X(QueueAudio) X(GetQueuedAudioSize) X(CloseAudioDevice) X(NewAudioStream) \
          X(AudioStreamPut) X(AudioStreamFlush) X(AudioStreamAvailable) X(AudioStreamGet) X(FreeAudioStream)

LUMINACLE3_SDL_API(SdlApi, LUMINACLE3_SDL_FUNCTIONS)

// On a machine without a sound card the ALSA library that SDL opens prints its failed lookups on
// standard error; SDL then plays on silently, as the game does, so the lines tell the player
// nothing. ALSA's own error handler is turned off before SDL opens it (the library stays loaded,
// so the setting holds; without ALSA there is nothing to quiet).
void alsa_says_nothing(const char*, int, const char*, int, const char*, ...) {}

void quiet_alsa() {
  using Handler = void (*)(const char* file, int line, const char* function, int err, const char* fmt, ...);
  using SetHandler = int (*)(Handler);
  static void* const lib = dlopen("libasound.so.2", RTLD_NOW | RTLD_LOCAL);
  if (!lib) return;
  if (auto set = reinterpret_cast<SetHandler>(dlsym(lib, "snd_lib_error_set_handler")))
    set(alsa_says_nothing);
}

// A wave as SDL decoded it, in the file's own format.
struct SdlWave final : platform::AudioBackend::Wave {
  SDL_AudioSpec layout{};
  std::vector<Uint8> bytes;
};

class SdlAudio final : public platform::AudioBackend {
 public:
  SdlAudio() = default;
  SdlAudio(const SdlAudio&) = delete;
  SdlAudio& operator=(const SdlAudio&) = delete;
  ~SdlAudio() override {
    if (!loaded_) return;  // never started: SDL was not even loaded
    close();
    if (started_) {
      std::lock_guard lock(app::sdl_subsystems());
      sdl().QuitSubSystem(SDL_INIT_AUDIO);
    }
    sdl().TLSCleanup();  // SDL's error text of this thread, which SDL did not create
  }

  bool start() override {
    if (!sdl().complete) return false;  // no SDL on this machine: silent
    loaded_ = true;
    // Only sound is wanted from SDL: Ctrl+C and window events stay with Qt.
    std::lock_guard lock(app::sdl_subsystems());
    sdl().SetHint(SDL_HINT_NO_SIGNAL_HANDLERS, "1");
    quiet_alsa();
    started_ = sdl().InitSubSystem(SDL_INIT_AUDIO) == 0;
    return started_;
  }

  std::unique_ptr<const Wave> load(const std::string& path) override {
    if (!started_) return nullptr;
    // Refused before reading: a cue is a second or two, never megabytes.
    std::error_code ec;
    if (!std::filesystem::is_regular_file(path, ec)) return nullptr;
    const auto size = std::filesystem::file_size(path, ec);
    if (ec || size > platform::Mixer::kMaxFileBytes) return nullptr;

    SDL_RWops* file = sdl().RWFromFile(path.c_str(), "rb");
    if (!file) return nullptr;
    SDL_AudioSpec layout{};
    Uint8* buf = nullptr;
    Uint32 len = 0;
    if (!sdl().LoadWAV_RW(file, 1, &layout, &buf, &len)) return nullptr;
    auto wave = std::make_unique<SdlWave>();
    const int frame = SDL_AUDIO_BITSIZE(layout.format) / 8 * layout.channels;
    // SDL reads any rate a header claims; its resampler is sized from the rates, so absurd ones
    // (which no sound card plays anyway) are refused here.
    const bool sane = frame > 0 && layout.freq >= 1000 && layout.freq <= 384000 && layout.channels <= 8 &&
                      len / frame <= static_cast<Uint64>(platform::Mixer::kMaxSeconds) * layout.freq;
    if (sane) {
      wave->layout = layout;
      wave->bytes.assign(buf, buf + len);
    }
    sdl().FreeWAV(buf);
    if (!sane) return nullptr;
    return wave;
  }

  bool open() override {
    if (!started_) return false;
    if (id_ != 0) return true;
    SDL_AudioSpec want{};
    want.freq = 22050;  // the cues' own rate; the device may run at another
    want.format = AUDIO_S16SYS;
    want.channels = 1;
    want.samples = 512;       // about 23 ms: a click sounds with the press, not after it
    want.callback = nullptr;  // queue mode
    // The device's own rate and layout are taken as they are: our conversion (SDL's audio
    // stream) then does the resampling once, when the cue is queued.
    id_ = sdl().OpenAudioDevice(nullptr, 0, &want, &have_,
                                SDL_AUDIO_ALLOW_FREQUENCY_CHANGE | SDL_AUDIO_ALLOW_CHANNELS_CHANGE);
    if (id_ == 0) return false;
    sdl().PauseAudioDevice(id_, 0);
    return true;
  }

  bool queue(const Wave& w) override {
    if (id_ == 0) return false;
    const auto& wave = static_cast<const SdlWave&>(w);
    if (wave.bytes.empty()) return true;
    const std::vector<Uint8> out = convert(wave);
    if (out.empty() || out.size() > std::numeric_limits<Uint32>::max()) return false;
    // Copies into SDL's own queue, after what is still there, and returns at once.
    return sdl().QueueAudio(id_, out.data(), static_cast<Uint32>(out.size())) == 0;
  }

  bool busy() override { return id_ != 0 && sdl().GetQueuedAudioSize(id_) > 0; }

  void close() override {
    if (id_ != 0) sdl().CloseAudioDevice(id_);
    id_ = 0;
  }

 private:
  std::vector<Uint8> convert(const SdlWave& w) const {
    const SDL_AudioSpec& s = w.layout;
    if (s.format == have_.format && s.channels == have_.channels && s.freq == have_.freq) return w.bytes;
    SDL_AudioStream* stream =
        sdl().NewAudioStream(s.format, s.channels, s.freq, have_.format, have_.channels, have_.freq);
    if (!stream) return {};
    // Fed in small pieces: SDL 2.26 loses most of a large first piece when it resamples.
    const std::size_t piece = static_cast<std::size_t>(SDL_AUDIO_BITSIZE(s.format) / 8 * s.channels) * 256;
    std::vector<Uint8> out;
    bool ok = true;
    for (std::size_t at = 0; ok && at < w.bytes.size(); at += piece)
      ok = sdl().AudioStreamPut(stream, w.bytes.data() + at,
                                static_cast<int>(std::min(piece, w.bytes.size() - at))) == 0;
    if (ok && sdl().AudioStreamFlush(stream) == 0) {
      out.resize(static_cast<std::size_t>(sdl().AudioStreamAvailable(stream)));
      const int got = sdl().AudioStreamGet(stream, out.data(), static_cast<int>(out.size()));
      out.resize(got > 0 ? static_cast<std::size_t>(got) : 0);
    }
    sdl().FreeAudioStream(stream);
    return out;
  }

  bool loaded_ = false;   // SDL is loaded (by start)
  bool started_ = false;  // and its sound system started
  SDL_AudioDeviceID id_ = 0;
  SDL_AudioSpec have_{};
};

}  // namespace

std::unique_ptr<platform::AudioBackend> open_sdl_audio() { return std::make_unique<SdlAudio>(); }
