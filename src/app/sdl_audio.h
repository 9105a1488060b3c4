#pragma once
#include <memory>

#include "platform/mixer.h"

// The sound card through SDL's audio queue, which plays queued buffers one after another: the
// one-channel queue the game's cues need. Null when no output device can be opened (no sound
// card, a headless machine); the game is then silent.
std::unique_ptr<platform::AudioDevice> open_sdl_audio();
