// The spa's treatment tools dragged onto the face, driven by scripts.
#include "game/scenes/spa/spa_run.hpp"

namespace makeover::testing {
namespace {

// The hose passes over the face with no canvas laid down, so the dirt keeps its full alpha and
// none is created. The tap event is still counted, because the report comes from handling the tool
// and not from any effect on the face.
TEST(SpaTools, TheHoseBeforeTheCleanserDoesNothing) {
    SpaRun run;
    run.run(run.drag_over(*run.tool(SpaTool::hose), run.record("cleanser_mask"), 10));
    EXPECT_EQ(run.spa().face.dirt->alpha(), 1);
    EXPECT_FALSE(run.spa().current_makeup);
    EXPECT_EQ(run.event_count("makeup", "table_hose_tapped"), 1u);
}

// One tool's expected pose while held. `set` counts from 1, as go_to_set() takes it. Frame 1 is
// also the frame expected after release, so a row holding 1 says that the tool leaves the eyes as
// they were, and a rotation of 0 says that it does not turn.
struct HoldCase {
    int set;
    SpaTool tool;
    double held_rotation;
    int held_eyelid_frame;
};

TEST(SpaTools, ToolsInHandTurnAndCloseTheEyesAndComeBackUpright) {
    const HoldCase cases[] = {
        {1, SpaTool::cleanser, 35, 5}, {2, SpaTool::exfoliator, -115, 5}, {4, SpaTool::gel, 35, 5},
        {1, SpaTool::hose, 0, 5},      {3, SpaTool::tweezers, 35, 1},     {5, SpaTool::mist, 0, 1},
        {6, SpaTool::powder, -180, 1},
    };
    // A fresh run for each row keeps one tool's canvas, page or eyelid state from reaching the
    // next.
    for (const auto& c : cases) {
        SpaRun run;
        run.go_to_set(c.set);
        auto* tool = run.tool(c.tool);
        ASSERT_NE(tool, nullptr) << c.set;
        // Taken before the touch, since the origin moves with the drag; the last two checks
        // compare against it to show that the tool came home.
        const auto rest = SpaRun::origin_of(*tool);
        // The wait lets the turn and the eyelids finish, as rotation and frame are compared with
        // their end values and not with a point on the way.
        run.run(run.hold_over(*tool, {rest.x - 30, rest.y - 200}, 1) + "wait 400\n");
        EXPECT_DOUBLE_EQ(tool->rotation(), c.held_rotation) << c.set;
        EXPECT_EQ(run.spa().current_eyelid_frame, c.held_eyelid_frame) << c.set;
        EXPECT_FALSE(tool->data<SpaToolData>()->reflection->visible()) << c.set;
        // The release point is far from the tool's place on purpose: where the finger lifts must
        // not decide where the tool ends up.
        run.run("touch ended 0 0\nwait 600\n");
        EXPECT_EQ(tool->rotation(), 0) << c.set;
        EXPECT_EQ(run.spa().current_eyelid_frame, 1) << c.set;
        EXPECT_TRUE(tool->data<SpaToolData>()->reflection->visible()) << c.set;
        EXPECT_DOUBLE_EQ(SpaRun::origin_of(*tool).x, rest.x) << c.set;
        EXPECT_DOUBLE_EQ(SpaRun::origin_of(*tool).y, rest.y) << c.set;
    }
}

// Pins the wear per move at 0.03 and the floor at 0. Thirty-three working moves leave 1 - 33 *
// 0.03 = 0.01; a thirty-fourth would give -0.02 and has to stop at 0 instead.
TEST(SpaTools, ThirtyFourHoseMovesOverTheCleanserTakeTheDirtAwayAndNoFurther) {
    SpaRun run;
    auto& spa = run.spa();
    run.run(run.drag_over(*run.tool(SpaTool::cleanser), run.record("cleanser_mask"), 3));
    ASSERT_TRUE(spa.current_makeup);
    EXPECT_EQ(spa.current_makeup->image_name, "cleanser_mask");
    EXPECT_EQ(run.event_count("makeup", "table_cleanser_tapped"), 1u);
    auto* hose = run.tool(SpaTool::hose);
    // With 33 asked for, hold_over() writes 34 moves to the target: the first only brings the hose
    // there, and the other 33 wear the dirt.
    run.run(run.hold_over(*hose, run.record("cleanser_mask"), 33));
    EXPECT_NEAR(spa.face.dirt->alpha(), 0.01, 1e-9);
    // This move leaves the face, yet it still takes the last of the dirt, so a move counts for the
    // place the hose held before it.
    run.run("touch moved 0 0\n");
    EXPECT_EQ(spa.face.dirt->alpha(), 0);
    run.run("touch ended 0 0\nwait 400\n");
    // Ten more moves over dirt already at 0 must not push the alpha below it. The freckles stay at
    // 1 because the cleanser's canvas lets the hose work on the dirt alone.
    run.run(run.drag_over(*hose, run.record("cleanser_mask"), 10));
    EXPECT_EQ(spa.face.dirt->alpha(), 0);
    EXPECT_EQ(spa.face.freckles->alpha(), 1);
    EXPECT_GE(run.sound_count("shower"), 1u);
}

TEST(SpaTools, AHoseInHandShowsTheHoseAndItsWaterAndPutsThemBack) {
    SpaRun run;
    auto* hose = run.tool(SpaTool::hose);
    auto& data = *hose->data<SpaToolData>();
    const auto rest = SpaRun::origin_of(*hose);
    // No wait follows the moves, so the swap of pictures and the running water have to be in place
    // as soon as the hose is in hand. The checks after the release mirror these one for one.
    run.run(run.hold_over(*hose, run.record("cleanser_mask"), 1));
    EXPECT_TRUE(data.hose_active->visible());
    EXPECT_FALSE(data.hose_inactive->visible());
    EXPECT_FALSE(data.reflection->visible());
    EXPECT_TRUE(data.water_effect->running());
    run.run("touch ended 0 0\nwait 400\n");
    EXPECT_FALSE(data.hose_active->visible());
    EXPECT_TRUE(data.hose_inactive->visible());
    EXPECT_TRUE(data.reflection->visible());
    EXPECT_FALSE(data.water_effect->running());
    EXPECT_EQ(SpaRun::origin_of(*hose).x, rest.x);
    EXPECT_EQ(SpaRun::origin_of(*hose).y, rest.y);
}

// A canvas belongs to the page it was made on. Turning the page drops it, while the dirt already
// washed off stays off, so the second pass with the hose must leave the alpha exactly as it was.
TEST(SpaTools, SlidingAwayAndBackTakesTheCanvasSoTheHoseDoesNothingAgain) {
    SpaRun run;
    auto& spa = run.spa();
    run.run(run.drag_over(*run.tool(SpaTool::cleanser), run.record("cleanser_mask"), 1));
    run.run(run.drag_over(*run.tool(SpaTool::hose), run.record("cleanser_mask"), 5));
    const double dirt = spa.face.dirt->alpha();
    EXPECT_LT(dirt, 1);
    run.run(run.swipe(-10));
    run.run(run.swipe(10));
    // Without this check a swipe that failed to turn the page would leave the later lines testing
    // the wrong set.
    ASSERT_EQ(spa.current_item_set_index, 1);
    EXPECT_FALSE(spa.current_makeup);
    run.run(run.drag_over(*run.tool(SpaTool::hose), run.record("cleanser_mask"), 5));
    EXPECT_EQ(spa.face.dirt->alpha(), dirt);
}

TEST(SpaTools, TheExfoliatorAndHoseTakeTheFrecklesAndTheGelAndHoseNothing) {
    SpaRun run;
    auto& spa = run.spa();
    run.go_to_set(2);
    run.run(run.drag_over(*run.tool(SpaTool::exfoliator), run.record("exfoliator_mask"), 1));
    run.run(run.drag_over(*run.tool(SpaTool::hose), run.record("exfoliator_mask"), 10));
    // Ten working moves at 0.03 each: 1 - 0.3 = 0.7. The dirt is untouched, as the exfoliator's
    // canvas exposes only the freckles to the hose.
    EXPECT_NEAR(spa.face.freckles->alpha(), 0.7, 1e-9);
    EXPECT_EQ(spa.face.dirt->alpha(), 1);

    run.go_to_set(4);
    run.run(run.drag_over(*run.tool(SpaTool::gel), run.record("gel_mask"), 3));
    ASSERT_TRUE(spa.current_makeup);
    EXPECT_EQ(spa.current_makeup->image_name, "gel_mask");
    // The same ten moves over the gel change neither layer, and the canvas is still there
    // afterwards. The freckles stay at the 0.7 reached before, which shows that the earlier canvas
    // no longer plays a part.
    run.run(run.drag_over(*run.tool(SpaTool::hose), run.record("gel_mask"), 10));
    EXPECT_NEAR(spa.face.freckles->alpha(), 0.7, 1e-9);
    EXPECT_EQ(spa.face.dirt->alpha(), 1);
    EXPECT_TRUE(spa.current_makeup);
}

// Picks the tweezers up, waits for their turn and then brings their tip over every hair.
void pluck_all(SpaRun& run) {
    // The tweezers' set must be in view before the call: tool() searches only the current set, and
    // its result is used without a check.
    auto* tweezers = run.tool(SpaTool::tweezers);
    const auto at = SpaRun::origin_of(*tweezers);
    // The tip's position depends on the rotation, so the turn has to be over before the tip is
    // measured; measured earlier, the offsets would miss the hairs.
    run.run("touch began " + std::to_string(at.x) + " " + std::to_string(at.y) + "\ntouch moved " +
            std::to_string(at.x + 1) + " " + std::to_string(at.y) + "\nwait 400\n");
    auto* rect = tweezers->data<SpaToolData>()->collision_rect.get();
    const auto tip = SpaRun::centre_of(*rect);
    const auto origin = SpaRun::origin_of(*tweezers);
    // Touch position minus tool position is the same throughout the drag.
    const double off_x = (at.x + 1) - origin.x + (origin.x - tip.x);
    // The tool's origin cancels out, leaving touch minus tip. With the finger at (101, 50) and the
    // tip at (90, 20) the offset is (11, 30), so a hair at (200, 80) needs a touch at (211, 110).
    const double off_y = at.y - origin.y + (origin.y - tip.y);
    std::vector<engine::Point> hairs;
    // All centres are collected before the first pluck, because plucked hairs leave this group and
    // would shift the indices and the count during the loop.
    auto* group = run.spa().face.eyebrow_hairs_group.get();
    for (size_t i = 0; i < group->child_count(); ++i)
        hairs.push_back(SpaRun::centre_of(*group->child_at(i)));
    std::ostringstream s;
    for (const auto& h : hairs)
        s << "touch moved " << h.x + off_x << " " << h.y + off_y << "\n";
    // One more move follows the last hair before the touch ends, so that hair gets a move after it
    // just as the others do.
    s << "touch moved " << at.x << " " << at.y << "\ntouch ended 0 0\n";
    run.run(s.str());
}

TEST(SpaTools, PluckingEveryHairPlaysTheEyebrowVoiceOnce) {
    SpaRun run;
    run.go_to_set(3);
    pluck_all(run);
    auto& spa = run.spa();
    EXPECT_GE(run.sound_count("tweezers"), 1u);
    // The voice must not start with the last pluck. It is still silent right after the release and
    // has played once 600 ms later, when the group is empty.
    EXPECT_EQ(run.sound_count("voice_eyebrows"), 0u);
    run.run("wait 600\n");
    EXPECT_EQ(spa.face.eyebrow_hairs_group->child_count(), 0u);
    EXPECT_EQ(run.sound_count("voice_eyebrows"), 1u);
    auto& data = *run.tool(SpaTool::tweezers)->data<SpaToolData>();
    EXPECT_TRUE(data.tweezers_inactive->visible());
    EXPECT_FALSE(data.tweezers_active_open->visible());
    EXPECT_FALSE(data.tweezers_active_closed->visible());
    EXPECT_EQ(run.tool(SpaTool::tweezers)->rotation(), 0);
}

TEST(SpaTools, OneEyeStripStaysOnAndBothHideThePuffinessThreeSecondsAfterTheSecond) {
    SpaRun run;
    run.go_to_set(3);
    auto& spa = run.spa();
    auto* right = run.tool(SpaTool::eye_strip, 0);
    auto* left = run.tool(SpaTool::eye_strip, 1);
    ASSERT_EQ(right->data<SpaToolData>()->side, Side::right);
    // Five seconds is well past the three-second delay, so a single strip is shown to start no
    // countdown.
    run.run(run.drag_over(*right, run.record("eye_puffy_right"), 2) + "wait 5000\n");
    EXPECT_TRUE(spa.face.eye_strip_right->visible());
    EXPECT_TRUE(spa.face.eye_strip_right->data<EyeCover>()->is_on_eye);
    EXPECT_FALSE(right->visible());
    EXPECT_TRUE(spa.face.eye_puffy_right->visible());
    EXPECT_EQ(run.sound_count("eye_strips"), 1u);

    // A tap is enough: the strip flies to its eye.
    run.run(SpaRun::tap_at(SpaRun::centre_of(*left)) + "wait 320\n");
    EXPECT_TRUE(spa.face.eye_strip_left->visible());
    EXPECT_FALSE(left->visible());
    // The two waits bracket the moment: the puffiness is still there 3220 ms after the tap and
    // gone at 3420. The three seconds therefore run from the strip's arrival and not from the tap,
    // which would have ended them at 3000.
    run.run("wait 2900\n");
    EXPECT_TRUE(spa.face.eye_puffy_left->visible());
    run.run("wait 200\n");
    EXPECT_FALSE(spa.face.eye_puffy_left->visible());
    EXPECT_FALSE(spa.face.eye_puffy_right->visible());
    // The strips themselves go later than the puffiness, by fading out.
    run.run("wait 1100\n");
    EXPECT_EQ(spa.face.eye_strip_right->alpha(), 0);
}

TEST(SpaTools, CucumbersComeOffReappearOnTheDeskAndWorkAgain) {
    SpaRun run;
    run.go_to_set(5);
    auto& spa = run.spa();
    auto* right = run.tool(SpaTool::cucumber, 0);
    auto* left = run.tool(SpaTool::cucumber, 1);
    const auto right_home = SpaRun::origin_of(*right);
    // The second round repeats the same checks, so whatever the first leaves behind (a flag, an
    // alpha, a hidden desk slice) would show up as a failure here.
    for (int round = 0; round < 2; ++round) {
        run.run(SpaRun::tap_at(SpaRun::centre_of(*right)));
        run.run(run.drag_over(*left, run.record("eye_left_cucumber"), 3));
        EXPECT_TRUE(spa.face.eye_right_cucumber->visible()) << round;
        EXPECT_TRUE(spa.face.eye_left_cucumber->visible()) << round;
        EXPECT_FALSE(right->visible()) << round;
        run.run("wait 4100\n");
        EXPECT_FALSE(spa.face.eye_right_cucumber->visible()) << round;
        EXPECT_FALSE(spa.face.eye_left_cucumber->data<EyeCover>()->is_on_eye) << round;
        // The slice on the face is hidden but its alpha is back at 1; left at 0 it would be
        // invisible the next time it is put on.
        EXPECT_EQ(spa.face.eye_left_cucumber->alpha(), 1) << round;
        EXPECT_TRUE(right->visible()) << round;
        // The desk slice is back at its own place but only starting to fade in, and is fully
        // opaque after the next wait.
        EXPECT_LT(right->alpha(), 0.5) << round;
        EXPECT_EQ(SpaRun::origin_of(*right).x, right_home.x) << round;
        run.run("wait 2100\n");
        EXPECT_EQ(right->alpha(), 1) << round;
        EXPECT_EQ(left->alpha(), 1) << round;
    }
}

TEST(SpaTools, PowderReleasedTwiceWithinFiveSecondsSparklesOnce) {
    SpaRun run;
    run.go_to_set(6);
    auto& spa = run.spa();
    auto* powder = run.tool(SpaTool::powder);
    run.run(run.hold_over(*powder, {200, 300}, 2));
    EXPECT_TRUE(powder->data<SpaToolData>()->powder_effect->running());
    run.run("touch ended 0 0\nwait 400\n");
    EXPECT_FALSE(powder->data<SpaToolData>()->powder_effect->running());
    EXPECT_TRUE(spa.powder_magic_is_playing);
    EXPECT_TRUE(spa.powder_magic->running());
    EXPECT_EQ(run.sound_count("powder_sparkles"), 1u);
    // This release falls while the first sparkle still plays, so powder_magic_is_playing holds
    // back a second one and the sound count stays at 1. Once the flag clears, a further release
    // sparkles again.
    run.run(run.drag_over(*powder, {200, 300}, 2));
    EXPECT_EQ(run.sound_count("powder_sparkles"), 1u);
    run.run("wait 5000\n");
    EXPECT_FALSE(spa.powder_magic_is_playing);
    EXPECT_FALSE(spa.powder_magic->running());
    run.run(run.drag_over(*powder, {200, 300}, 2));
    EXPECT_EQ(run.sound_count("powder_sparkles"), 2u);
}

TEST(SpaTools, TheMistPickedUpWhileDryingPaintsOnTheDryingCanvas) {
    SpaRun run;
    run.go_to_set(5);
    auto& spa = run.spa();
    auto* mist = run.tool(SpaTool::mist);
    run.run(run.drag_over(*mist, run.record("mist"), 3));
    ASSERT_TRUE(spa.current_makeup);
    // Kept to tell whether the later canvas is the same object. It may be read only while the spa
    // still owns that canvas, so nothing uses it after the wait that removes it.
    PaintCanvas* first = spa.current_makeup.get();
    EXPECT_EQ(first->image_name, "mist");
    EXPECT_GT(spa.face.mist_effect->alpha(), 0);
    run.run("wait 1000\n");
    const double drying = first->alpha();
    EXPECT_LT(drying, 1);
    EXPECT_GT(drying, 0);
    ASSERT_TRUE(first->image && first->image->mask());
    const double stamped_x = first->image->mask()->x;
    const auto elsewhere = run.record("mist");
    run.run(run.drag_over(*mist, {elsewhere.x + 12, elsewhere.y}, 3));
    EXPECT_EQ(spa.current_makeup.get(), first);
    // The second drag aims 12 units further right, and the mask follows by the same 12, so the new
    // paint lands on the old canvas.
    EXPECT_NEAR(first->image->mask()->x, stamped_x + 12, 1e-6);
    // The fade is not begun afresh by the second drag. The canvas was still visible 1400 ms after
    // the first release, yet it is gone 1000 ms after the second.
    run.run("wait 600\n");
    EXPECT_FALSE(spa.current_makeup);
    EXPECT_EQ(spa.face_mask_group->child_count(), 0u);
    // The mist on the face outlasts its canvas and needs this extra time to fade.
    run.run("wait 1300\n");
    EXPECT_EQ(spa.face.mist_effect->alpha(), 0);
}

TEST(SpaTools, SlidingAwayWhileTheMistDriesTakesTheCanvasAndTheMistWithIt) {
    SpaRun run;
    run.go_to_set(5);
    auto& spa = run.spa();
    run.run(run.drag_over(*run.tool(SpaTool::mist), run.record("mist"), 3) + "wait 600\n");
    ASSERT_TRUE(spa.current_makeup);
    // Proves that the fade is under way; otherwise the swipe would not interrupt anything.
    EXPECT_LT(spa.current_makeup->alpha(), 1);
    // The page turns while the canvas still fades: its fade goes with it, and so does the mist.
    run.run(run.swipe(-10) + "wait 2500\n");
    EXPECT_EQ(spa.current_item_set_index, 6);
    EXPECT_FALSE(spa.current_makeup);
    EXPECT_EQ(run.game.engine->tweens().orphaned_count(), 0u);
    EXPECT_EQ(spa.face.mist_effect->alpha(), 0);
}

// Starts one delayed effect after another and leaves before they finish. Besides the closing
// checks, run() fails on a script error and the driver's message callback fails the test on any
// message.
TEST(SpaTools, LeavingInTheMiddleOfEveryTimerAndTweenRunsClean) {
    SpaRun run;
    run.run(run.drag_over(*run.tool(SpaTool::cleanser), run.record("cleanser_mask"), 2));
    run.run(run.hold_over(*run.tool(SpaTool::hose), run.record("cleanser_mask"), 2) +
            "touch ended 0 0\n");
    // Both swipes are built before either runs, so they share a start point found on the first
    // set. Each ends in a wait, which lets the page settle before the next begins.
    run.run(run.swipe(-10) + run.swipe(-10));
    auto* tweezers = run.tool(SpaTool::tweezers);
    run.run(SpaRun::tap_at(SpaRun::centre_of(*run.tool(SpaTool::eye_strip, 0))));
    run.run(SpaRun::tap_at(SpaRun::centre_of(*run.tool(SpaTool::eye_strip, 1))) + "wait 320\n");
    pluck_all(run);
    ASSERT_NE(tweezers, nullptr);
    run.run(run.swipe(-10) + run.swipe(-10));
    run.run(SpaRun::tap_at(SpaRun::centre_of(*run.tool(SpaTool::cucumber, 0))));
    run.run(SpaRun::tap_at(SpaRun::centre_of(*run.tool(SpaTool::cucumber, 1))) + "wait 320\n");
    auto* mist = run.tool(SpaTool::mist);
    run.run(run.hold_over(*mist, run.record("mist"), 2) + "touch ended 0 0\nwait 350\n");
    // Cuts the script off before its wait, so the scene is left while the page is still sliding.
    run.run(run.swipe(-10, 3).substr(0, run.swipe(-10, 3).find("wait")));
    run.spa().close_eyelids();
    // The stub for "home" removes the spa when it is created. The wait is longer than the delays
    // used in these tests, giving leftover timers the chance to fire with the scene gone.
    run.run("goto home\nwait 6000\n");
    EXPECT_EQ(run.scene(), nullptr);
    EXPECT_EQ(run.game.engine->scenes().current_name(), "home");
}

TEST(SpaTools, LeavingWhileHairsFallAndTheTweezersReturnRunsClean) {
    SpaRun run;
    run.go_to_set(3);
    pluck_all(run);
    run.run("goto home\nwait 6000\n");
    EXPECT_EQ(run.scene(), nullptr);
    // The voice would have played within 600 ms of the release, so silence after 6000 shows that
    // its timer went with the scene.
    EXPECT_EQ(run.sound_count("voice_eyebrows"), 0u);
}

TEST(SpaTools, LeavingDuringThePowderMagicAndAReturnRunsClean) {
    SpaRun run;
    run.go_to_set(6);
    auto* powder = run.tool(SpaTool::powder);
    run.run(run.drag_over(*powder, {200, 300}, 2));
    // The second release has no wait after it, so the powder is still on its way back, with the
    // sparkle playing, when the scene changes.
    run.run(run.hold_over(*powder, {200, 300}, 2) + "touch ended 0 0\n");
    run.run("goto home\nwait 6000\n");
    EXPECT_EQ(run.scene(), nullptr);
}

TEST(SpaTools, LeavingWithAToolInHandRunsClean) {
    SpaRun run;
    run.run(run.drag_over(*run.tool(SpaTool::cleanser), run.record("cleanser_mask"), 1));
    run.run(run.hold_over(*run.tool(SpaTool::hose), run.record("cleanser_mask"), 2));
    // The touch began on a tool of the spa and is moved and ended only after the scene has gone,
    // so the drag must not reach for the removed tool.
    run.run("goto home\nwait 400\ntouch moved 10 10\ntouch ended 10 10\nwait 6000\n");
    EXPECT_EQ(run.scene(), nullptr);
}

}  // namespace
}  // namespace makeover::testing
