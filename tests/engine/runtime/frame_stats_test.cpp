// Frame timings summed up: nearest-rank percentiles, frames over the 60 Hz budget, peak memory.
#include <gtest/gtest.h>

#include "engine/frame_stats.hpp"

namespace engine {
namespace {

TEST(FrameStats, PercentilesAreNearestRankAndTheBudgetIsASixtiethOfASecond) {
    FrameStats stats;
    EXPECT_EQ(stats.summary().frames, 0u);
    EXPECT_EQ(stats.summary().step_ms.max, 0);
    // Steps of 1 to 100 ms, shuffled; drawing takes a tenth of each.
    for (int i = 0; i < 100; ++i) {
        const double ms = double((i * 37) % 100 + 1);
        stats.add(ms, ms / 10, size_t(i) * 1000);
    }
    const auto s = stats.summary();
    EXPECT_EQ(s.frames, 100u);
    EXPECT_EQ(s.step_ms.p50, 50);
    EXPECT_EQ(s.step_ms.p95, 95);
    EXPECT_EQ(s.step_ms.p99, 99);
    EXPECT_EQ(s.step_ms.max, 100);
    EXPECT_DOUBLE_EQ(s.render_ms.p95, 9.5);
    EXPECT_EQ(s.over_budget, 100u - 16u);  // 17 ms and longer
    EXPECT_EQ(s.peak_picture_bytes, 99000u);
    const std::string line = describe(s);
    EXPECT_NE(line.find("frames 100"), std::string::npos) << line;
    EXPECT_NE(line.find("over 16.7 ms 84"), std::string::npos) << line;
}

TEST(FrameStats, SlowFramesAreListedWithWhatTheyShowed) {
    FrameStats stats;
    int asked = 0;
    const auto on_screen = [&asked] { return "scene " + std::to_string(++asked); };
    for (double ms : {5.0, 16.6, 16.8, 3.0, 40.0})
        stats.add(ms, ms / 2, 0, on_screen);
    stats.add(30, 1, 0);  // nothing to say what it showed
    ASSERT_EQ(stats.slow_frames().size(), 3u);
    EXPECT_EQ(asked, 2);  // asked only of the frames over budget
    EXPECT_EQ(stats.slow_frames()[0].frame, 2u);
    EXPECT_EQ(stats.slow_frames()[0].on_screen, "scene 1");
    EXPECT_DOUBLE_EQ(stats.slow_frames()[1].render_ms, 20);
    EXPECT_EQ(stats.slow_frames()[1].frame, 4u);
    EXPECT_EQ(stats.slow_frames()[2].on_screen, "");
    // Only the first ones are kept.
    for (size_t i = 0; i < FrameStats::max_slow_frames; ++i)
        stats.add(20, 1, 0);
    EXPECT_EQ(stats.slow_frames().size(), FrameStats::max_slow_frames);
    EXPECT_EQ(stats.summary().over_budget, FrameStats::max_slow_frames + 3);
}

}  // namespace
}  // namespace engine
