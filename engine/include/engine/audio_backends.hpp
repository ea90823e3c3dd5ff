// The two Audio back ends: SDL2_mixer on desktops, and a silent one for headless runs and tests.
#pragma once

#include <memory>

#include "engine/audio.hpp"

namespace engine {

// SDL2_mixer with Audio::channel_count channels. When no audio device opens, answers the
// headless mixer instead, which reports why through on_log at its first update().
std::unique_ptr<engine::Audio> make_sdl_audio();
// Plays nothing; every channel's state follows the engine clock given to update() and each
// sound's decoded length, so the same calls give the same answers in every run.
std::unique_ptr<engine::Audio> make_headless_audio();

}  // namespace engine
