/*
 * Checks the easing curves by value, then drives Tweens with absolute clock readings in
 * milliseconds and reads the target's properties after each update. A tween gets a target, the
 * properties to change and its options. It writes just the properties it names, which lets several
 * tweens share one object. The later tests cover how a tween ends: by completing, by being
 * cancelled, by losing its target or with a callback that throws.
 */
#include <gtest/gtest.h>

#include <stdexcept>

#include "engine/tweens.hpp"

namespace engine {
namespace {

struct EaseCase {
    Easing easing;
    double t, expected;
};

class EaseValues : public testing::TestWithParam<EaseCase> {};

TEST_P(EaseValues, MatchTheCurve) {
    EXPECT_NEAR(ease(GetParam().easing, GetParam().t), GetParam().expected, 1e-12);
}

// in_quad at 0.5 is 0.5 * 0.5 = 0.25. The two in_out_quad values, 0.125 at 0.25 and 0.875 at 0.75,
// mirror each other around the middle. The last case passes 2, beyond the end of the curve, and
// must give 1 rather than 4.
INSTANTIATE_TEST_SUITE_P(
    Cases, EaseValues,
    testing::Values(EaseCase{Easing::linear, 0.25, 0.25}, EaseCase{Easing::in_quad, 0.5, 0.25},
                    EaseCase{Easing::out_quad, 0.5, 0.75},
                    EaseCase{Easing::in_out_quad, 0.25, 0.125},
                    EaseCase{Easing::in_out_quad, 0.75, 0.875}, EaseCase{Easing::in_out_quad, 1, 1},
                    EaseCase{Easing::out_quad, 0, 0}, EaseCase{Easing::in_quad, 2, 1}),
    [](const auto& info) { return "case_" + std::to_string(info.index); });  // clamped

TEST(Tweens, MovesLinearlyAndCompletesOnceAtTheEnd) {
    Tweens tweens;
    Rect r(10, 10);
    int completed = 0;
    tweens.to(r, {.x = 100.0, .alpha = 0.0}, {.time = 100, .on_complete = [&](DisplayObject& o) {
                                                  EXPECT_EQ(&o, &r);
                                                  ++completed;
                                              }});
    tweens.update(50);
    EXPECT_DOUBLE_EQ(r.x(), 50);
    EXPECT_DOUBLE_EQ(r.alpha(), 0.5);
    EXPECT_EQ(completed, 0);
    // 116 ms is 1.16 of the tween's time; without a limit on the progress x would be 116 and alpha
    // negative.
    tweens.update(116);  // past the end: lands exactly on the target
    EXPECT_DOUBLE_EQ(r.x(), 100);
    EXPECT_DOUBLE_EQ(r.alpha(), 0);
    // One more update after the end shows that on_complete does not run again.
    tweens.update(200);
    EXPECT_EQ(completed, 1);
    EXPECT_EQ(tweens.active_count(), 0u);
}

TEST(Tweens, FromValuesAreReadWhenTheDelayEnds) {
    Tweens tweens;
    Rect r(10, 10);
    // Waits until 50 and then runs until 150.
    tweens.to(r, {.y = 100.0}, {.time = 100, .delay = 50});
    tweens.update(25);
    EXPECT_DOUBLE_EQ(r.y(), 0);  // still waiting
    // Moved during the wait, so the tween must start from 60. At 100 it is halfway: 60 + (100 -
    // 60) * 0.5 = 80. A start value read at creation would give 50.
    r.set_y(60);
    tweens.update(50);
    EXPECT_DOUBLE_EQ(r.y(), 60);
    tweens.update(100);
    EXPECT_DOUBLE_EQ(r.y(), 80);
}

TEST(Tweens, SeveralTweensOnOneObjectEachApplyTheirOwnProperties) {
    Tweens tweens;
    Rect r(10, 10);
    tweens.to(r, {.x = 100.0}, {.time = 100});
    tweens.to(r, {.x_scale = 3.0, .y_scale = 3.0}, {.time = 200});
    tweens.to(r, {.rotation = 90.0}, {.time = 100, .delay = 100});
    // The scale is halfway from 1 to 3, the move is done, and the rotation's delay is just over,
    // so it still shows its start value.
    tweens.update(100);
    EXPECT_DOUBLE_EQ(r.x(), 100);
    EXPECT_DOUBLE_EQ(r.x_scale(), 2);
    EXPECT_DOUBLE_EQ(r.rotation(), 0);
    tweens.update(200);
    EXPECT_DOUBLE_EQ(r.y_scale(), 3);
    EXPECT_DOUBLE_EQ(r.rotation(), 90);
}

TEST(Tweens, SizeTweens) {
    Tweens tweens;
    Rect r(10, 20);
    tweens.to(r, {.width = 30.0, .height = 40.0}, {.time = 100});
    tweens.update(50);
    EXPECT_DOUBLE_EQ(r.width(), 20);
    EXPECT_DOUBLE_EQ(r.height(), 30);
}

TEST(Tweens, EasingShapesTheProgress) {
    Tweens tweens;
    Rect r(10, 10);
    tweens.to(r, {.x = 100.0}, {.time = 100, .easing = Easing::in_quad});
    // Half the time gives an eased progress of 0.25, hence x = 25.
    tweens.update(50);
    EXPECT_DOUBLE_EQ(r.x(), 25);
}

TEST(Tweens, CancelledTweenStopsWhereItIsWithoutCompleting) {
    Tweens tweens;
    Rect r(10, 10);
    bool completed = false;
    auto h = tweens.to(r, {.x = 100.0},
                       {.time = 100, .on_complete = [&](DisplayObject&) { completed = true; }});
    tweens.update(50);
    // Cancelling neither restores the start value nor jumps to the target: x keeps the 50 of the
    // last update.
    tweens.cancel(h);
    tweens.update(100);
    EXPECT_DOUBLE_EQ(r.x(), 50);
    EXPECT_FALSE(completed);
    EXPECT_FALSE(h);
}

TEST(Tweens, CancelAllOfOneTargetLeavesOthersRunning) {
    Tweens tweens;
    Rect a(10, 10), b(10, 10);
    tweens.to(a, {.x = 100.0}, {.time = 100});
    tweens.to(a, {.y = 100.0}, {.time = 100});
    tweens.to(b, {.x = 100.0}, {.time = 100});
    // Drops both tweens of a before any update has moved it, so a stays at 0.
    tweens.cancel_all(a);
    tweens.update(100);
    EXPECT_DOUBLE_EQ(a.x(), 0);
    EXPECT_DOUBLE_EQ(a.y(), 0);
    EXPECT_DOUBLE_EQ(b.x(), 100);
}

TEST(Tweens, ObjectDyingUnderARunningTweenStopsItQuietly) {
    Tweens tweens;
    auto r = std::make_unique<Rect>(10, 10);
    bool completed = false;
    tweens.to(*r, {.x = 100.0},
              {.time = 100, .on_complete = [&](DisplayObject&) { completed = true; }});
    tweens.update(50);
    // Nobody cancels the tween, so the next update has to notice that its target is gone, drop it
    // and leave on_complete uncalled.
    r.reset();
    tweens.update(100);
    tweens.update(150);
    EXPECT_FALSE(completed);
    EXPECT_EQ(tweens.active_count(), 0u);
}

TEST(Tweens, OnCompleteMayChainAnotherTweenOfTheSameObject) {
    Tweens tweens;
    Rect r(10, 10);
    tweens.to(r, {.x_scale = 2.0}, {.time = 100, .on_complete = [&](DisplayObject& o) {
                                        // Started while update(100) is running, so it lasts from
                                        // 100 to 200 and is halfway, at 1.5, at 150. It starts
                                        // from 2 because the first tween has written its final
                                        // value before on_complete runs.
                                        tweens.to(o, {.x_scale = 1.0}, {.time = 100});
                                    }});
    tweens.update(100);
    EXPECT_DOUBLE_EQ(r.x_scale(), 2);
    tweens.update(150);
    EXPECT_DOUBLE_EQ(r.x_scale(), 1.5);
    tweens.update(200);
    EXPECT_DOUBLE_EQ(r.x_scale(), 1);
}

TEST(Tweens, OnCompleteMayDestroyTheTarget) {
    Tweens tweens;
    Stage stage;
    auto* r = stage.add<Rect>(10, 10);
    tweens.to(*r, {.alpha = 0.0},
              {.time = 10, .on_complete = [](DisplayObject& o) { o.remove_self(); }});
    // Still has 90 ms to go when the other tween's callback removes their common target. It must
    // end without touching the object.
    tweens.to(*r, {.x = 50.0}, {.time = 100});
    tweens.update(10);
    // From here on the test looks only at the stage and the tweens, and no longer uses r.
    stage.collect();
    tweens.update(20);
    EXPECT_EQ(stage.child_count(), 0u);
    EXPECT_EQ(tweens.active_count(), 0u);
}

TEST(Tweens, ExceptionInOnCompleteIsReported) {
    Tweens tweens;
    Rect r(10, 10);
    int errors = 0;
    tweens.on_error = [&](std::exception_ptr) { ++errors; };
    tweens.to(r, {.x = 1.0}, {.time = 10, .on_complete = [](DisplayObject&) {
                                  throw std::runtime_error("boom");
                              }});
    // The final value is written even though the callback throws, and the exception reaches
    // on_error instead of the caller of update.
    tweens.update(10);
    EXPECT_EQ(errors, 1);
    EXPECT_DOUBLE_EQ(r.x(), 1);
}

TEST(Tweens, ZeroTimeJumpsAtTheNextUpdate) {
    Tweens tweens;
    Rect r(10, 10);
    tweens.to(r, {.x = 7.0}, {.time = 0});
    EXPECT_DOUBLE_EQ(r.x(), 0);
    // Creating the tween changes nothing; the jump happens in the next update, even with the clock
    // still at 0.
    tweens.update(0);
    EXPECT_DOUBLE_EQ(r.x(), 7);
}

TEST(Tweens, CancelAllSparesTweensMarkedToSurviveIt) {
    Tweens tweens;
    Rect r(10, 10);
    tweens.to(r, {.x = 100.0}, {.time = 100});
    tweens.to(r, {.y = 100.0}, {.time = 100, .survives_cancel_all = true});
    // Both forms, for every target and for one target, must spare the marked tween. The x tween is
    // dropped before its first update, so x stays 0.
    tweens.cancel_all();
    tweens.cancel_all(r);
    tweens.update(100);
    EXPECT_EQ(r.x(), 0);
    EXPECT_EQ(r.y(), 100);
}

}  // namespace
}  // namespace engine
