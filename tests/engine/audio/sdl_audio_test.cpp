/*
 * Drives the SDL audio backend through the engine::Audio interface, using a short generated WAV.
 * Each test sets SDL_AUDIODRIVER before make_sdl_audio, then loads the beep, plays it on a channel
 * and calls update to move things along. Results are read from the channel state and from what the
 * callbacks gather in local vectors.
 */
#include <SDL.h>
#include <gtest/gtest.h>

#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

#include "engine/audio_backends.hpp"
#include "sound_files.hpp"

namespace {

using engine::Audio;

class SdlAudioTest : public ::testing::Test {
  protected:
    // 2205 frames at 22050 Hz last 100 ms, the length the checks below count on.
    void SetUp() override { test_audio::write_wav(dir.file("beep.wav"), 22050, 1, 2205); }
    test_audio::ScratchDir dir;
};

TEST_F(SdlAudioTest, PlaysAGeneratedWavOnTheDummyDevice) {
    setenv("SDL_AUDIODRIVER", "dummy", 1);
    std::unique_ptr<Audio> audio = engine::make_sdl_audio();
    std::vector<std::string> log;
    std::vector<int> finished;
    audio->on_log = [&](const std::string& line) { log.push_back(line); };
    audio->on_channel_finished = [&](int channel) { finished.push_back(channel); };
    audio->update(0);
    // The message is evaluated only when the check fails, so log[0] is never read from an empty
    // vector.
    ASSERT_TRUE(log.empty()) << log[0];

    const engine::SoundId beep = audio->load(dir.file("beep.wav"));
    ASSERT_NE(beep, 0);
    EXPECT_NEAR(audio->length_ms(beep), 100, 1);
    const int channel = audio->find_free_channel();
    ASSERT_TRUE(audio->play(channel, beep));
    EXPECT_TRUE(audio->is_playing(channel));
    audio->pause(channel);
    EXPECT_FALSE(audio->is_playing(channel));
    EXPECT_TRUE(audio->is_paused(channel));
    // A paused channel still counts as taken and must not be handed out again.
    EXPECT_NE(audio->find_free_channel(), channel);
    audio->resume(channel);
    EXPECT_TRUE(audio->is_playing(channel));

    // The dummy device consumes samples in real time; wait generously for the end.
    for (int i = 0; i < 1000 && finished.empty(); ++i) {
        // At most 1000 rounds of 10 ms, so a sound that never ends fails the test after about ten
        // seconds instead of hanging it.
        SDL_Delay(10);
        audio->update(0);
    }
    EXPECT_EQ(finished, std::vector<int>{channel});
    EXPECT_FALSE(audio->is_playing(channel));
}

TEST_F(SdlAudioTest, StopEndsALoopWithoutReportingAFinish) {
    setenv("SDL_AUDIODRIVER", "dummy", 1);
    std::unique_ptr<Audio> audio = engine::make_sdl_audio();
    std::vector<int> finished;
    audio->on_channel_finished = [&](int channel) { finished.push_back(channel); };
    const engine::SoundId beep = audio->load(dir.file("beep.wav"));
    ASSERT_TRUE(audio->play(4, beep, -1, 500));
    audio->stop(4);
    audio->update(0);
    EXPECT_FALSE(audio->is_playing(4));
    // The update after stop gives a wrongly queued finish the chance to show up.
    EXPECT_TRUE(finished.empty());
    EXPECT_EQ(audio->load(dir.file("missing.ogg")), 0);
}

TEST_F(SdlAudioTest, FallsBackToSilenceWithoutADevice) {
    setenv("SDL_AUDIODRIVER", "no_such_driver", 1);
    std::unique_ptr<Audio> audio = engine::make_sdl_audio();
    std::vector<std::string> log;
    audio->on_log = [&](const std::string& line) { log.push_back(line); };
    audio->update(0);
    EXPECT_EQ(log.size(), 1u);
    const engine::SoundId beep = audio->load(dir.file("beep.wav"));
    ASSERT_TRUE(audio->play(1, beep));
    // Without a device the argument of update decides the end: 99 leaves the 100 ms beep playing,
    // 100 finishes it.
    audio->update(99);
    EXPECT_TRUE(audio->is_playing(1));
    audio->update(100);
    EXPECT_FALSE(audio->is_playing(1));
}

}  // namespace
