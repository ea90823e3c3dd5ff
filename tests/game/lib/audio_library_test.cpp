/*
 * Plays sounds through the audio library of a test game whose catalogue and wave files are written
 * on the spot, and reads the outcome from the library's record of starts, its channel records and
 * the log. The fixture must write the files before it calls preload(), since a sound that was not
 * loaded there stays silent. Tests move time on by advancing the engine, and whether a half-second
 * sound is over depends on those steps. The last two tests build their own games to try a broken
 * catalogue and an unreadable sound.
 */
#include <gtest/gtest.h>

#include "game/support/test_game.hpp"

using makeover::testing::TestGame;

namespace {

class Sounds : public ::testing::Test {
  protected:
    void SetUp() override {
        game.resources.write("json/audio.json", R"({
            "music": {"file_path": "sounds/music.wav", "preload": true, "is_repeating": true},
            "picture": {"file_path": "sounds/short.wav", "preload": true, "is_repeating": false},
            "top_menu_open": {"file_path": "sounds/short.wav", "preload": true},
            "voice_time": {"file_path": "sounds/short.wav", "preload": true},
            "lazy": {"file_path": "sounds/short.wav", "preload": false}
        })");
        // The lengths matter: steps of 600 ms outlast short.wav, and 3500 ms runs through the
        // one-second music more than three times.
        game.resources.write_wav("sounds/music.wav", 1.0);
        game.resources.write_wav("sounds/short.wav", 0.5);
        audio().preload();
    }
    makeover::AudioLibrary& audio() { return game.app->audio_library(); }
    // Counts in the record of starts, which is capped, so the result is a full count only while a
    // test makes no more starts than the cap.
    size_t starts_of(const std::string& key) const {
        size_t n = 0;
        for (const auto& s : game.app->audio_library().started())
            n += s.key == key;
        return n;
    }
    TestGame game;
};

TEST_F(Sounds, PreloadLogsEachPath) {
    EXPECT_TRUE(game.logged("Preloading sound: sounds/music.wav"));
    EXPECT_EQ(game.count_logged("Preloading sound: sounds/short.wav"), 3u);
}

TEST_F(Sounds, ForcedPlaysOverlapNormalPlaysDoNot) {
    audio().play_audio("top_menu_open", true);
    audio().play_audio("top_menu_open", true);
    audio().play_audio("picture");
    audio().play_audio("picture");
    ASSERT_EQ(starts_of("top_menu_open"), 2u);
    EXPECT_EQ(starts_of("picture"), 1u);
    const auto& s = audio().started();
    EXPECT_NE(s[0].channel, s[1].channel);
    // Once it has finished, a normal request starts it again.
    game.engine->advance(600);
    audio().play_audio("picture");
    EXPECT_EQ(starts_of("picture"), 2u);
}

// A long run of taps keeps the latest thousand starts, not every one since the launch.
TEST_F(Sounds, TheRecordOfStartsKeepsTheLatestThousand) {
    const size_t most = makeover::AudioLibrary::recorded_starts;
    // With a cap of 1000, i runs to 1004. The last is even, so voice_time ends the record; the
    // oldest kept is i = 5, which is odd, so top_menu_open begins it. At 20 ms a step about 25
    // half-second sounds overlap while earlier ones finish.
    for (size_t i = 0; i < most + 5; ++i) {
        game.engine->advance(20);
        audio().play_audio(i % 2 ? "top_menu_open" : "voice_time", true);
    }
    const auto& s = audio().started();
    ASSERT_EQ(s.size(), most);
    EXPECT_EQ(s.back().key, "voice_time");
    EXPECT_EQ(s.front().key, "top_menu_open");  // the sixth start: the first five are gone
    EXPECT_LT(s.front().time, s.back().time);
}

TEST_F(Sounds, ChannelMappingFollowsTheLastStart) {
    audio().play_audio("picture");
    const int channel = audio().get_audio_record("picture")->channel;
    ASSERT_GT(channel, 0);
    EXPECT_EQ(audio().channel_mapping.at(channel), "picture");
    EXPECT_EQ(audio().get_audio_record("picture")->audio_key, "picture");
}

TEST_F(Sounds, UnloadedAndUnknownSoundsNeverPlay) {
    audio().play_audio("lazy", true);
    audio().play_audio("absent", true);
    EXPECT_TRUE(audio().started().empty());
    EXPECT_TRUE(game.logged("Unable to find audio with key: absent"));
    EXPECT_FALSE(audio().is_audio_playing("lazy"));
}

TEST_F(Sounds, RepeatingMusicLoops) {
    audio().play_audio("music");
    ASSERT_EQ(audio().started().size(), 1u);
    EXPECT_TRUE(audio().started()[0].looping);
    game.engine->advance(3500);
    EXPECT_TRUE(audio().is_audio_playing("music"));
    audio().play_audio("music");
    EXPECT_EQ(starts_of("music"), 1u);
}

TEST_F(Sounds, InterstitialHoldsTheMusic) {
    audio().play_audio("music");
    audio().pause_audio_admob("music");
    EXPECT_TRUE(audio().is_paused_by_admob);
    EXPECT_TRUE(audio().is_audio_playing("music"));  // as it was before the interstitial
    const int channel = audio().get_audio_record("music")->channel;
    EXPECT_TRUE(game.engine->audio().is_paused(channel));
    audio().resume_audio("music");  // ignored while held
    EXPECT_TRUE(game.engine->audio().is_paused(channel));
    audio().resume_audio_admob("music");
    EXPECT_FALSE(audio().is_paused_by_admob);
    EXPECT_TRUE(game.engine->audio().is_playing(channel));
}

TEST_F(Sounds, MusicSwitchedOffBeforeTheInterstitialReadsAsOff) {
    audio().play_audio("music");
    audio().pause_audio("music");
    // The interstitial's pause notes whether the music was on at that moment. It had been paused
    // already, so off is what is remembered, unlike in the previous test.
    audio().pause_audio_admob("music");
    EXPECT_FALSE(audio().is_music_playing);
    EXPECT_FALSE(audio().is_audio_playing("music"));
}

TEST_F(Sounds, DelayedPlayFiresOnceAfterItsDelay) {
    audio().play_audio_delayed("voice_time", 2000, true);
    // 1950 ms is just short of the delay and 2050 just past it; the further 3000 ms show that the
    // timer does not repeat.
    game.engine->advance(1950);
    EXPECT_EQ(starts_of("voice_time"), 0u);
    game.engine->advance(100);
    EXPECT_EQ(starts_of("voice_time"), 1u);
    game.engine->advance(3000);
    EXPECT_EQ(starts_of("voice_time"), 1u);
}

TEST_F(Sounds, RandomPlayOneTimeInSix) {
    const int calls = 600;
    for (int i = 0; i < calls; ++i) {
        audio().play_audio_random(6, "top_menu_open", true);
        if (i % 20 == 19)
            game.engine->advance(600);  // frees the channels
    }
    const auto n = int(starts_of("top_menu_open"));
    // 600 calls at one in six give about 100 starts, and the count must lie between 61 and 139.
    // The standard deviation is about 9, the root of 600 * 1/6 * 5/6, so chance alone hardly ever
    // leaves that band.
    EXPECT_GT(n, calls / 6 - 40);
    EXPECT_LT(n, calls / 6 + 40);
}

TEST(SoundCatalogue, MissingOrBrokenCatalogueMeansSilence) {
    // The empty text stands for no file at all, as nothing is written then. [1, 2] is valid JSON
    // but not an object of sounds.
    for (const char* text : {"", "{\"music\": ", "[1, 2]", "not json"}) {
        TestGame game;
        if (*text)
            game.resources.write("json/audio.json", text);
        game.app->audio_library().preload();
        game.app->audio_library().play_audio("music", true);
        EXPECT_TRUE(game.app->audio_library().started().empty()) << text;
    }
}

// A directory where a sound file should be, at start-up: that sound stays silent, the rest play.
TEST(SoundCatalogue, ADirectoryInPlaceOfASoundIsAMissingSound) {
    TestGame game;
    game.resources.write("json/audio.json", R"({
        "music": {"file_path": "sounds/music.wav", "preload": true, "is_repeating": true},
        "picture": {"file_path": "sounds/short.wav", "preload": true}
    })");
    std::filesystem::create_directories(game.resources.path() / "sounds/music.wav");
    game.resources.write_wav("sounds/short.wav", 0.5);
    game.app->audio_library().preload();
    game.app->audio_library().play_audio("music", true);
    game.app->audio_library().play_audio("picture", true);
    ASSERT_EQ(game.app->audio_library().started().size(), 1u);
    EXPECT_EQ(game.app->audio_library().started()[0].key, "picture");
    bool reported = false;
    // Only the path is looked for, so the wording of the message is free to change.
    for (const auto& line : game.console)
        reported = reported || line.find("sounds/music.wav") != std::string::npos;
    EXPECT_TRUE(reported);
}

}  // namespace
