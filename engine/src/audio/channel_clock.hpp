// Channel bookkeeping of a mixer that plays nothing: each channel's end time on the engine clock.
#pragma once

#include <array>
#include <limits>
#include <vector>

#include "engine/audio.hpp"

namespace engine {

class ChannelClock {
  public:
    static constexpr double forever = std::numeric_limits<double>::infinity();

    static bool valid(int channel) { return channel >= 1 && channel <= Audio::channel_count; }
    int find_free() const;
    // Starts a sound lasting `total_ms` (forever for endless loops) at the current time.
    void start(int channel, SoundId sound, double total_ms);
    void pause(int channel);
    void resume(int channel);
    void stop(int channel);
    bool playing(int channel) const {
        return valid(channel) && at(channel).state == State::playing;
    }
    bool paused(int channel) const { return valid(channel) && at(channel).state == State::paused; }
    // Moves the clock on; answers the channels whose sound ended, in channel order.
    std::vector<int> advance(double now_ms);

  private:
    enum class State { idle, playing, paused };
    struct Channel {
        State state = State::idle;
        SoundId sound = 0;
        double end_ms = 0;        // while playing
        double remaining_ms = 0;  // while paused
    };
    Channel& at(int channel) { return channels_[size_t(channel - 1)]; }
    const Channel& at(int channel) const { return channels_[size_t(channel - 1)]; }
    std::array<Channel, Audio::channel_count> channels_{};
    double now_ms_ = 0;
};

}  // namespace engine
