/*
 * Checks how touches find their way from the input object to handlers on the stage. Tests place
 * squares, send touch phases at chosen points and compare the log that the handlers write with the
 * expected order. They cover hit testing from front to back, focus that overrides it, the rules
 * that turn a touch into a tap, and the hooks that restrict or block dispatch. One group of tests
 * changes the stage or throws from within a handler, to show that the dispatch survives it.
 */
#include <gtest/gtest.h>

#include <stdexcept>
#include <string>
#include <vector>

#include "engine/input.hpp"

namespace engine {
namespace {

using Log = std::vector<std::string>;

// There is no default case, so a compiler can warn when a phase is added; the last return serves
// values outside the enum.
std::string phase_name(TouchPhase p) {
    switch (p) {
        case TouchPhase::began:
            return "began";
        case TouchPhase::moved:
            return "moved";
        case TouchPhase::ended:
            return "ended";
        case TouchPhase::cancelled:
            return "cancelled";
    }
    return "?";
}

class InputTest : public testing::Test {
  protected:
    // A 100 x 100 square centred on (x, y), logging "<name> <phase>" and answering `consume`.
    Rect* square(Group& parent, const std::string& name, double x, double y, bool consume = false) {
        auto* r = parent.add<Rect>(100, 100);
        r->set_position(x, y);
        listen(*r, name, consume);
        return r;
    }
    void listen(DisplayObject& o, const std::string& name, bool consume) {
        // The handler sits in the object it captures by reference, so that reference lives as long
        // as the handler is attached. The target must be the listening object itself, also when
        // that is a group whose child was hit.
        o.on_touch = [this, name, consume, &o](const TouchEvent& e) {
            EXPECT_EQ(e.target, &o);
            log.push_back(name + " " + phase_name(e.phase));
            return consume;
        };
    }
    // Each call moves the clock on by 16 ms, so a began and ended sent one after the other are
    // close enough in time to be a tap.
    void touch(TouchPhase p, double x, double y, int id = 1) {
        input.touch(p, x, y, id, time);
        time += 16;
    }

    // The stage comes before the input because members are built in order and the input is
    // constructed from the stage.
    Stage stage;
    Input input{stage};
    Log log;
    double time = 0;
};

TEST_F(InputTest, FrontToBackThenTheGroupAfterItsHitChildren) {
    auto* group = stage.add<Group>();
    listen(*group, "group", false);
    square(*group, "back", 100, 100);
    square(*group, "front", 120, 120);
    // This square spans 350 to 450 and misses the point (110, 110). The other three cover it: back
    // from 50 to 150, front from 70 to 170 and top from 60 to 160. Later siblings lie in front, so
    // top hears first, and the group follows its own children.
    square(stage, "elsewhere", 400, 400);
    square(stage, "top", 110, 110);
    touch(TouchPhase::began, 110, 110);
    EXPECT_EQ(log, (Log{"top began", "front began", "back began", "group began"}));
}

TEST_F(InputTest, ConsumingStopsTheDispatch) {
    square(stage, "back", 100, 100);
    square(stage, "middle", 100, 100, true);
    // The front square does not consume, so the touch goes on to the middle one, which does; the
    // back one hears nothing.
    square(stage, "front", 100, 100);
    touch(TouchPhase::began, 100, 100);
    EXPECT_EQ(log, (Log{"front began", "middle began"}));
}

TEST_F(InputTest, ObjectsWithoutListenerOrNotUnderThePointAreSkipped) {
    square(stage, "back", 100, 100);
    // Without a handler, this square neither logs nor shields the one behind it.
    auto* silent = stage.add<Rect>(100, 100);
    silent->set_position(100, 100);
    square(stage, "far", 300, 100);
    touch(TouchPhase::began, 100, 100);
    EXPECT_EQ(log, (Log{"back began"}));
}

// One row of the table: three properties set on a square, and whether a touch at its centre should
// reach it.
struct VisibilityCase {
    bool visible;
    double alpha;
    bool hit_testable;
    bool reached;
};

class InputVisibility : public InputTest, public testing::WithParamInterface<VisibilityCase> {};

TEST_P(InputVisibility, HiddenObjectsTakePartOnlyWhenHitTestable) {
    const auto& c = GetParam();
    auto* r = square(stage, "r", 100, 100);
    r->set_visible(c.visible);
    r->set_alpha(c.alpha);
    r->set_hit_testable(c.hit_testable);
    touch(TouchPhase::began, 100, 100);
    EXPECT_EQ(!log.empty(), c.reached);
}

// Being invisible or having alpha 0 is each enough to take an object out of hit testing, and the
// hit testable flag brings it back in both cases.
INSTANTIATE_TEST_SUITE_P(Cases, InputVisibility,
                         testing::Values(VisibilityCase{true, 1, false, true},
                                         VisibilityCase{false, 1, false, false},
                                         VisibilityCase{true, 0, false, false},
                                         VisibilityCase{false, 1, true, true},
                                         VisibilityCase{true, 0, true, true}),
                         [](const auto& info) { return "case_" + std::to_string(info.index); });

TEST_F(InputTest, ChildrenOfAnInvisibleGroupAreNotReached) {
    auto* group = stage.add<Group>();
    square(*group, "child", 100, 100);
    // The child itself stays visible. It is the hidden parent that keeps the touch away from it.
    group->set_visible(false);
    touch(TouchPhase::began, 100, 100);
    EXPECT_TRUE(log.empty());
}

TEST_F(InputTest, FocusSendsTheRestOfTheTouchToOneObjectWhereverTheFingerIs) {
    auto* held = square(stage, "held", 100, 100);
    square(stage, "other", 300, 300);
    // This replaces the handler set by square(). The start coordinates must stay at (100, 100)
    // even for events sent at (300, 300).
    held->on_touch = [&](const TouchEvent& e) {
        EXPECT_EQ(e.target, held);
        EXPECT_EQ(e.x_start, 100);
        EXPECT_EQ(e.y_start, 100);
        log.push_back("held " + phase_name(e.phase));
        if (e.phase == TouchPhase::began)
            input.set_focus(held);
        return true;
    };
    touch(TouchPhase::began, 100, 100);
    // This point lies over the other square, yet the focused one must get the event.
    touch(TouchPhase::moved, 300, 300);
    touch(TouchPhase::ended, 300, 300);
    EXPECT_EQ(log, (Log{"held began", "held moved", "held ended"}));
    // The focus ends with its touch.
    EXPECT_EQ(input.focus(), nullptr);
    touch(TouchPhase::began, 300, 300);
    EXPECT_EQ(log.back(), "other began");
}

TEST_F(InputTest, ReleasedFocusGoesBackToHitTesting) {
    auto* held = square(stage, "held", 100, 100);
    square(stage, "other", 300, 300);
    touch(TouchPhase::began, 100, 100);
    // Focus can also be set between two events of a touch, not just from inside a handler.
    input.set_focus(held);
    touch(TouchPhase::moved, 300, 300);
    input.release_focus();
    // The same point as the move before, but with the focus released it now reaches the square
    // under the finger.
    touch(TouchPhase::moved, 300, 300);
    EXPECT_EQ(log, (Log{"held began", "held moved", "other moved"}));
}

TEST_F(InputTest, FocusedObjectThatDiesFallsBackToHitTesting) {
    auto* held = square(stage, "held", 100, 100);
    square(stage, "other", 300, 300);
    touch(TouchPhase::began, 100, 100);
    input.set_focus(held);
    stage.destroy_child(held);
    // After this the held pointer must not be used. The input has to notice that its focus is gone
    // and hit test the next move, rather than call into a dead object.
    stage.collect();
    touch(TouchPhase::moved, 300, 300);
    EXPECT_EQ(log, (Log{"held began", "other moved"}));
}

TEST_F(InputTest, SecondFingerIsIgnoredWhileOneIsDown) {
    square(stage, "r", 100, 100);
    touch(TouchPhase::began, 100, 100, 1);
    // The second finger's whole touch is dropped, not queued: its move and its end leave no line
    // and do not end the first finger's touch. Once the first is up, finger 2 may begin a touch of
    // its own.
    touch(TouchPhase::began, 100, 100, 2);
    touch(TouchPhase::moved, 100, 100, 2);
    touch(TouchPhase::ended, 100, 100, 2);
    touch(TouchPhase::moved, 100, 100, 1);
    touch(TouchPhase::ended, 100, 100, 1);
    EXPECT_EQ(log, (Log{"r began", "r moved", "r ended"}));
    touch(TouchPhase::began, 100, 100, 2);
    EXPECT_EQ(log.back(), "r began");
}

// Describes one touch that starts at (100, 100), with its duration in milliseconds and whether it
// should count as a tap.
struct TapCase {
    std::string name;
    std::vector<std::pair<double, double>> moves;  // between began at (100, 100) and ended
    double end_x, end_y, duration;
    bool tap;
};

class InputTaps : public InputTest, public testing::WithParamInterface<TapCase> {};

TEST_P(InputTaps, TapOnlyWhenTheTouchEndsNearItsStartSoonEnough) {
    const auto& c = GetParam();
    // Centred on the start, this spans -100 to 300 both ways, so even the drag to (150, 100) ends
    // on it. A missing tap is then due to the distance or the time, not to leaving the object.
    auto* r = stage.add<Rect>(400, 400);
    r->set_position(100, 100);
    std::vector<TapEvent> taps;
    r->on_tap = [&](const TapEvent& e) {
        EXPECT_EQ(e.target, r);
        taps.push_back(e);
        return true;
    };
    input.touch(TouchPhase::began, 100, 100, 1, 1000);
    for (auto [x, y] : c.moves)
        input.touch(TouchPhase::moved, x, y, 1, 1000 + c.duration / 2);
    input.touch(TouchPhase::ended, c.end_x, c.end_y, 1, 1000 + c.duration);
    // An assertion that stops the test here keeps taps[0] below from being read out of an empty
    // vector.
    ASSERT_EQ(taps.size(), c.tap ? 1u : 0u);
    if (c.tap) {
        EXPECT_EQ(taps[0].x, c.end_x);
        EXPECT_EQ(taps[0].time, 1000 + c.duration);
    }
}

// The wobble ends 6 units off on each axis and is still a tap. The drag that comes back ends
// exactly on its start but is none, because it had been 50 units away in between: the path counts,
// not just the end point.
INSTANTIATE_TEST_SUITE_P(Cases, InputTaps,
                         testing::Values(TapCase{"still", {}, 100, 100, 50, true},
                                         TapCase{"small_wobble", {{104, 103}}, 106, 106, 100, true},
                                         TapCase{"drag", {{150, 100}}, 150, 100, 100, false},
                                         TapCase{
                                             "drag_and_back", {{150, 100}}, 100, 100, 100, false},
                                         TapCase{"held_too_long", {}, 100, 100, 2000, false}),
                         [](const auto& info) { return info.param.name; });

TEST_F(InputTest, CancelledTouchIsNoTap) {
    auto* r = square(stage, "r", 100, 100);
    int taps = 0;
    // The comma operator counts the tap and then answers true, so the handler consumes it.
    r->on_tap = [&](const TapEvent&) { return ++taps, true; };
    touch(TouchPhase::began, 100, 100);
    touch(TouchPhase::cancelled, 100, 100);
    EXPECT_EQ(taps, 0);
}

TEST_F(InputTest, TapsAreDispatchedFrontToBackUntilConsumed) {
    auto* back = square(stage, "back", 100, 100);
    auto* front = square(stage, "front", 100, 100);
    auto* silent = stage.add<Rect>(100, 100);
    silent->set_position(100, 100);
    back->on_tap = [&](const TapEvent&) { return log.push_back("back tap"), true; };
    // Answering false passes the tap on to the square behind. The log shows that the ended phase
    // reaches every listener before the first tap is sent.
    front->on_tap = [&](const TapEvent&) { return log.push_back("front tap"), false; };
    touch(TouchPhase::began, 100, 100);
    touch(TouchPhase::ended, 100, 100);
    EXPECT_EQ(log, (Log{"front began", "back began", "front ended", "back ended", "front tap",
                        "back tap"}));
}

TEST_F(InputTest, DispatchRootRestrictsToTheOverlay) {
    square(stage, "below", 100, 100);
    auto* overlay = stage.add<Group>();
    square(*overlay, "overlay", 300, 300);
    // The square below lies under the first touch but outside the overlay, so that touch reaches
    // no one at all.
    input.dispatch_root = [&] { return overlay; };
    touch(TouchPhase::began, 100, 100);
    touch(TouchPhase::ended, 100, 100);
    touch(TouchPhase::began, 300, 300);
    EXPECT_EQ(log, (Log{"overlay began"}));
}

TEST_F(InputTest, BlockedDropsNewTouchesButTheHolderHearsTheEnd) {
    auto* held = square(stage, "held", 100, 100);
    square(stage, "other", 300, 300);
    bool blocked = false;
    // The hook reads a local flag, so the test can switch blocking on and off in the middle of a
    // touch.
    input.blocked = [&] { return blocked; };
    touch(TouchPhase::began, 100, 100);
    input.set_focus(held);
    blocked = true;
    // While blocked, the holder is not told of the move but still gets the end, so it can let go
    // of what it holds. The touch that begins while blocked is dropped from start to finish.
    touch(TouchPhase::moved, 300, 300);
    touch(TouchPhase::ended, 300, 300);
    touch(TouchPhase::began, 300, 300);
    touch(TouchPhase::ended, 300, 300);
    blocked = false;
    touch(TouchPhase::began, 300, 300);
    EXPECT_EQ(log, (Log{"held began", "held ended", "other began"}));
}

TEST_F(InputTest, HandlerExceptionIsReportedAndEndsThatDispatch) {
    square(stage, "back", 100, 100);
    auto* front = square(stage, "front", 100, 100);
    front->on_touch = [](const TouchEvent&) -> bool { throw std::runtime_error("boom"); };
    int errors = 0;
    // The exception goes to this hook and not to the caller of touch(). The empty log shows that
    // the square behind was not tried after the throw.
    input.on_error = [&](std::exception_ptr) { ++errors; };
    touch(TouchPhase::began, 100, 100);
    EXPECT_EQ(errors, 1);
    EXPECT_TRUE(log.empty());
    touch(TouchPhase::ended, 100, 100);  // the touch itself goes on
    EXPECT_EQ(errors, 2);
}

TEST_F(InputTest, HandlerMayRemoveItselfAndObjectsBelow) {
    auto* back = square(stage, "back", 100, 100);
    auto* front = square(stage, "front", 100, 100);
    // The pointers captured by value are read after on_touch has been cleared, so the dispatch
    // must keep the running function alive until it returns. The handler answers false, yet the
    // back square must not be called, as it has left the stage by then.
    front->on_touch = [&, front, back](const TouchEvent&) {
        log.push_back("front");
        front->on_touch = nullptr;  // the running handler replaces itself
        back->remove_self();
        front->remove_self();
        return false;
    };
    touch(TouchPhase::began, 100, 100);
    EXPECT_EQ(log, (Log{"front"}));
    EXPECT_EQ(stage.child_count(), 0u);
}

TEST_F(InputTest, SameFingerBeginningAgainCancelsTheTouchWhoseEndWasLost) {
    auto* held = square(stage, "held", 100, 100);
    square(stage, "other", 300, 300);
    touch(TouchPhase::began, 100, 100);
    input.set_focus(held);
    // Finger 1 begins again with no end in between. The old touch is closed with a cancelled phase
    // to its focus holder, and only then does the new one hit test and reach the other square.
    touch(TouchPhase::began, 300, 300);
    EXPECT_EQ(log, (Log{"held began", "held cancelled", "other began"}));
}

TEST_F(InputTest, NoTapWhenTheEndedHandlerStartsATransition) {
    auto* r = square(stage, "r", 100, 100);
    bool blocked = false;
    input.blocked = [&] { return blocked; };
    // The tap would follow the ended phase, so the blocked hook has to be asked again after the
    // handlers have run. Asking only at the start of the event would let the tap through.
    r->on_touch = [&](const TouchEvent& e) {
        if (e.phase == TouchPhase::ended)
            blocked = true;  // as a handler going to another scene would
        return true;
    };
    int taps = 0;
    r->on_tap = [&](const TapEvent&) { return ++taps, true; };
    touch(TouchPhase::began, 100, 100);
    touch(TouchPhase::ended, 100, 100);
    EXPECT_EQ(taps, 0);
}

}  // namespace
}  // namespace engine
