// SDL2_mixer back end: every sound decoded into a Mix_Chunk at load.
#pragma once

#include <SDL_mixer.h>

#include <array>
#include <memory>
#include <string>
#include <vector>

#include "engine/audio.hpp"

namespace engine {

class SdlAudio : public Audio {
  public:
    // Null with `error` set when no audio device opens; then `subsystem_left` tells whether SDL's
    // audio subsystem is still initialised (a driver started but opened no device), for the
    // caller to let go (see SilentSdlAudio).
    static std::unique_ptr<SdlAudio> open(std::string& error, bool& subsystem_left);
    // Takes over an opened mixer device that outputs `bytes_per_ms` bytes per millisecond.
    explicit SdlAudio(double bytes_per_ms) : bytes_per_ms_(bytes_per_ms) {}
    ~SdlAudio() override;
    SdlAudio(const SdlAudio&) = delete;
    SdlAudio& operator=(const SdlAudio&) = delete;

    SoundId load(const std::string& path) override;
    double length_ms(SoundId sound) const override;
    int find_free_channel() const override;
    bool play(int channel, SoundId sound, int loops, double fade_in_ms) override;
    void pause(int channel) override;
    void resume(int channel) override;
    void stop(int channel) override;
    bool is_playing(int channel) const override;
    bool is_paused(int channel) const override;
    // Finished channels are found by polling here, never from the mixer's own thread.
    void update(double now_ms) override;

  private:
    struct ChunkFree {
        void operator()(Mix_Chunk* chunk) const { Mix_FreeChunk(chunk); }
    };
    static bool valid(int channel) { return channel >= 1 && channel <= channel_count; }
    Mix_Chunk* chunk(SoundId sound) const;
    void log(const std::string& line) const;

    std::vector<std::unique_ptr<Mix_Chunk, ChunkFree>> chunks_;  // by SoundId - 1
    std::array<bool, channel_count> started_{};  // started and not yet reported finished
    double bytes_per_ms_ = 0;
};

}  // namespace engine
