// The makeup desk's tools, trays and gems reached through the game's input: each holds its own
// touch, and the desk beneath never hears a drag that started on one.
#include <gtest/gtest.h>

#include "game/scenes/makeup/tools_support.hpp"

namespace makeover::testing {
namespace {

// Plays touch scripts through the driver against a running makeup scene, so a tool, a tray and a
// gem compete with the desk for the same events. Each test then reads what the touch left behind:
// the page index, the file names in the game state, the menu state, or the input focus and the
// object's place. A sideways stroke also turns pages, so an unchanged page index shows that the
// pencil kept its touch.
TEST(MakeupToolsInput, APencilDraggedOverTheRightEyePaintsItAndLeavesTheDeskAlone) {
    MakeupRun run;
    run.go_to_page(2);
    engine::DisplayObject* pencil = MakeupRun::find_key(*run.page(2), "eyeliner_table_6");
    ASSERT_NE(pencil, nullptr);
    // Read before the drag begins, since the last checks expect the pencil back at this place.
    const double x = pencil->x(), y = pencil->y();
    ToolDrag drag(run, *pencil, true);
    drag.to({pencil->content_bounds().center_x(), pencil->content_bounds().y_min - 30});
    auto& m = run.makeup();
    ASSERT_TRUE(m.canvas(Layer::eyeliner, Side::right) && m.canvas(Layer::eyeliner, Side::left));
    const auto right = m.canvas(Layer::eyeliner, Side::right)->content_bounds();
    const auto left = m.canvas(Layer::eyeliner, Side::left)->content_bounds();
    engine::Bounds part = right;
    // Keeps the stroke off the left eye, whose file name must stay unset. With the left canvas
    // starting at 300 and the right one's centre at 250, the stroke's box ends at 296 at the
    // latest.
    if (left.x_min > right.center_x())
        part.x_max = std::min(part.x_max, left.x_min - 4);
    else
        part.x_min = std::max(part.x_min, left.x_max + 4);
    drag.across(part);
    drag.end();
    run.run("wait 600\n");
    EXPECT_EQ(m.current_item_set_index, 2);
    EXPECT_EQ(run.state().selected_eyeliner_right_file_name, "eyeliner_makeup_6_right");
    EXPECT_FALSE(run.state().selected_eyeliner_left_file_name);
    EXPECT_DOUBLE_EQ(pencil->x(), x);
    EXPECT_DOUBLE_EQ(pencil->y(), y);
}

TEST(MakeupToolsInput, TouchingTheCombOpensTheHairMenuAndAgainClosesIt) {
    MakeupRun run;
    engine::DisplayObject* comb = MakeupRun::find_key(*run.page(1), "hair_comb_table.png");
    ASSERT_NE(comb, nullptr);
    const auto at = MakeupRun::centre_of(*comb);
    std::ostringstream touch;
    touch << "touch began " << at.x << " " << at.y << "\ntouch moved " << at.x + 3 << " " << at.y
          << "\ntouch ended " << at.x + 3 << " " << at.y << "\nwait 500\n";
    const size_t sounds = run.sound_count("deskitem_selected");
    run.run(touch.str());
    auto* menu = run.makeup().accessory_menu.menu_group->data<SideMenuGroup>();
    EXPECT_EQ(menu->menu_state, "open");
    EXPECT_EQ(run.sound_count("deskitem_selected"), sounds + 1);
    // The same touch now closes the menu, and closing must not add a second selection sound.
    run.run(touch.str());
    EXPECT_NE(menu->menu_state, "open");
    EXPECT_EQ(run.sound_count("deskitem_selected"), sounds + 1);
}

TEST(MakeupToolsInput, AGemHoldsItsTouchAndStopsAtTheHeadsEdge) {
    MakeupRun run;
    engine::DisplayObject* gem =
        MakeupGems(run.game.app->scene_context(), run.makeup()).add_gem("gem_accessory_2");
    ASSERT_NE(gem, nullptr);
    const auto head = run.makeup().head->content_bounds();
    const auto start = MakeupRun::centre_of(*gem);
    std::ostringstream s;
    s << "touch began " << start.x << " " << start.y << "\n";
    for (double y = start.y; y > head.y_min - 300; y -= 6)
        s << "touch moved " << start.x << " " << y << "\n";
    run.run(s.str());
    // The script leaves the finger down, so the focus is checked before the release clears it.
    EXPECT_EQ(run.game.engine->input().focus(), gem);
    run.run("touch ended " + std::to_string(start.x) + " " + std::to_string(head.y_min - 300) +
            "\n");
    EXPECT_EQ(run.game.engine->input().focus(), nullptr);
    const auto box = gem->content_bounds();
    // With the head's top at 200 the finger climbs to about -100, but the gem's bottom must not
    // rise above 200, and its top must be above 206, one step lower.
    EXPECT_GE(box.y_max, head.y_min);
    EXPECT_LT(box.y_min, head.y_min + 6);
}

}  // namespace
}  // namespace makeover::testing
