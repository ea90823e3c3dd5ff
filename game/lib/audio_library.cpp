/*
 * Turns the sound catalogue into records and plays, pauses and queries sounds through them. The
 * records are read on first use, preload gives them their audio handles, and a sound without a
 * handle is skipped by play_audio, so preload has to come before the first play. start notes the
 * channel both in the record and in channel_mapping, and the later calls compare or reuse it. A
 * separate pause for ads overrides the ordinary pause and resume while it holds.
 */
#include "game/lib/audio_library.hpp"

#include "engine/engine.hpp"
#include "game/lib/helper_library.hpp"

namespace makeover {

namespace {

// A field that is absent or not a boolean reads as false, so a text such as "true" does not switch
// it on.
bool flag(const Table& record, const char* field) {
    auto it = record.find(field);
    return it != record.end() && it->is_boolean() && it->get<bool>();
}

}  // namespace

AudioLibrary::AudioLibrary(engine::Audio& audio, engine::Assets& assets, engine::Timers& timers,
                           std::function<double()> clock, HelperLibrary& helper,
                           const engine::Console& console)
    : audio_(audio),
      assets_(assets),
      timers_(timers),
      clock_(std::move(clock)),
      helper_(helper),
      console_(console) {}

void AudioLibrary::load_records() {
    auto& helper = helper_;
    if (!helper.get_scene_table(file_name_json))
        helper.preload_json(file_name_json);
    // Set before the table is checked, so a missing catalogue is looked for once and not again on
    // every sound request.
    records_loaded_ = true;
    const Table* table = helper.get_scene_table(file_name_json);
    if (!table)
        return;
    for (auto& [key, value] : table->items()) {
        if (!value.is_object())
            continue;
        SoundRecord record;
        record.audio_key = key;
        auto path = value.find("file_path");
        record.file_path = path != value.end() && path->is_string() ? path->get<std::string>() : "";
        record.preload = flag(value, "preload");
        record.is_repeating = flag(value, "is_repeating");
        records_[key] = std::move(record);
    }
}

// Safe to repeat: a record that already has a handle is skipped, while one whose load gave 0 is
// tried again.
void AudioLibrary::preload() {
    if (!records_loaded_)
        load_records();
    for (auto& [key, record] : records_) {
        if (!record.preload || record.audio_handle)
            continue;
        log("Preloading sound: " + record.file_path);
        record.audio_handle =
            audio_.load(assets_.full_path(record.file_path, engine::Assets::Dir::resource));
    }
}

// The pointer goes into a std::map node, so it stays valid while other records are added. Null
// means an unknown key.
SoundRecord* AudioLibrary::get_audio_record(const std::string& key) {
    if (!records_loaded_)
        load_records();
    auto it = records_.find(key);
    if (it == records_.end()) {
        log("Unable to find audio with key: " + key);
        return nullptr;
    }
    it->second.audio_key = key;
    return &it->second;
}

// The remembered channel may have passed to another sound since. If A played on channel 3 and B
// was then started there, the mapping for 3 names B, so A may start again even though channel 3 is
// busy.
bool AudioLibrary::should_start(const SoundRecord& record) const {
    if (!record.channel)
        return true;
    auto mapped = channel_mapping.find(record.channel);
    const bool still_ours = mapped != channel_mapping.end() && mapped->second == record.audio_key;
    return !(still_ours && audio_.is_playing(record.channel));
}

// A forced start takes another free channel and does not stop the earlier play; the record then
// follows the new channel only. With no free channel (0) the record and the mapping stay as they
// were.
void AudioLibrary::start(SoundRecord& record) {
    auto& audio = audio_;
    const int channel = audio.find_free_channel();
    if (!channel) {
        log("No free channel for sound: " + record.audio_key);
        return;
    }
    record.channel = channel;
    channel_mapping[channel] = record.audio_key;
    const bool started = record.is_repeating
                             ? audio.play(channel, record.audio_handle, -1, repeat_fade_in_ms)
                             : audio.play(channel, record.audio_handle, 0);
    if (started) {
        // Only plays the engine accepted are recorded. With a limit of 1000, the 1001st start
        // drops the oldest entry.
        started_.push_back({record.audio_key, clock_(), channel, record.is_repeating});
        if (started_.size() > recorded_starts)
            started_.pop_front();
    }
}

void AudioLibrary::play_audio(const std::string& key, bool force) {
    SoundRecord* record = get_audio_record(key);
    if (!record || !record->audio_handle)
        return;
    if (force || should_start(*record))
        start(*record);
}

// The key is captured by value and looked up when the timer fires, so the should_start test sees
// the state of that moment and not of the request.
void AudioLibrary::play_audio_delayed(const std::string& key, double delay_ms, bool force) {
    timers_.start_for(engine::Handle<void>(this, life_), delay_ms,
                      [this, key, force](const engine::TimerEvent&) { play_audio(key, force); });
}

// The halving is integer division: a count of 5 passes 1, 5 and 2. The action captures the
// arguments by reference, so it must not outlive this call.
void AudioLibrary::play_audio_random(int count, const std::string& key, bool force) {
    helper_.execute_random_action(1, count, count / 2, [&] { play_audio(key, force); });
}

// Gives null for a sound that has no handle or has not been started yet, which turns pausing and
// resuming it into nothing.
SoundRecord* AudioLibrary::playable(const std::string& key) {
    SoundRecord* record = get_audio_record(key);
    return record && record->audio_handle && record->channel ? record : nullptr;
}

void AudioLibrary::pause_audio(const std::string& key) {
    SoundRecord* record = playable(key);
    if (record && !is_paused_by_admob)
        audio_.pause(record->channel);
}

void AudioLibrary::resume_audio(const std::string& key) {
    SoundRecord* record = playable(key);
    if (record && !is_paused_by_admob)
        audio_.resume(record->channel);
}

bool AudioLibrary::is_audio_playing(const std::string& key) {
    SoundRecord* record = playable(key);
    if (!record)
        return false;
    // The channel itself is paused during an ad, so the answer comes from the state saved when the
    // ad pause began. That one flag answers for whichever playable key is asked.
    if (is_paused_by_admob)
        return is_music_playing;
    return audio_.is_playing(record->channel);
}

void AudioLibrary::pause_audio_admob(const std::string& key) {
    SoundRecord* record = playable(key);
    if (!record)
        return;
    auto& audio = audio_;
    // Has to be read before the pause below, or it would describe the paused channel.
    is_music_playing = audio.is_playing(record->channel);
    is_paused_by_admob = true;
    audio.pause(record->channel);
}

void AudioLibrary::resume_audio_admob(const std::string& key) {
    SoundRecord* record = playable(key);
    if (!record)
        return;
    is_paused_by_admob = false;
    audio_.resume(record->channel);
}

void AudioLibrary::log(const std::string& line) const {
    console_.print(line);
}

}  // namespace makeover
