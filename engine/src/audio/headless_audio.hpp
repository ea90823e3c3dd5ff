// The silent mixer: sounds are decoded only for their length; channels run on the engine clock.
#pragma once

#include <string>
#include <vector>

#include "channel_clock.hpp"
#include "engine/audio.hpp"

namespace engine {

class HeadlessAudio : public Audio {
  public:
    // `note` is logged through on_log at the first update() (why no device is used).
    explicit HeadlessAudio(std::string note = {}) : note_(std::move(note)) {}
    SoundId load(const std::string& path) override;
    double length_ms(SoundId sound) const override;
    int find_free_channel() const override { return clock_.find_free(); }
    bool play(int channel, SoundId sound, int loops, double fade_in_ms) override;
    void pause(int channel) override { clock_.pause(channel); }
    void resume(int channel) override { clock_.resume(channel); }
    void stop(int channel) override { clock_.stop(channel); }
    bool is_playing(int channel) const override { return clock_.playing(channel); }
    bool is_paused(int channel) const override { return clock_.paused(channel); }
    void update(double now_ms) override;

  private:
    void log(const std::string& line) const;
    std::vector<double> lengths_ms_;  // by SoundId - 1
    ChannelClock clock_;
    std::string note_;
};

}  // namespace engine
