/*
 * Chooses the audio back end: SDL when a device opens, else the silent mixer, which is handed the
 * reason to log.
 */
#include "engine/audio_backends.hpp"

#include "headless_audio.hpp"
#include "sdl_audio.hpp"

namespace engine {

std::unique_ptr<Audio> make_sdl_audio() {
    std::string error;
    if (std::unique_ptr<SdlAudio> audio = SdlAudio::open(error))
        return audio;
    return std::make_unique<HeadlessAudio>("No audio device (" + error + "); sounds stay silent");
}

std::unique_ptr<Audio> make_headless_audio() {
    return std::make_unique<HeadlessAudio>();
}

}  // namespace engine
