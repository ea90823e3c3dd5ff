// Plays every sound by its key in the sound catalogue "audio", remembering the channel of each
// sound's last play so that a sound still sounding is only started again when forced.
#pragma once

#include <deque>
#include <functional>
#include <map>
#include <string>
#include <vector>

#include "engine/audio.hpp"
#include "engine/handle.hpp"

namespace engine {
class Assets;
class Console;
class Timers;
}  // namespace engine

namespace makeover {

class HelperLibrary;

struct SoundRecord {
    std::string audio_key;
    std::string file_path;
    bool preload = false;
    bool is_repeating = false;
    engine::SoundId audio_handle = 0;
    int channel = 0;  // of the last play; 0 before the first
};

// One play request that started a sound.
struct SoundStart {
    std::string key;
    double time = 0;
    int channel = 0;
    bool looping = false;
};

class AudioLibrary {
  public:
    static constexpr double repeat_fade_in_ms = 5000;

    // `clock`: the frame clock the record of started sounds is timed by.
    AudioLibrary(engine::Audio& audio, engine::Assets& assets, engine::Timers& timers,
                 std::function<double()> clock, HelperLibrary& helper,
                 const engine::Console& console);

    std::string file_name_json = "audio";
    std::map<int, std::string> channel_mapping;
    bool is_music_playing = true;
    bool is_paused_by_admob = false;

    void preload();
    SoundRecord* get_audio_record(const std::string& key);
    void play_audio(const std::string& key, bool force = false);
    void play_audio_delayed(const std::string& key, double delay_ms, bool force = false);
    void play_audio_random(int count, const std::string& key, bool force = false);
    void pause_audio(const std::string& key);
    void resume_audio(const std::string& key);
    bool is_audio_playing(const std::string& key);
    void pause_audio_admob(const std::string& key);
    void resume_audio_admob(const std::string& key);

    // The latest starts, in order (the driver's dump reads it): a long run keeps the last
    // thousand.
    static constexpr size_t recorded_starts = 1000;
    const std::deque<SoundStart>& started() const { return started_; }

  private:
    void load_records();
    bool should_start(const SoundRecord& record) const;
    void start(SoundRecord& record);
    SoundRecord* playable(const std::string& key);
    void log(const std::string& line) const;
    engine::Audio& audio_;
    engine::Assets& assets_;
    engine::Timers& timers_;
    std::function<double()> clock_;
    HelperLibrary& helper_;
    const engine::Console& console_;
    bool records_loaded_ = false;
    std::map<std::string, SoundRecord> records_;
    std::deque<SoundStart> started_;
    engine::Lifeline life_;  // delayed plays stop quietly once this module is gone
};

}  // namespace makeover
