/*
 * Checks the headless audio mixer, which plays no sound but keeps track of channels, sound lengths
 * and finish times. Tests write small WAV and Ogg files to a scratch directory, load them, and
 * move the mixer's clock by passing an absolute time in milliseconds to update. A channel ends,
 * and its callback runs, only during update, so a test can stop one millisecond before an end and
 * then step onto it. Play and resume count from the time last given to update.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <limits>
#include <memory>
#include <string>
#include <vector>

#include "engine/audio_backends.hpp"
#include "sound_files.hpp"

namespace {

using engine::Audio;
using engine::SoundId;

// A headless mixer with one 100 ms sound, its clock at 0.
class HeadlessAudioTest : public ::testing::Test {
  protected:
    // 800 samples at 8000 per second make the 100 ms on which the times in these tests rest. The
    // callbacks are set before the load so that its messages reach the log.
    void SetUp() override {
        test_audio::write_wav(dir.file("beep.wav"), 8000, 1, 800);
        audio->on_log = [this](const std::string& line) { log.push_back(line); };
        audio->on_channel_finished = [this](int channel) { finished.push_back(channel); };
        beep = audio->load(dir.file("beep.wav"));
        audio->update(0);
    }

    test_audio::ScratchDir dir;
    std::unique_ptr<Audio> audio = engine::make_headless_audio();
    std::vector<std::string> log;
    std::vector<int> finished;
    SoundId beep = 0;
};

// The last argument of write_wav counts samples per channel: 22050 at 44100 per second are 500 ms
// in stereo too, not 250.
TEST_F(HeadlessAudioTest, WavLengthComesFromItsSamples) {
    ASSERT_NE(beep, 0);
    EXPECT_DOUBLE_EQ(audio->length_ms(beep), 100);
    test_audio::write_wav(dir.file("stereo.wav"), 44100, 2, 22050);
    EXPECT_DOUBLE_EQ(audio->length_ms(audio->load(dir.file("stereo.wav"))), 500);
}

// The end is inclusive: the sound still plays at 99 and is over at exactly 100. The later update
// must not report it a second time.
TEST_F(HeadlessAudioTest, SoundPlayedOnceFinishesAfterItsLength) {
    ASSERT_TRUE(audio->play(1, beep));
    audio->update(99);
    EXPECT_TRUE(audio->is_playing(1));
    EXPECT_TRUE(finished.empty());
    audio->update(100);
    EXPECT_FALSE(audio->is_playing(1));
    EXPECT_EQ(finished, std::vector<int>{1});
    audio->update(500);
    EXPECT_EQ(finished.size(), 1u);
}

// The loop count is the number of repeats after the first play, so 2 means three plays and an end
// at 300 ms.
TEST_F(HeadlessAudioTest, LoopCountsAddRepeats) {
    audio->play(3, beep, 2);
    audio->update(299);
    EXPECT_TRUE(audio->is_playing(3));
    audio->update(300);
    EXPECT_EQ(finished, std::vector<int>{3});
}

// The first play is added to the repeats, and the largest int plus one does not fit an int.
// Computed correctly, the end lies near 2.1e11 ms, far beyond the 1e9 tested here.
TEST_F(HeadlessAudioTest, HugeLoopCountsDoNotOverflow) {
    audio->play(2, beep, std::numeric_limits<int>::max());
    audio->update(1e9);
    EXPECT_TRUE(audio->is_playing(2));
}

// A loop count of -1 repeats without end.
TEST_F(HeadlessAudioTest, EndlessLoopNeverFinishes) {
    audio->play(1, beep, -1, 5000);
    audio->update(1e9);
    EXPECT_TRUE(audio->is_playing(1));
    EXPECT_TRUE(finished.empty());
}

// A paused channel still belongs to its sound. At 100 ms channel 1 has finished and is offered
// again, while channel 2 stays held.
TEST_F(HeadlessAudioTest, FreeChannelSkipsPlayingAndPausedOnes) {
    EXPECT_EQ(audio->find_free_channel(), 1);
    audio->play(1, beep);
    audio->play(2, beep);
    audio->pause(2);
    EXPECT_EQ(audio->find_free_channel(), 3);
    audio->update(100);
    EXPECT_EQ(audio->find_free_channel(), 1);
}

// Channels are numbered from 1, so 0 can mean that none is free.
TEST_F(HeadlessAudioTest, NoFreeChannelWhenAllAreBusy) {
    for (int c = 1; c <= Audio::channel_count; ++c)
        audio->play(c, beep, -1);
    EXPECT_EQ(audio->find_free_channel(), 0);
    audio->stop(17);
    EXPECT_EQ(audio->find_free_channel(), 17);
}

// The pause comes after 40 of 100 ms, leaving 60. The clock reads 1000 at the resume, so the end
// moves to 1060; the time spent paused does not count.
TEST_F(HeadlessAudioTest, PauseHoldsTheRemainingTime) {
    audio->play(1, beep);
    audio->update(40);
    audio->pause(1);
    EXPECT_FALSE(audio->is_playing(1));
    EXPECT_TRUE(audio->is_paused(1));
    audio->update(1000);
    EXPECT_TRUE(finished.empty());
    audio->resume(1);
    EXPECT_TRUE(audio->is_playing(1));
    EXPECT_FALSE(audio->is_paused(1));
    audio->update(1059);
    EXPECT_TRUE(audio->is_playing(1));
    audio->update(1060);
    EXPECT_EQ(finished, std::vector<int>{1});
}

// Resuming a playing channel must not move its end, which stays at 100 and does not become 150.
// Resuming an idle channel must not start it.
TEST_F(HeadlessAudioTest, ResumeOfAChannelNotPausedChangesNothing) {
    audio->play(1, beep);
    audio->update(50);
    audio->resume(1);
    audio->resume(2);
    audio->update(100);
    EXPECT_EQ(finished, std::vector<int>{1});
    EXPECT_FALSE(audio->is_playing(2));
}

// Stopping also clears the pause, and the finish callback is kept for sounds that reach their end.
TEST_F(HeadlessAudioTest, StopFreesTheChannelWithoutFinishing) {
    audio->play(1, beep);
    audio->pause(1);
    audio->stop(1);
    EXPECT_FALSE(audio->is_playing(1));
    EXPECT_FALSE(audio->is_paused(1));
    audio->update(1000);
    EXPECT_TRUE(finished.empty());
}

// The second play starts at 80 ms, so the end moves from 100 to 180. The play that was cut off is
// not reported as finished.
TEST_F(HeadlessAudioTest, PlayingAgainRestartsTheChannel) {
    audio->play(1, beep);
    audio->update(80);
    audio->play(1, beep);
    audio->update(179);
    EXPECT_TRUE(audio->is_playing(1));
    EXPECT_TRUE(finished.empty());
}

// Channel 5 is started first, yet 2 is reported first when both end in the same update.
TEST_F(HeadlessAudioTest, FinishedChannelsAreReportedInChannelOrder) {
    audio->play(5, beep);
    audio->play(2, beep);
    audio->update(100);
    EXPECT_EQ(finished, (std::vector<int>{2, 5}));
}

// The channel has to be free before its callback runs, so that find_free_channel offers channel 1
// again. The new sound then counts from 100 ms and ends at 200.
TEST_F(HeadlessAudioTest, CallbackMayStartTheNextSound) {
    audio->on_channel_finished = [this](int channel) {
        finished.push_back(channel);
        audio->play(audio->find_free_channel(), beep);
    };
    audio->play(1, beep);
    audio->update(100);
    EXPECT_TRUE(audio->is_playing(1));
    audio->update(200);
    EXPECT_EQ(finished, (std::vector<int>{1, 1}));
}

// Valid channels run from 1 to channel_count. Sound 0 means no sound, and beep + 1 was never given
// out because the fixture loads a single file. Calls on channels outside the range do nothing.
TEST_F(HeadlessAudioTest, BadRequestsStartNothing) {
    EXPECT_FALSE(audio->play(0, beep));
    EXPECT_FALSE(audio->play(Audio::channel_count + 1, beep));
    EXPECT_FALSE(audio->play(1, 0));
    EXPECT_FALSE(audio->play(1, beep + 1));
    EXPECT_EQ(audio->length_ms(0), 0);
    audio->pause(0);
    audio->resume(99);
    audio->stop(-1);
    EXPECT_FALSE(audio->is_playing(0));
    EXPECT_FALSE(audio->is_paused(Audio::channel_count + 1));
}

struct BadFile {
    const char* name;
    std::vector<uint8_t> bytes;
};

// Each bad file must give sound 0 and exactly one log line containing its name. The cases are an
// empty file, plain text, a WAV cut off after 12 bytes, an Ogg page with a wrong checksum, and a
// stream with a sample rate of 0.
TEST_F(HeadlessAudioTest, MissingOrUndecodableFilesGiveNoSound) {
    std::vector<uint8_t> broken_ogg = test_audio::ogg_vorbis_stream(44100, {44100});
    broken_ogg[40] ^= 0xff;  // inside the first page: its checksum fails
    const std::vector<BadFile> files = {
        {"empty.wav", {}},
        {"text.ogg", {'h', 'e', 'l', 'l', 'o'}},
        {"header_only.wav", {'R', 'I', 'F', 'F', 36, 0, 0, 0, 'W', 'A', 'V', 'E'}},
        {"broken.ogg", broken_ogg},
        {"not_vorbis.ogg", test_audio::ogg_vorbis_stream(0, {100})},
    };
    for (const BadFile& file : files) {
        test_audio::write_bytes(dir.file(file.name), file.bytes);
        // Cleared for each file so that the count below covers one load only.
        log.clear();
        EXPECT_EQ(audio->load(dir.file(file.name)), 0) << file.name;
        ASSERT_EQ(log.size(), 1u) << file.name;
        EXPECT_NE(log[0].find(file.name), std::string::npos) << log[0];
    }
    log.clear();
    EXPECT_EQ(audio->load(dir.file("missing.wav")), 0);
    EXPECT_EQ(log.size(), 1u);
}

// Reading /dev/zero never comes to an end, so a loader that reads until the end of the file would
// hang here.
TEST_F(HeadlessAudioTest, AnythingButARegularFileIsAMissingSound) {
    std::filesystem::create_directory(dir.file("folder.wav"));
    // A directory, a device, and a file whose reading fails (/proc/self/mem at its start).
    for (const std::string& path :
         {dir.file("folder.wav"), std::string("/dev/zero"), std::string("/proc/self/mem")}) {
        log.clear();
        EXPECT_EQ(audio->load(path), 0) << path;
        EXPECT_EQ(log.size(), 1u) << path;
    }
}

// A WAV header declaring 4 GB of samples: the length counts the bytes really in the file, found
// from its size, so a huge file costs nothing to measure.
TEST_F(HeadlessAudioTest, WavLengthGoesByTheFileNotItsHeader) {
    test_audio::write_wav(dir.file("short.wav"), 8000, 1, 800);
    std::vector<uint8_t> bytes = test_audio::read_bytes(dir.file("short.wav"));
    // Makes sure that the four bytes written at offset 40 lie inside the file.
    ASSERT_GT(bytes.size(), 44u);
    // Writes a 32-bit value in little-endian order, as WAV sizes are stored. Offset 4 holds the
    // RIFF size and offset 40 the size of the data chunk.
    const auto declare = [&](size_t at, uint32_t value) {
        for (int i = 0; i < 4; ++i)
            bytes[at + i] = uint8_t(value >> (8 * i));
    };
    declare(4, 0xfffffff0u);
    declare(40, 0xffffffe0u);
    test_audio::write_bytes(dir.file("claims_4gb.wav"), bytes);
    EXPECT_DOUBLE_EQ(audio->length_ms(audio->load(dir.file("claims_4gb.wav"))), 100);
    // A sparse file of 2.25 GB (nothing stored) under the same header.
    const uint64_t huge = (uint64_t(9) << 28) + 44;
    // The data now takes 2415919104 bytes, less than the header declares but more than a signed
    // 32-bit integer can hold. At two bytes per sample and 8000 samples per second, the length is
    // 150994944 ms, about 42 hours.
    std::filesystem::resize_file(dir.file("claims_4gb.wav"), huge);
    const SoundId long_sound = audio->load(dir.file("claims_4gb.wav"));
    ASSERT_NE(long_sound, 0);
    EXPECT_DOUBLE_EQ(audio->length_ms(long_sound), double((huge - 44) / 2) * 1000 / 8000);
}

// Granule positions are running totals, so only the last one counts: 36000 / 48000 is 750 ms.
// Adding up the three would give 1350.
TEST_F(HeadlessAudioTest, OggVorbisLengthIsTheLastGranuleOverTheRate) {
    test_audio::write_bytes(dir.file("tune.ogg"),
                            test_audio::ogg_vorbis_stream(48000, {4800, 24000, 36000}));
    const SoundId tune = audio->load(dir.file("tune.ogg"));
    ASSERT_NE(tune, 0);
    EXPECT_DOUBLE_EQ(audio->length_ms(tune), 750);
}

// Losing ten bytes makes the last page incomplete. The length then comes from the page before it:
// 24000 / 48000 is 500 ms.
TEST_F(HeadlessAudioTest, CutOggStreamKeepsItsCompletePages) {
    std::vector<uint8_t> stream = test_audio::ogg_vorbis_stream(48000, {24000, 48000});
    stream.resize(stream.size() - 10);
    test_audio::write_bytes(dir.file("cut.ogg"), stream);
    EXPECT_DOUBLE_EQ(audio->length_ms(audio->load(dir.file("cut.ogg"))), 500);
}

// The sound lasts about 136 ms and a new one starts every 7 frames, or about 117 ms, so plays
// overlap and channels are reused. The trace mixes finish reports with the free channel after each
// frame, and a second run on a new mixer must repeat it exactly.
TEST(HeadlessAudioRuns, SameCallsGiveSameAnswers) {
    test_audio::ScratchDir dir;
    test_audio::write_wav(dir.file("a.wav"), 22050, 1, 3000);
    auto run = [&] {
        std::unique_ptr<Audio> audio = engine::make_headless_audio();
        std::vector<std::string> trace;
        audio->on_channel_finished = [&](int c) { trace.push_back("end " + std::to_string(c)); };
        const SoundId a = audio->load(dir.file("a.wav"));
        for (int frame = 0; frame < 120; ++frame) {
            // The clock moves before the next play, so a channel that ends in this frame can be
            // taken again at once.
            audio->update(frame * 1000.0 / 60.0);
            if (frame % 7 == 0)
                audio->play(audio->find_free_channel(), a);
            trace.push_back(std::to_string(audio->find_free_channel()));
        }
        return trace;
    };
    EXPECT_EQ(run(), run());
}

}  // namespace
