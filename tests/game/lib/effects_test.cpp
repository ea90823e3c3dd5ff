/*
 * Plays frame sequences, scale pulses, the screen cover and the cutscene, and checks the state
 * each one leaves behind. Every test builds its own TestGame and starts its effect through
 * game.app. The effects progress when the test calls engine->advance, so an expectation holds for
 * the total time advanced up to that point. Results come back through callbacks that write to the
 * test's locals, or are read from the display object itself.
 */
#include <gtest/gtest.h>

#include "game/support/test_game.hpp"

using makeover::testing::TestGame;

namespace {

using Draws = std::vector<std::pair<int, bool>>;

TEST(FrameSequence, NotEndlessDrawsEachFrameOnceThenStops) {
    TestGame game;
    Draws draws;
    // Four frames at 50 need about 200 of the 1000 advanced below, so a sequence that failed to
    // stop would add extra pairs to draws.
    auto timer = game.app->effects().play_frame_sequence(
        50, {1, 2, 3, 4}, [&](int f, bool last) { draws.emplace_back(f, last); }, false);
    game.engine->advance(1000);
    EXPECT_EQ(draws, (Draws{{1, false}, {2, false}, {3, false}, {4, true}}));
    // A null handle and a cancelled timer both count as stopped.
    EXPECT_TRUE(!timer || timer->cancelled());
}

TEST(FrameSequence, EndlessStartsOverAfterTheLastFrame) {
    TestGame game;
    Draws draws;
    auto timer = game.app->effects().play_frame_sequence(
        50, {1, 2, 3, 4, 5}, [&](int f, bool last) { draws.emplace_back(f, last); }, true);
    // This is 360 in all, enough for seven draws at 50 apart. An eighth is possible if the first
    // frame is drawn at time zero, so the size is checked as a minimum and the list is then cut to
    // seven.
    game.engine->advance(50 * 7 + 10);
    ASSERT_GE(draws.size(), 7u);
    draws.resize(7);
    EXPECT_EQ(
        draws,
        (Draws{{1, false}, {2, false}, {3, false}, {4, false}, {5, true}, {1, false}, {2, false}}));
    ASSERT_TRUE(timer);
    timer->cancel();
    // The callback appends to the same vector, so one draw after the cancel would raise the size
    // above 7. The 500 advanced next would otherwise bring about ten.
    const size_t count = draws.size();
    game.engine->advance(500);
    EXPECT_EQ(draws.size(), count);
}

TEST(ScalePulse, OverlappingPulsesEndAtScaleOne) {
    TestGame game;
    auto* item = game.engine->stage().add<engine::Rect>(10, 10);
    auto& effects = game.app->effects();
    effects.scale_and_return(*item, 500, 1.1, 1.1);
    game.engine->advance(100);
    // The second pulse starts while the first has the item partly enlarged. If it took that scale
    // as the one to return to, the item would end above 1.
    effects.scale_and_return(*item, 500, 1.1, 1.1);
    ASSERT_NE(item->data<makeover::ScalePulse>(), nullptr);
    EXPECT_TRUE(item->data<makeover::ScalePulse>()->trans_to);
    // Now 500 after the first pulse began but 400 into the second, so the item must still be
    // enlarged.
    game.engine->advance(400);
    EXPECT_GT(item->x_scale(), 1.05);
    game.engine->advance(1500);
    EXPECT_DOUBLE_EQ(item->x_scale(), 1);
    EXPECT_DOUBLE_EQ(item->y_scale(), 1);
}

TEST(ScreenCover, SwallowsEveryTouchAndCoversTheBars) {
    makeover::testing::GameOptions wide;
    wide.pixel_width = 900;
    wide.pixel_height = 1400;  // letterboxed: bars above and below
    TestGame game(wide);
    int below = 0;
    auto* under = game.engine->stage().add<engine::Rect>(1000, 2000);
    // Both handlers count and then report the event as handled, so a touch or a tap that gets past
    // the cover shows up in below.
    under->on_touch = [&](const engine::TouchEvent&) { return ++below, true; };
    under->on_tap = [&](const engine::TapEvent&) { return ++below, true; };
    auto* cover = game.app->effects().create_screen_cover(game.engine->stage());
    const auto& screen = game.engine->screen();
    EXPECT_DOUBLE_EQ(cover->width(), screen.actual_content_width());
    EXPECT_DOUBLE_EQ(cover->height(), screen.actual_content_height());
    EXPECT_DOUBLE_EQ(cover->x(), screen.content_width / 2);
    EXPECT_NEAR(cover->alpha(), 0.65, 1e-9);
    game.tap(10, 10);
    game.tap(200, 300);
    EXPECT_EQ(below, 0);
}

TEST(Cutscene, RunsItsActionOnceItHasAppeared) {
    TestGame game;
    int runs = 0;
    game.app->cutscene().did_show_function = [&] { ++runs; };
    ASSERT_TRUE(game.engine->scenes().go_to(makeover::Cutscene::scene_name,
                                            engine::SceneEffect::fade, 100));
    // Half of the fade of 100 has passed, so the scene has not fully appeared and the action must
    // wait.
    game.engine->advance(50);
    EXPECT_EQ(runs, 0);
    game.engine->advance(100);
    EXPECT_EQ(runs, 1);
}

TEST(Cutscene, KeepsItsActionWhenTheSceneIsRemoved) {
    TestGame game;
    int runs = 0;
    game.app->cutscene().did_show_function = [&] { ++runs; };
    auto& scenes = game.engine->scenes();
    EXPECT_TRUE(scenes.go_to(makeover::Cutscene::scene_name, engine::SceneEffect::none));
    game.engine->advance(20);
    // Removal makes the second go_to show the scene afresh. The action was set once, so a count of
    // 2 means that neither the first run nor the removal cleared it.
    scenes.remove(makeover::Cutscene::scene_name);
    EXPECT_TRUE(scenes.go_to(makeover::Cutscene::scene_name, engine::SceneEffect::none));
    game.engine->advance(20);
    EXPECT_EQ(runs, 2);
}

}  // namespace
