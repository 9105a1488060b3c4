#pragma once
#include <memory>

#include "platform/mixer.h"

// The sound card through SDL: SDL decodes the wave files, converts them to the device's format
// and plays its queue of buffers one after another, the one-channel queue the game's cues need.
// Creating it costs nothing: SDL is loaded and started by the mixer's own thread when sound is
// first wanted (see platform::Mixer). When no output device can be opened (no sound card, a
// headless machine) the game is silent.
std::unique_ptr<platform::AudioBackend> open_sdl_audio();
