// Gems added to the face from the side menu and dragged about on it.
#include <gtest/gtest.h>

#include <cmath>

#include "game/scenes/makeup/tools_support.hpp"

namespace makeover::testing {
namespace {

// Adds gems to the head through MakeupGems, removes them and drags one, reading the results from
// the scene's gems group. The group's order is the order of adding, so its last child is the one
// that the stop item removes. MakeupGems objects are made afresh at will, as the gems and the
// state of a drag live in the scene.
TEST(MakeupGems, SixteenAtMostAtWholePlacesOnTheHeadAndTheStopItemTakesTheLast) {
    MakeupRun run;
    MakeupGems gems(run.game.app->scene_context(), run.makeup());
    const auto head = run.makeup().head->content_bounds();
    std::vector<engine::DisplayObject*> added;
    for (int i = 1; i <= 16; ++i) {
        engine::DisplayObject* gem = gems.add_gem("gem_accessory_" + std::to_string(i % 4 + 1));
        ASSERT_NE(gem, nullptr);
        // A gem's x and y count within its parent, so they are converted before being compared
        // with the head's bounds on the screen.
        const auto at = gem->parent()->local_to_content({gem->x(), gem->y()});
        EXPECT_EQ(at.x, std::round(at.x));
        EXPECT_EQ(at.y, std::round(at.y));
        EXPECT_TRUE(at.x >= head.x_min && at.x <= head.x_max);
        EXPECT_TRUE(at.y >= head.y_min && at.y <= head.y_max);
        added.push_back(gem);
    }
    EXPECT_EQ(gems.add_gem("gem_accessory_1"), nullptr);
    auto& group = *run.makeup().gems_group;
    EXPECT_EQ(group.child_count(), 16u);
    gems.remove_last_gem();
    ASSERT_EQ(group.child_count(), 15u);
    // The fifteenth gem is now the last, which shows that the sixteenth was removed and not an
    // earlier one.
    EXPECT_EQ(group.child_at(14), added[14]);
}

TEST(MakeupGems, StopItemWithoutGemsDoesNothing) {
    MakeupRun run;
    MakeupGems(run.game.app->scene_context(), run.makeup()).remove_last_gem();
    EXPECT_EQ(run.makeup().gems_group->child_count(), 0u);
}

TEST(MakeupGems, AGemDraggedPastTheHeadStopsWhereItLastMetIt) {
    MakeupRun run;
    MakeupGems gems(run.game.app->scene_context(), run.makeup());
    engine::DisplayObject* gem = gems.add_gem("gem_accessory_1");
    ASSERT_NE(gem, nullptr);
    const auto head = run.makeup().head->content_bounds();
    // Hands events straight to gem_touch, so the gem gets them even when the finger has left it.
    // Each goes through a new MakeupGems, so the drag must be remembered on the gem itself.
    auto send = [&](engine::TouchPhase phase, double x, double y) {
        engine::TouchEvent e;
        e.phase = phase;
        e.x = x;
        e.y = y;
        e.target = gem;
        MakeupGems(run.game.app->scene_context(), run.makeup()).gem_touch(*gem, e);
    };
    const auto start = MakeupRun::centre_of(*gem);
    send(engine::TouchPhase::began, start.x, start.y);
    double x = start.x;
    // Moves in steps of 5 until the finger is 400 units past the head, far enough that a gem still
    // following would be well clear of it.
    for (; x < head.x_max + 400; x += 5)
        send(engine::TouchPhase::moved, x, start.y);
    const auto box = gem->content_bounds();
    EXPECT_LE(box.x_min, head.x_max);
    // The gem must also have followed as far as the edge: 6 allows for one step of 5 and a unit to
    // spare.
    EXPECT_GT(box.x_max, head.x_max - 6);
    send(engine::TouchPhase::ended, x, start.y);
    // The end of the touch closes the drag, even with the finger far off the head.
    EXPECT_FALSE(gem->data<Drag>()->move_began);
}

}  // namespace
}  // namespace makeover::testing
