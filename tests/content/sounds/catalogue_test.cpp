// The sound catalogue: every key the game plays, each with a readable sound.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <string>
#include <vector>

#include "content/resource_dir.hpp"

namespace {

using content_test::read_file;
using content_test::read_json;
using content_test::resources;

// "music" has to stay first: the effects test starts at index 1 to leave out the long background
// track, so another name in front would be skipped and the music held to the one-second limit.
const std::vector<std::string> kEffects = {"music",
                                           "top_menu_item_tap",
                                           "top_menu_open",
                                           "picture",
                                           "next_previous",
                                           "side_menu_item_tap",
                                           "deskitem_selected",
                                           "desk_swipe",
                                           "tweezers",
                                           "apply_face_mask",
                                           "shower",
                                           "eye_strips",
                                           "humidifier",
                                           "powder_falling",
                                           "powder_sparkles"};
const std::vector<std::string> kVoices = {
    "voice_hazel",         "voice_ruby",        "voice_ivy",          "voice_time",
    "voice_experimenting", "voice_fashionable", "voice_day",          "voice_eyebrows",
    "voice_masks",         "voice_shoes",       "voice_butterflies",  "voice_dress",
    "voice_wow",           "voice_spa_fun",     "voice_sweet",        "voice_very_cool",
    "voice_fantastic",     "voice_wicked",      "voice_impressive",   "voice_rad",
    "voice_unique",        "voice_creative",    "voice_love_fashion", "voice_cute",
    "voice_ask_grown_up",  "voice_try_again"};

// Decoded samples with their rate. A default Wave, which is also what a failed read gives, has
// length 0 and peak 0, so the lower bounds in the tests reject an unreadable file without a
// separate check.
struct Wave {
    int rate = 0;
    std::vector<int16_t> samples;
    double seconds() const { return rate ? static_cast<double>(samples.size()) / rate : 0; }
    double peak() const {
        int m = 0;
        // Widening to int before the absolute value matters for -32768, whose magnitude does not
        // fit in 16 bits. That sample gives a peak of exactly 1.0.
        for (int16_t s : samples)
            m = std::max(m, std::abs(static_cast<int>(s)));
        return m / 32768.0;
    }
};

// Little-endian read, taking the highest byte first: 78 56 34 12 becomes 0x12345678. The cast to
// unsigned char keeps bytes of 0x80 and above from being sign-extended. The caller makes sure four
// bytes exist at `at`.
uint32_t le32(const std::string& s, size_t at) {
    uint32_t v = 0;
    for (int i = 3; i >= 0; --i)
        v = (v << 8) | static_cast<unsigned char>(s[at + i]);
    return v;
}

uint16_t le16(const std::string& s, size_t at) {
    return static_cast<uint16_t>(static_cast<unsigned char>(s[at]) |
                                 (static_cast<unsigned char>(s[at + 1]) << 8));
}

// A mono 16-bit PCM WAV, or an empty wave when the file is anything else.
Wave read_wave(const std::string& path) {
    const std::string s = read_file(path);
    Wave w;
    // The length test comes first so that the fixed offsets after it are in range. The samples
    // must start at byte 44, straight after a 16-byte format block; a file with another chunk in
    // between is treated as unreadable.
    if (s.size() < 44 || s.compare(0, 4, "RIFF") != 0 || s.compare(8, 4, "WAVE") != 0 ||
        s.compare(12, 4, "fmt ") != 0 || le16(s, 20) != 1 || le16(s, 22) != 1 ||
        le16(s, 34) != 16 || s.compare(36, 4, "data") != 0)
        return w;
    // The header's length is capped at what the file holds, so a cut-off file yields the samples
    // it has. The subtraction cannot wrap, since the size is at least 44 here.
    const size_t bytes = std::min<size_t>(le32(s, 40), s.size() - 44);
    w.rate = static_cast<int>(le32(s, 24));
    // A trailing odd byte is dropped: with 5 data bytes, samples are read at 44 and 46, and 48
    // fails the test because 49 is not below 49.
    for (size_t i = 44; i + 1 < 44 + bytes; i += 2)
        w.samples.push_back(static_cast<int16_t>(le16(s, i)));
    return w;
}

nlohmann::json audio_table() {
    return read_json(resources() / "json/audio.json");
}

TEST(ContentAudio, EveryKeyIsPreloadedAndOnlyTheMusicRepeats) {
    const nlohmann::json table = audio_table();
    ASSERT_TRUE(table.is_object());
    std::vector<std::string> keys = kEffects;
    keys.insert(keys.end(), kVoices.begin(), kVoices.end());
    for (const std::string& key : keys) {
        // This has to be an assertion that stops the test, because the table is const and indexing
        // a const JSON object with an absent key is undefined.
        ASSERT_TRUE(table.contains(key)) << key;
        EXPECT_EQ(table[key]["preload"], true) << key;
        EXPECT_EQ(table[key]["is_repeating"], key == "music") << key;
        const Wave w =
            read_wave((resources() / table[key]["file_path"].get<std::string>()).string());
        // Also catches a file that read_wave could not decode, as that leaves no samples at all.
        EXPECT_GT(w.samples.size(), 1000u) << key;
    }
}

TEST(ContentAudio, EffectsAreShortAndDoNotClip) {
    const nlohmann::json table = audio_table();
    for (size_t i = 1; i < kEffects.size(); ++i) {
        const Wave w =
            read_wave((resources() / table[kEffects[i]]["file_path"].get<std::string>()).string());
        EXPECT_GE(w.seconds(), 0.05) << kEffects[i];
        EXPECT_LE(w.seconds(), 1.0) << kEffects[i];
        // Together with the next line this holds the peak between half and three quarters of full
        // scale, so effects are of similar loudness with headroom left.
        EXPECT_LT(w.peak(), 0.75) << kEffects[i];
        EXPECT_GT(w.peak(), 0.5) << kEffects[i];
    }
}

TEST(ContentAudio, VoicesAreShortPhrases) {
    const nlohmann::json table = audio_table();
    for (const std::string& key : kVoices) {
        const Wave w =
            read_wave((resources() / table[key]["file_path"].get<std::string>()).string());
        EXPECT_GE(w.seconds(), 0.2) << key;
        EXPECT_LE(w.seconds(), 1.6) << key;
        EXPECT_GT(w.peak(), 0.5) << key;
    }
}

// The loop's last sample runs into its first as smoothly as any two neighbours inside it.
TEST(ContentAudio, MusicLoopsWithoutAClick) {
    const nlohmann::json table = audio_table();
    const Wave w =
        read_wave((resources() / table["music"]["file_path"].get<std::string>()).string());
    // Stops the test on a short or unreadable file, which also guarantees that front() and back()
    // below have a sample to return.
    ASSERT_GE(w.seconds(), 30.0);
    int largest_step = 0;
    for (size_t i = 1; i < w.samples.size(); ++i)
        largest_step = std::max(largest_step, std::abs(w.samples[i] - w.samples[i - 1]));
    // The jump heard when playback wraps round. If the largest step inside the track is 900, a
    // seam of 700 passes and one of 1200 fails. The differences are computed as int, so two
    // opposite extremes do not overflow.
    const int seam = std::abs(w.samples.front() - w.samples.back());
    EXPECT_LE(seam, largest_step);
    // Quieter than the voices.
    EXPECT_LT(w.peak(), 0.5);
}

}  // namespace
