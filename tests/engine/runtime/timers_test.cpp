/*
 * Drives Timers with explicit clock values in milliseconds and checks which update calls run
 * callbacks, with which counts, and what is still active afterwards. The time given to update is
 * an absolute clock reading, not a step. The table cases go through frames_fired, which plays
 * frames at 60 per second and sees a firing by the growth of the vector that the callback appends
 * to. The single tests then cover cancelling, handles, owners, exceptions and the order of firing.
 */
#include <gtest/gtest.h>

#include <stdexcept>
#include <vector>

#include "engine/display.hpp"
#include "engine/timers.hpp"

namespace engine {
namespace {

constexpr double frame = 1000.0 / 60.0;

// Runs `frames` frames from time 0 and answers the numbers (1-based) of the frames that fired.
std::vector<int> frames_fired(Timers& timers, int frames, std::vector<int>& counts) {
    std::vector<int> fired;
    // Counting starts at 1 because a timer started at time 0 can fire in frame 1 at the earliest,
    // at about 16.7 ms.
    for (int f = 1; f <= frames; ++f) {
        const size_t before = counts.size();
        timers.update(f * frame);
        // A frame is listed once even if it added several counts. A timer firing twice per frame
        // would still fail the 50-iteration case, as it would run out after 25 frames.
        if (counts.size() != before)
            fired.push_back(f);
    }
    return fired;
}

struct TimingCase {
    double delay;
    // 0 means that the timer repeats until it is cancelled.
    int iterations;
    int frames;
    std::vector<int> expected_frames;
};

class TimerTiming : public testing::TestWithParam<TimingCase> {};

TEST_P(TimerTiming, FiresOnTheFirstFrameAtOrAfterItsDueTimeAndAtMostOncePerFrame) {
    const auto& c = GetParam();
    Timers timers;
    std::vector<int> counts;
    timers.start(
        c.delay, [&](const TimerEvent& e) { counts.push_back(e.count); }, c.iterations);
    EXPECT_EQ(frames_fired(timers, c.frames, counts), c.expected_frames);
    // Counts must run 1, 2, 3 without gaps: they number the firings, not the delays that have
    // passed. With a 1 ms delay some 16 delays pass in each frame, yet the count rises by one.
    for (size_t i = 0; i < counts.size(); ++i)
        EXPECT_EQ(counts[i], static_cast<int>(i) + 1);
}

std::vector<int> range(int from, int to) {
    std::vector<int> v;
    for (int i = from; i <= to; ++i)
        v.push_back(i);
    return v;
}

INSTANTIATE_TEST_SUITE_P(
    Cases, TimerTiming,
    testing::Values(TimingCase{0, 1, 3, {1}},             // due now: the next frame
                    TimingCase{1, 50, 60, range(1, 50)},  // 1 ms: once per frame, 50 frames
                    TimingCase{20, 1, 5, {2}},            // 20 ms: frame 2 (33 ms)
                    TimingCase{50, 3, 12, {3, 6, 9}},     // keeps the 50 ms rhythm
                    TimingCase{1010, 2, 125, {61, 122}},  // 1010 ms apart, no drift
                    TimingCase{1, 0, 200, range(1, 200)}),
    [](const auto& info) {
        // GoogleTest allows only letters, digits and underscores in these names, so the index is
        // used instead of the delay.
        return "case_" + std::to_string(info.index);
    });  // 0 iterations: without end

TEST(Timers, CancelFromInsideTheCallbackStopsFurtherFirings) {
    Timers timers;
    std::vector<int> counts;
    timers.start(
        10,
        [&](const TimerEvent& e) {
            counts.push_back(e.count);
            if (e.count == 3)
                e.timer->cancel();
        },
        0);
    // Uncancelled, this endless timer would fire in all 20 frames, as each frame is longer than
    // its 10 ms delay.
    frames_fired(timers, 20, counts);
    EXPECT_EQ(counts, (std::vector<int>{1, 2, 3}));
    EXPECT_EQ(timers.active_count(), 0u);
}

TEST(Timers, CancelThroughTheHandleBeforeItIsDue) {
    Timers timers;
    std::vector<int> counts;
    auto h = timers.start(100, [&](const TimerEvent& e) { counts.push_back(e.count); });
    timers.update(50);
    timers.cancel(h);
    // These frames run to about 333 ms, well past the 100 ms at which the timer would have fired.
    frames_fired(timers, 20, counts);
    EXPECT_TRUE(counts.empty());
    EXPECT_FALSE(h);   // the finished timer is gone, its handle answers nothing
    timers.cancel(h);  // and cancelling it again is harmless
}

TEST(Timers, HandleExpiresOnceTheLastFiringIsDone) {
    Timers timers;
    auto h = timers.start(
        10, [](const TimerEvent&) {}, 2);
    // A time equal to the due time counts as due. One of the two firings is still to come, so the
    // handle stays valid.
    timers.update(10);
    // ASSERT ends the test here on an expired handle, before the next line dereferences it.
    ASSERT_TRUE(h);
    EXPECT_EQ(h->count(), 1);
    timers.update(20);
    EXPECT_FALSE(h);
}

TEST(Timers, OwnerBoundTimerStopsQuietlyWhenItsOwnerDies) {
    Timers timers;
    int fired = 0;
    // Held by pointer so that the owner can be destroyed between two updates while the timer is
    // still running.
    auto owner = std::make_unique<Rect>(10, 10);
    timers.start_for(
        owner->handle(), 10, [&](const TimerEvent&) { ++fired; }, 0);
    timers.update(10);
    EXPECT_EQ(fired, 1);
    owner.reset();
    timers.update(20);
    timers.update(30);
    EXPECT_EQ(fired, 1);
    EXPECT_EQ(timers.active_count(), 0u);
}

TEST(Timers, ExceptionInACallbackIsReportedAndTheTimerGoesOn) {
    Timers timers;
    int errors = 0, fired = 0;
    timers.on_error = [&](std::exception_ptr) { ++errors; };
    timers.start(
        10,
        [&](const TimerEvent&) {
            ++fired;
            throw std::runtime_error("boom");
        },
        3);
    // Five updates for three iterations: a firing that throws still uses up its iteration, and the
    // updates at 40 and 50 must add nothing.
    for (int t = 10; t <= 50; t += 10)
        timers.update(t);
    EXPECT_EQ(fired, 3);
    EXPECT_EQ(errors, 3);
}

TEST(Timers, TimerStartedInACallbackWaitsForTheNextFrame) {
    Timers timers;
    std::vector<std::string> log;
    timers.start(10, [&](const TimerEvent&) {
        log.push_back("outer");
        // With no delay this timer is already due while update(10) is still running, so only the
        // rule under test keeps it out of that same update.
        timers.start(0, [&](const TimerEvent&) { log.push_back("inner"); });
    });
    timers.update(10);
    EXPECT_EQ(log, (std::vector<std::string>{"outer"}));
    timers.update(20);
    EXPECT_EQ(log, (std::vector<std::string>{"outer", "inner"}));
}

TEST(Timers, DueTimersFireInDueOrder) {
    Timers timers;
    std::vector<std::string> log;
    // Started first but due last, so firing in order of starting would give the wrong log.
    timers.start(30, [&](const TimerEvent&) { log.push_back("late"); });
    timers.start(10, [&](const TimerEvent&) { log.push_back("early"); });
    timers.update(40);
    EXPECT_EQ(log, (std::vector<std::string>{"early", "late"}));
}

TEST(Timers, CancelAllFromACallbackStopsTheOthersDueInTheSameFrame) {
    Timers timers;
    int second = 0;
    timers.start(10, [&](const TimerEvent&) { timers.cancel_all(); });
    timers.start(20, [&](const TimerEvent&) { ++second; });
    // Both timers are due by 30 ms. The one due at 10 goes first and must still be able to stop
    // the other within this update.
    timers.update(30);
    EXPECT_EQ(second, 0);
    EXPECT_EQ(timers.active_count(), 0u);
}

}  // namespace
}  // namespace engine
