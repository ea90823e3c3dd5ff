// Swiping the spa's desk through its six tool sets, driven by scripts.
#include "game/scenes/spa/spa_run.hpp"

namespace makeover::testing {
namespace {

// The catalogue key of the dot each pair shows.
std::vector<std::string> shown_dots(const Spa& spa) {
    std::vector<std::string> keys;
    auto* dots = spa.low_nav_group.get();
    for (size_t i = 0; dots && i < dots->child_count(); ++i) {
        auto* pair = dynamic_cast<engine::Group*>(dots->child_at(i));
        // The last child of a pair is read as the dot on view. An entry that is not a group gives
        // an empty key, so index i still stands for set i + 1 and a broken pair fails the
        // comparison.
        keys.push_back(pair ? pair->child_at(pair->child_count() - 1)->key : "");
    }
    return keys;
}

TEST(SpaDesk, HoldsSixSetsSpacedByAQuarterMoreThanTheWidth) {
    SpaRun run;
    auto& spa = run.spa();
    auto* items = spa.desk_items_group.get();
    ASSERT_EQ(items->child_count(), 6u);
    const double w = run.game.engine->screen().actual_content_width();
    for (size_t i = 0; i < 6; ++i) {
        // The sets lie side by side from x = 0. With a content width of 320 they would start at 0,
        // 400, 800 and so on up to 2000, so a quarter of a screen separates neighbours.
        EXPECT_DOUBLE_EQ(items->child_at(i)->x(), 1.25 * w * double(i));
        EXPECT_EQ(items->child_at(i)->key, spa.item_names[i]);
    }
    EXPECT_EQ(shown_dots(spa)[0], "circle_active.png");
    for (size_t i = 1; i < 6; ++i)
        EXPECT_EQ(shown_dots(spa)[i], "circle_inactive.png");
}

TEST(SpaDesk, ToolsHaveTheirPicturesEmittersAndCollisionRectangles) {
    SpaRun run;
    auto* hose = dynamic_cast<engine::Group*>(run.tool(SpaTool::hose));
    ASSERT_NE(hose, nullptr);
    auto& data = *hose->data<SpaToolData>();
    ASSERT_TRUE(data.water_effect && data.hose_active && data.hose_inactive && data.reflection);
    EXPECT_EQ(hose->child_at(0), data.water_effect.get());
    EXPECT_EQ(data.water_effect->x(), -20);
    EXPECT_EQ(data.water_effect->y(), -40);
    EXPECT_FALSE(data.water_effect->running());
    EXPECT_FALSE(data.hose_active->visible());
    // The picture of the hose in use is hidden at rest but still takes touches, so visibility and
    // hit testing must be kept apart here.
    EXPECT_TRUE(data.hose_active->hit_testable());
    EXPECT_EQ(data.collision_rect->x(), -40);
    EXPECT_FALSE(data.collision_rect->visible());

    // tool() searches just the set in view, so the powder can't be found until the desk has slid
    // to set 6.
    run.go_to_set(6);
    auto* powder = run.tool(SpaTool::powder);
    ASSERT_NE(powder, nullptr);
    auto& p = *powder->data<SpaToolData>();
    ASSERT_TRUE(p.powder_effect);
    EXPECT_EQ(p.powder_effect->rotation(), 180);
    EXPECT_EQ(p.powder_effect->y(), -20);
    EXPECT_FALSE(p.powder_effect->running());
}

TEST(SpaDesk, AFlickLeftShowsTheNextSetWithASoundAndMovesTheDots) {
    SpaRun run;
    auto& spa = run.spa();
    // Three steps of 4 units move the finger 12 units in all, and that is enough. The size of a
    // step decides, not the distance: the slow drag in the table below covers 90 units in steps of
    // 3 and changes nothing.
    run.run(run.swipe(-4));
    EXPECT_EQ(spa.current_item_set_index, 2);
    EXPECT_EQ(spa.current_itemset_name, "exfoliator_hose");
    EXPECT_EQ(run.sound_count("desk_swipe"), 1u);
    const double w = run.game.engine->screen().actual_content_width();
    EXPECT_DOUBLE_EQ(spa.desk_items_group->x(), -1.25 * w);
    EXPECT_EQ(shown_dots(spa)[0], "circle_inactive.png");
    EXPECT_EQ(shown_dots(spa)[1], "circle_active.png");
    run.run(run.swipe(5));
    EXPECT_EQ(spa.current_item_set_index, 1);
    EXPECT_EQ(spa.desk_items_group->x(), 0);
}

struct SwipeCase {
    const char* name;
    int start_set;
    double step;
    int moves;
    int expected_set;
};

TEST(SpaDesk, SlowDragsTapsAndSwipesPastTheEndsSpringBackSilently) {
    // The tap row has no moves, yet swipe() still sends one move at the starting point, so a move
    // of zero length must not count as a flick either. The last two rows are fast enough to flick
    // but have no set to go to.
    const SwipeCase cases[] = {
        {"slow drag", 1, -3, 30, 1},
        {"tap", 1, 0, 0, 1},
        {"right at the first set", 1, 10, 3, 1},
        {"left at the last set", 6, -10, 3, 6},
    };
    for (const auto& c : cases) {
        SpaRun run;
        run.go_to_set(c.start_set);
        // Going to set 6 takes five flicks that sound themselves, so the count is taken after them
        // and compared, not expected to be zero.
        const size_t swipes = run.sound_count("desk_swipe");
        run.run(run.swipe(c.step, c.moves));
        auto& spa = run.spa();
        EXPECT_EQ(spa.current_item_set_index, c.expected_set) << c.name;
        EXPECT_EQ(run.sound_count("desk_swipe"), swipes) << c.name;
        const double w = run.game.engine->screen().actual_content_width();
        EXPECT_DOUBLE_EQ(spa.desk_items_group->x(), -1.25 * w * (c.expected_set - 1)) << c.name;
    }
}

TEST(SpaDesk, ATouchOnAToolNeverSlidesTheDesk) {
    SpaRun run;
    auto* cleanser = run.tool(SpaTool::cleanser);
    const auto at = SpaRun::origin_of(*cleanser);
    std::ostringstream s;
    s << "touch began " << at.x << " " << at.y << "\n";
    // Steps of 10 units are as fast as the flicks go_to_set() uses. The desk stays put here
    // because the touch began on a tool.
    for (int i = 1; i <= 4; ++i)
        s << "touch moved " << at.x - 10 * i << " " << at.y << "\n";
    s << "touch ended " << at.x - 40 << " " << at.y << "\nwait 600\n";
    run.run(s.str());
    EXPECT_EQ(run.spa().current_item_set_index, 1);
    EXPECT_EQ(run.spa().desk_items_group->x(), 0);
}

TEST(SpaDesk, ChangingTheSetRemovesTheCanvasAndKeepsTheFace) {
    SpaRun run;
    auto& spa = run.spa();
    run.run(run.drag_over(*run.tool(SpaTool::cleanser), run.record("cleanser_mask"), 2));
    run.run(run.drag_over(*run.tool(SpaTool::hose), run.record("cleanser_mask"), 5));
    ASSERT_TRUE(spa.current_makeup);
    // Read after the hose has worked, so the dirt is already below 1. Losing the canvas must
    // neither restore it nor finish the cleaning.
    const double dirt = spa.face.dirt->alpha();
    run.run(run.swipe(-10));
    EXPECT_FALSE(spa.current_makeup);
    EXPECT_EQ(spa.face_mask_group->child_count(), 0u);
    EXPECT_EQ(spa.face.dirt->alpha(), dirt);
}

}  // namespace
}  // namespace makeover::testing
