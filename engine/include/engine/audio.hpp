// Audio channels: sounds decoded fully into memory, 32 channels, play once or looping.
#pragma once

#include <functional>
#include <string>

namespace engine {

using SoundId = int;  // > 0; 0 means none

class Audio {
  public:
    static constexpr int channel_count = 32;
    virtual ~Audio() = default;
    // Decodes the whole file (WAV, Ogg Vorbis); 0 with a console line when missing or bad.
    virtual SoundId load(const std::string& path) = 0;
    virtual double length_ms(SoundId sound) const = 0;
    // 1-based channel that is neither playing nor paused, or 0 when all are busy.
    virtual int find_free_channel() const = 0;
    // loops: 0 plays once, n plays n + 1 times, -1 loops forever. A channel already in use is
    // taken over. Answers false when nothing was started.
    virtual bool play(int channel, SoundId sound, int loops = 0, double fade_in_ms = 0) = 0;
    virtual void pause(int channel) = 0;
    virtual void resume(int channel) = 0;
    virtual void stop(int channel) = 0;
    virtual bool is_playing(int channel) const = 0;  // a paused channel is not playing
    virtual bool is_paused(int channel) const = 0;
    // Called once per frame with the engine clock; finished channels are reported here, in
    // channel order. Only sounds that ran to their end are reported, not stopped ones.
    virtual void update(double now_ms) = 0;
    std::function<void(int channel)> on_channel_finished;
    std::function<void(const std::string&)> on_log;
};

}  // namespace engine
