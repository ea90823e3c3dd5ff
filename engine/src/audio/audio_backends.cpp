#include "engine/audio_backends.hpp"

#include <SDL.h>

#include <thread>

#include "headless_audio.hpp"
#include "sdl_audio.hpp"

namespace engine {

namespace {

// Silence after SDL's audio driver started but opened no device. Stopping the driver waits for
// its device watcher thread (ALSA's sleeps a tenth of a second at a time), so it stops on a
// thread of its own while the game starts; the subsystem itself is let go, at once, at the end.
class SilentSdlAudio : public HeadlessAudio {
  public:
    explicit SilentSdlAudio(std::string note)
        : HeadlessAudio(std::move(note)), stopping_([] { SDL_AudioQuit(); }) {}
    ~SilentSdlAudio() override {
        stopping_.join();
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
    }
    SilentSdlAudio(const SilentSdlAudio&) = delete;
    SilentSdlAudio& operator=(const SilentSdlAudio&) = delete;

  private:
    std::thread stopping_;
};

}  // namespace

std::unique_ptr<Audio> make_sdl_audio() {
    std::string error;
    bool subsystem_left = false;
    if (std::unique_ptr<SdlAudio> audio = SdlAudio::open(error, subsystem_left))
        return audio;
    std::string note = "No audio device (" + error + "); sounds stay silent";
    if (subsystem_left)
        return std::make_unique<SilentSdlAudio>(std::move(note));
    return std::make_unique<HeadlessAudio>(std::move(note));
}

std::unique_ptr<Audio> make_headless_audio() {
    return std::make_unique<HeadlessAudio>();
}

}  // namespace engine
