// The voice-overs the scenes play after the player finishes with a tool or picks an item: a key
// of a list drawn at random, played forced one time in six.
#pragma once

#include <string>
#include <vector>

namespace engine {
class Random;
}

namespace makeover {

class AudioLibrary;

class VoiceOvers {
  public:
    VoiceOvers(AudioLibrary& audio, engine::Random& random);

    void play_random(const std::vector<std::string>& list);
    void play_random_specific(const std::string& key);

  private:
    AudioLibrary& audio_;
    engine::Random& random_;
};

}  // namespace makeover
