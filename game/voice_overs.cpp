/*
 * Draws a voice-over key at random and leaves the chance of playing it to the audio library.
 */
#include "game/voice_overs.hpp"

#include "engine/random.hpp"
#include "game/lib/audio_library.hpp"

namespace makeover {

VoiceOvers::VoiceOvers(AudioLibrary& audio, engine::Random& random)
    : audio_(audio), random_(random) {}

void VoiceOvers::play_random(const std::vector<std::string>& list) {
    if (list.empty())
        return;
    // Both bounds can be drawn: three keys give 0 to 2. An empty list would give 0 to -1.
    const auto index = random_.integer(0, int64_t(list.size()) - 1);
    play_random_specific(list[size_t(index)]);
}

void VoiceOvers::play_random_specific(const std::string& key) {
    audio_.play_audio_random(6, key, true);
}

}  // namespace makeover
