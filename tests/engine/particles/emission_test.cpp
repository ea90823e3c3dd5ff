/*
 * Checks how many particles an emitter makes and keeps over time. Births come at a rate of maximum
 * count over lifespan, are capped by the pool, and stop when the duration ends or stop() is
 * called; particles already born live on. Tests advance time with update() in milliseconds or
 * run() in seconds, then compare live counts, mostly with a tolerance of one because births fall
 * between steps.
 */
#include <gtest/gtest.h>

#include "particle_fixture.hpp"

namespace {

using test_particles::ParticlesTest;
using test_particles::still_table;

// `expected` is the rate times the time, capped at `max`: 100 over 2 s makes 50 in 1 s, and after
// 4 s the count stays at 100, as deaths balance births.
struct RateCase {
    int max;
    double life, seconds;
    size_t expected;
};

TEST_F(ParticlesTest, EmitsMaxParticlesPerLifespan) {
    for (const RateCase& c : {RateCase{100, 2, 1, 50}, RateCase{100, 2, 4, 100},
                              RateCase{30, 0.5, 0.25, 15}, RateCase{60, 1, 3, 60}}) {
        auto emitter = make(still_table(c.max, c.life));
        ASSERT_TRUE(emitter);
        EXPECT_TRUE(emitter->running());
        run(*emitter, c.seconds);
        EXPECT_NEAR(double(emitter->live_particles()), double(c.expected), 1.0)
            << c.max << " over " << c.life << " s after " << c.seconds << " s";
    }
}

TEST_F(ParticlesTest, NeverHoldsMoreThanMaxParticles) {
    auto table = still_table(10, 1);
    // Lives now range from 0.1 to 1.9 s, so a run of long ones would overfill the pool if births
    // went by rate alone. The limit is checked on each of 600 frames, 10 s in total.
    table["particleLifespanVariance"] = 0.9;
    auto emitter = make(table);
    for (int i = 0; i < 600; ++i) {
        emitter->update(1000.0 / 60.0);
        ASSERT_LE(emitter->live_particles(), 10u);
    }
}

// A lifespan far below one frame with a large pool: every particle dies within the frame it is
// born in, so each frame may make no more than the pool holds, and none that die unseen.
TEST_F(ParticlesTest, BirthsPerFrameAreBoundedByThePool) {
    // The rate here is 1000 per microsecond, so a frame of 1/60 s would ask for over 16 million
    // births without the cap.
    for (double variance : {0.0, 0.9e-6}) {
        auto table = still_table(1000, 1e-6);
        table["particleLifespanVariance"] = variance;
        auto emitter = make(table);
        for (int frame = 0; frame < 5; ++frame) {
            emitter->update(1000.0 / 60.0);
            EXPECT_LE(impl(*emitter).system().births_last_step(), 1000u) << variance;
            EXPECT_LE(emitter->live_particles(), 1000u);
        }
        // The cap must not starve the emitter either: a frame still fills nearly the whole pool.
        EXPECT_GT(impl(*emitter).system().births_last_step(), 900u) << variance;
    }
}

TEST_F(ParticlesTest, OneLongStepEmitsLikeManyShortOnes) {
    auto stepped = make(still_table(100, 2));
    auto long_step = make(still_table(100, 2));
    run(*stepped, 1);
    // A single step of 1000 ms covers the same second as the run above, so both should hold about
    // 50.
    long_step->update(1000);
    EXPECT_NEAR(double(long_step->live_particles()), double(stepped->live_particles()), 1.0);
}

TEST_F(ParticlesTest, DurationEndsEmission) {
    auto table = still_table(100, 10);  // 10 per second
    table["duration"] = 0.5;
    auto emitter = make(table);
    run(*emitter, 0.5);
    EXPECT_FALSE(emitter->running());
    // 10 per second for 0.5 s makes 5.
    EXPECT_NEAR(double(emitter->live_particles()), 5, 1);
    // Particles live 10 s, so none dies in the next 2 s and a changed count would mean a late
    // birth.
    const size_t emitted = emitter->live_particles();
    run(*emitter, 2);
    EXPECT_EQ(emitter->live_particles(), emitted);
}

// A duration of zero is over at once: no first particle slips out, and running() turns false.
TEST_F(ParticlesTest, DurationZeroEmitsNothing) {
    auto table = still_table(100, 1);
    table["duration"] = 0;
    auto emitter = make(table);
    run(*emitter, 1);
    EXPECT_EQ(emitter->live_particles(), 0u);
    EXPECT_FALSE(emitter->running());
}

TEST_F(ParticlesTest, StartAfterDurationEmitsAgain) {
    auto table = still_table(100, 10);
    table["duration"] = 0.5;
    auto emitter = make(table);
    run(*emitter, 1);
    const size_t first = emitter->live_particles();
    emitter->start();
    EXPECT_TRUE(emitter->running());
    run(*emitter, 1);
    // start() begins a new duration of 0.5 s. The first 5 particles are still alive, so about 5
    // more double the count.
    EXPECT_NEAR(double(emitter->live_particles()), 2.0 * first, 1);
}

TEST_F(ParticlesTest, StopKeepsLiveParticlesUntilTheyDie) {
    auto emitter = make(still_table(100, 2));
    run(*emitter, 1);
    emitter->stop();
    EXPECT_FALSE(emitter->running());
    const size_t live = emitter->live_particles();
    ASSERT_GT(live, 0u);
    run(*emitter, 0.5);  // the oldest were born 1 s ago and live 2 s
    EXPECT_EQ(emitter->live_particles(), live);
    // 1.25 s after stop() the ages run from about 1.25 to 2.25 s, so roughly the quarter past 2 s
    // has died. One more second takes the youngest past it too.
    run(*emitter, 0.75);  // the oldest have died, the youngest not yet
    EXPECT_GT(emitter->live_particles(), 0u);
    EXPECT_LT(emitter->live_particles(), live);
    run(*emitter, 1);
    EXPECT_EQ(emitter->live_particles(), 0u);
    emitter->start();
    run(*emitter, 0.5);
    EXPECT_GT(emitter->live_particles(), 0u);
}

TEST_F(ParticlesTest, SameSeedRepeatsExactly) {
    auto table = still_table(50, 1.5);
    table["speed"] = 80;
    table["speedVariance"] = 40;
    table["angleVariance"] = 180;
    table["sourcePositionVariancex"] = 30;
    table["startColorVarianceRed"] = 0.5;
    auto run_with_seed = [&](uint64_t seed) {
        // Seeded before the emitter is made, so random draws during its creation repeat as well.
        random.seed(seed);
        auto emitter = make(table);
        run(*emitter, 2);
        std::vector<double> trace;
        for (const auto& c : centres(*emitter))
            trace.insert(trace.end(), {c.x, c.y});
        for (const auto& p : impl(*emitter).system().particles())
            trace.push_back(p.r);
        return trace;
    };
    const auto first = run_with_seed(7);
    // Two empty traces would compare equal and prove nothing.
    EXPECT_FALSE(first.empty());
    EXPECT_EQ(first, run_with_seed(7));
    // A different seed must change the trace, which shows that the variances really draw on the
    // generator.
    EXPECT_NE(first, run_with_seed(8));
}

}  // namespace
