/*
 * Tracks channels as idle, playing or paused against a clock that moves only in advance(). Playing
 * channels store an end time, paused ones the time left.
 */
#include "channel_clock.hpp"

namespace engine {

int ChannelClock::find_free() const {
    for (int c = 1; c <= Audio::channel_count; ++c)
        if (at(c).state == State::idle)
            return c;
    return 0;
}

void ChannelClock::start(int channel, SoundId sound, double total_ms) {
    if (!valid(channel))
        return;
    at(channel) = Channel{State::playing, sound, now_ms_ + total_ms, 0};
}

void ChannelClock::pause(int channel) {
    if (!playing(channel))
        return;
    Channel& c = at(channel);
    c.state = State::paused;
    // A pause at 400 of a sound ending at 1000 keeps 600; resumed at 2000, it ends at 2600.
    c.remaining_ms = c.end_ms - now_ms_;
}

void ChannelClock::resume(int channel) {
    if (!paused(channel))
        return;
    Channel& c = at(channel);
    c.state = State::playing;
    c.end_ms = now_ms_ + c.remaining_ms;
}

void ChannelClock::stop(int channel) {
    if (valid(channel))
        at(channel) = Channel{};
}

std::vector<int> ChannelClock::advance(double now_ms) {
    now_ms_ = now_ms;
    std::vector<int> finished;
    for (int c = 1; c <= Audio::channel_count; ++c) {
        if (at(c).state == State::playing && at(c).end_ms <= now_ms_) {
            // Idle before it is reported, so the caller may start a new sound there at once.
            at(c) = Channel{};
            finished.push_back(c);
        }
    }
    return finished;
}

}  // namespace engine
