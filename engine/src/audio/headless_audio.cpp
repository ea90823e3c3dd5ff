/*
 * Answers for sounds and channels as a real mixer would, but only from decoded lengths and the
 * channel clock; update() moves that clock and reports finished channels.
 */
#include "headless_audio.hpp"

#include "sound_length.hpp"

namespace engine {

SoundId HeadlessAudio::load(const std::string& path) {
    std::string error;
    const std::optional<double> length = decoded_length_ms(path, error);
    if (!length) {
        log("Unable to load sound " + path + ": " + error);
        return 0;
    }
    lengths_ms_.push_back(*length);
    // Ids are the index plus one, which leaves 0 to mean failure.
    return SoundId(lengths_ms_.size());
}

double HeadlessAudio::length_ms(SoundId sound) const {
    if (sound < 1 || size_t(sound) > lengths_ms_.size())
        return 0;
    return lengths_ms_[size_t(sound - 1)];
}

bool HeadlessAudio::play(int channel, SoundId sound, int loops, double /*fade_in_ms*/) {
    if (!ChannelClock::valid(channel) || sound < 1 || size_t(sound) > lengths_ms_.size())
        return false;
    const double once = lengths_ms_[size_t(sound - 1)];
    // `loops` counts repeats after the first pass: 2 loops of a 500 ms sound last 1500 ms. A
    // negative count never ends.
    clock_.start(channel, sound, loops < 0 ? ChannelClock::forever : once * (double(loops) + 1));
    return true;
}

void HeadlessAudio::update(double now_ms) {
    if (!note_.empty()) {
        log(note_);
        note_.clear();
    }
    for (int channel : clock_.advance(now_ms))
        if (on_channel_finished)
            on_channel_finished(channel);
}

void HeadlessAudio::log(const std::string& line) const {
    if (on_log)
        on_log(line);
}

}  // namespace engine
