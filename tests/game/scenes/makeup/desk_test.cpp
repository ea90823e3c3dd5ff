// The makeup desk: its pages and their items in drawing order, the tools' fields, the open
// mascaras, the dots and the swipe, driven through scripts.
#include <gtest/gtest.h>

#include <cmath>

#include "game/scenes/makeup/makeup_run.hpp"

namespace makeover::testing {
namespace {

// Runs the makeup scene by scripts of touches and waits, then compares the desk with expected
// lists, positions and counts. The desk is a row of seven pages in one group that slides sideways;
// a flick, a drag or a tap on the table ends with that group resting on a page. The helpers build
// the expected child keys in drawing order, and expect_on_page checks that index, position and
// dots agree. That check needs the slide to be over, so the scripts wait before it. Tools and
// mascaras lie on the pages with their own touch fields, and several tests settle which of tool
// and table answers a touch.
std::vector<std::string> child_keys(const engine::Group& group) {
    std::vector<std::string> keys;
    for (size_t i = 0; i < group.child_count(); ++i)
        keys.push_back(group.child_at(i)->key);
    return keys;
}

std::vector<std::string> remover() {
    return {"makeup_remover_bottle.png", "makeup_remover"};
}

// Takes the first list by value and appends to that copy, so calls can be nested and neither
// argument is changed. The order counts, as the lists are compared child by child.
std::vector<std::string> joined(std::vector<std::string> a, const std::vector<std::string>& b) {
    a.insert(a.end(), b.begin(), b.end());
    return a;
}

// Sixteen keys, each reflection before its pencil, so that the pencil is drawn over it.
std::vector<std::string> pencils() {
    std::vector<std::string> keys;
    for (int i = 1; i <= 8; ++i) {
        keys.push_back("eyeliner_table_reflection_" + std::to_string(i) + ".png");
        keys.push_back("eyeliner_table_" + std::to_string(i));
    }
    return keys;
}

// Twenty keys. Here the lipstick comes before its reflection, the other way round from the
// pencils, and all ten reflections share one key.
std::vector<std::string> lipsticks() {
    std::vector<std::string> keys;
    for (int i = 1; i <= 10; ++i) {
        keys.push_back("lipstick_table_" + std::to_string(i));
        keys.push_back("lipstick_table_reflection.png");
    }
    return keys;
}

// Returns the page whose dot is lit, counted from 1, or 0 if none is. A dot is lit when the last
// child of its pair, the one drawn on top, is the active circle. Were several lit, the last would
// be returned, which is why the count is handed back as well. Each entry has to be a group with at
// least one child.
int active_dot(const Makeup& m, int* active_count) {
    int found = 0;
    *active_count = 0;
    for (size_t i = 0; i < m.low_nav_group->child_count(); ++i) {
        auto* pair = dynamic_cast<engine::Group*>(m.low_nav_group->child_at(i));
        if (pair->child_at(pair->child_count() - 1)->key == "circle_active.png") {
            found = int(i) + 1;
            ++*active_count;
        }
    }
    return found;
}

void expect_on_page(const MakeupRun& run, int page) {
    const auto& m = run.makeup();
    EXPECT_EQ(m.current_item_set_index, page);
    // The group moves left by one step for each page: with a step of 400, page 3 rests at x -800.
    EXPECT_NEAR(m.desk_items_group->x(), -m.page_step() * (page - 1), 1e-6);
    int count = 0;
    EXPECT_EQ(active_dot(m, &count), page);
    EXPECT_EQ(count, 1);
}

TEST(MakeupDesk, SevenPagesWithTheirItemsInDrawingOrder) {
    MakeupRun run;
    const std::vector<std::vector<std::string>> expected{
        {"hair_comb_table.png", "contacts_container_table.png"},
        joined(joined(remover(), pencils()), {"eyeliner_table_tube.png"}),
        joined(remover(), {"eyeshadow_box_table.png", "eyeshadow_brush_table_reflection.png",
                           "eyeshadow_brush_table", "blush_table.png",
                           "blush_table_cloth_reflection.png", "blush_table_cloth"}),
        joined(remover(), {"open_mascara", "mascara_table_closed_1", "mascara_table_closed_2",
                           "mascara_table_closed_3", "mascara_table_closed_4"}),
        joined(remover(), lipsticks()),
        {"necklace_table.png", "earing_box_table.png"},
        {"gem_box_table.png", "crown_table.png"},
    };
    auto& m = run.makeup();
    ASSERT_EQ(m.desk_items_group->child_count(), 7u);
    for (int i = 1; i <= 7; ++i) {
        engine::Group* page = run.page(i);
        // Pages count from 1 but item_names from 0, hence the i - 1.
        EXPECT_EQ(page->key, m.item_names[size_t(i - 1)]);
        EXPECT_EQ(child_keys(*page), expected[size_t(i - 1)]) << page->key;
        // Places within the sliding group, so they do not depend on which page is showing.
        EXPECT_DOUBLE_EQ(page->x(), m.page_step() * (i - 1));
    }
    const auto& screen = run.game.engine->screen();
    // A page step is a quarter wider than the screen, which leaves a gap between neighbouring
    // pages.
    EXPECT_DOUBLE_EQ(m.page_step(), 1.25 * screen.actual_content_width());
    // Desk group: table, pages, dots.
    EXPECT_EQ(child_keys(*m.desk_group),
              (std::vector<std::string>{"table.png", "desk_items", "page_dots"}));
}

// The group starts far to the left and moves right to x 0, so the later pages pass by before page
// 1 comes to rest. It is looked at 100, 1100 and 2200 ms after the scene is called for.
TEST(MakeupDesk, PagesSlideInFromTheLeft) {
    MakeupRun run(makeup_content_options(), false);
    run.run("goto makeup\nwait 100\n");
    auto& m = run.makeup();
    const double width = run.game.engine->screen().content_width;
    EXPECT_LT(m.desk_items_group->x(), -5 * width);
    run.run("wait 1000\n");
    EXPECT_LT(m.desk_items_group->x(), -width);
    run.run("wait 1100\n");
    expect_on_page(run, 1);
}

TEST(MakeupDesk, ToolsCarryTheirFields) {
    MakeupRun run;
    auto& config = run.state().makeup_config;
    // Compares a tool with the row of the makeup config that gives its collision rectangle; tools
    // of one kind share a row, as the eight pencils do. A failed ASSERT in here leaves the lambda,
    // not the whole test.
    auto check_tool = [&](engine::DisplayObject* tool, const std::string& row, bool reflected) {
        ASSERT_NE(tool, nullptr) << row;
        auto* fields = tool->data<MakeupTool>();
        ASSERT_NE(fields, nullptr) << row;
        ASSERT_TRUE(fields->collision_rect) << row;
        const auto& rect = config.at(row);
        // As a child of the tool the rectangle moves along with it when the tool is dragged.
        EXPECT_EQ(fields->collision_rect->parent(), tool);
        EXPECT_DOUBLE_EQ(fields->collision_rect->x(), rect.colrect_x_adjust);
        EXPECT_DOUBLE_EQ(fields->collision_rect->width(), rect.colrect_width);
        EXPECT_FALSE(fields->collision_rect->visible());
        EXPECT_EQ(bool(fields->reflection), reflected) << row;
        EXPECT_TRUE(tool->on_touch) << row;
    };
    for (int i = 1; i <= 8; ++i) {
        auto* pencil = MakeupRun::find_key(*run.page(2), "eyeliner_table_" + std::to_string(i));
        check_tool(pencil, "eyeliner", true);
        EXPECT_EQ(pencil->data<MakeupTool>()->eyeliner_number, i);
        const auto at = run.record("eyeliner_table_" + std::to_string(i));
        EXPECT_DOUBLE_EQ(pencil->x(), at.x);
        EXPECT_DOUBLE_EQ(pencil->y(), at.y);
    }
    auto* brush = MakeupRun::find_key(*run.page(3), "eyeshadow_brush_table");
    check_tool(brush, "eyeshadow", true);
    EXPECT_DOUBLE_EQ(brush->rotation(), 10);
    check_tool(MakeupRun::find_key(*run.page(3), "blush_table_cloth"), "blush", true);
    for (int i = 1; i <= 10; ++i) {
        auto* lipstick = MakeupRun::find_key(*run.page(5), "lipstick_table_" + std::to_string(i));
        check_tool(lipstick, "lipstick", true);
        auto* fields = lipstick->data<MakeupTool>();
        EXPECT_EQ(fields->lipstick_num, i);
        // The reflection stays straight below or above its lipstick, at the same x.
        EXPECT_DOUBLE_EQ(fields->reflection->x(), lipstick->x());
    }
    // The remover lies on four pages as four separate tools. Each carries the name of its own
    // page's item set, which tells them apart although their keys are equal.
    for (int page : {2, 3, 4, 5}) {
        auto* tool = MakeupRun::find_key(*run.page(page), "makeup_remover");
        check_tool(tool, "makeup_remover", false);
        EXPECT_EQ(tool->data<MakeupTool>()->item_name, run.makeup().item_names[size_t(page - 1)]);
    }
}

TEST(MakeupDesk, TapOnClosedMascaraThreeShowsItsFourOpenMascaras) {
    MakeupRun run;
    auto& m = run.makeup();
    // Collects the keys of the open mascaras, picking out the descendants that carry tool fields,
    // and checks each one on the way: colour 3 and type 2 must give
    // "mascara_table_color_3_type_2".
    auto open_keys = [&] {
        std::vector<std::string> keys;
        for (auto* o : engine::descendants(*m.open_mascara_group))
            if (auto* fields = o->data<MakeupTool>()) {
                keys.push_back(o->key);
                EXPECT_TRUE(fields->reflection && fields->collision_rect);
                const std::string name = "mascara_table_color_" +
                                         std::to_string(fields->color_num) + "_type_" +
                                         std::to_string(fields->type_num);
                EXPECT_EQ(o->key, name);
                EXPECT_DOUBLE_EQ(fields->reflection->x(), o->x());
                EXPECT_DOUBLE_EQ(fields->reflection->y(),
                                 run.record("mascara_table_open_reflection").y - 2);
            }
        return keys;
    };
    const std::vector<std::string> colour_1{
        "mascara_table_color_1_type_1", "mascara_table_color_1_type_2",
        "mascara_table_color_1_type_3", "mascara_table_color_1_type_4"};
    // The set of colour 1 is open from the start, before any mascara is tapped.
    EXPECT_EQ(open_keys(), colour_1);

    run.go_to_page(4);
    // Counted before the tap, so that the check after it does not depend on what came earlier.
    const size_t before = run.sound_count("deskitem_selected");
    run.run("tap-key mascara_table_closed_3.png\nwait 100\n");
    EXPECT_EQ(open_keys(), (std::vector<std::string>{
                               "mascara_table_color_3_type_1", "mascara_table_color_3_type_2",
                               "mascara_table_color_3_type_3", "mascara_table_color_3_type_4"}));
    // One child means the old set was taken away and not left under the new one.
    EXPECT_EQ(m.open_mascara_group->child_count(), 1u);
    EXPECT_EQ(run.sound_count("deskitem_selected"), before + 1);
    // The tap reached the table too, which stays on its page.
    expect_on_page(run, 4);
}

// A flick to the left goes on a page, one to the right goes back. Only the two that turn a page
// are heard; the slow drag between them springs back in silence.
TEST(MakeupDesk, FlickTurnsAPageAndSlowDragSpringsBack) {
    MakeupRun run;
    run.run(run.flick(-20));
    expect_on_page(run, 2);
    EXPECT_EQ(run.sound_count("desk_swipe"), 1u);
    // Sixty units of dragging that ends with a tiny step: back to page 2.
    run.run(run.swipe(-10, 6, -1));
    expect_on_page(run, 2);
    run.run(run.flick(20));
    expect_on_page(run, 1);
    EXPECT_EQ(run.sound_count("desk_swipe"), 2u);
}

// Length of the last move to the left, in units, and the page where the desk should then rest.
struct LastStep {
    double step;
    int page_after;
};

class MakeupDeskLastStep : public ::testing::TestWithParam<LastStep> {};

// All the cases first drag 60 units left in two moves of 30 and differ in the final move alone. A
// last step of 3 springs back to page 1 and one of 4 turns to page 2, so the limit lies between
// them, and the distance covered before does not matter.
TEST_P(MakeupDeskLastStep, OnlyTheLastStepDecides) {
    MakeupRun run;
    // The step is stored as a positive number and negated here, because left is the negative
    // direction.
    run.run(run.swipe(-30, 2, -GetParam().step));
    expect_on_page(run, GetParam().page_after);
}

INSTANTIATE_TEST_SUITE_P(Steps, MakeupDeskLastStep,
                         ::testing::Values(LastStep{3, 1}, LastStep{4, 2}, LastStep{0, 1}),
                         [](const auto& info) { return "case_" + std::to_string(info.index); });

TEST(MakeupDesk, EndsSpringBackSilently) {
    MakeupRun run;
    run.run(run.flick(20));
    expect_on_page(run, 1);
    run.go_to_page(7);
    const size_t turns = run.sound_count("desk_swipe");
    // Six turns lead from page 1 to page 7. A sound from the first flick, which had no page to go
    // to, would make it seven.
    EXPECT_EQ(turns, 6u);
    run.run(run.flick(-20));
    expect_on_page(run, 7);
    EXPECT_EQ(run.sound_count("desk_swipe"), turns);
}

// A touch without any movement must also end with the desk resting on the page it was on.
TEST(MakeupDesk, TapOnTheTableSpringsBack) {
    MakeupRun run;
    run.go_to_page(3);
    const auto p = run.free_desk_point();
    run.run("tap " + std::to_string(p.x) + " " + std::to_string(p.y) + "\nwait 600\n");
    expect_on_page(run, 3);
}

// With the finger still down the pages have moved exactly as far as it has, 40 units to the left
// of where it began.
TEST(MakeupDesk, TheFingerMovesThePagesOneToOne) {
    MakeupRun run;
    const auto p = run.free_desk_point();
    std::ostringstream s;
    s << "touch began " << p.x << " " << p.y << "\n"
      << "touch moved " << p.x << " " << p.y << "\n"
      << "touch moved " << p.x - 25 << " " << p.y << "\n"
      << "touch moved " << p.x - 40 << " " << p.y << "\n";
    run.run(s.str());
    EXPECT_NEAR(run.makeup().desk_items_group->x(), -40, 1e-9);
    // Let go at the place of the last move. The page still turns, because the move before, from 25
    // to 40 units, was long enough.
    run.run("touch ended " + std::to_string(p.x - 40) + " " + std::to_string(p.y) + "\nwait 600\n");
    expect_on_page(run, 2);
}

}  // namespace
}  // namespace makeover::testing

namespace makeover::testing {
namespace {

TEST(MakeupDesk, TurningAPageHidesTheSideMenu) {
    MakeupRun run;
    auto& menu = run.makeup().accessory_menu;
    ASSERT_TRUE(menu.menu_group);
    menu.open_menu();
    // Gives the menu time to finish opening, so that the flick meets it at rest.
    run.run("wait 500\n");
    ASSERT_EQ(menu.menu_group->data<SideMenuGroup>()->menu_state, "open");
    run.run(run.flick(-20));
    EXPECT_EQ(menu.menu_group->data<SideMenuGroup>()->menu_state, "closed");
    // Taken once the menu is closed, to compare after a drag that turns no page.
    const double hidden_x = menu.menu_group->x();
    // A slow drag that springs back leaves the menu where it is.
    run.run(run.swipe(-10, 3, -1));
    EXPECT_DOUBLE_EQ(menu.menu_group->x(), hidden_x);
}

}  // namespace
}  // namespace makeover::testing

namespace makeover::testing {
namespace {

// Four moves of 20 units would turn the page if they began on the table. Begun on a pencil, they
// belong to the tool and the desk stays put.
TEST(MakeupDesk, ADragThatStartsOnAToolLeavesTheDeskAlone) {
    MakeupRun run;
    run.go_to_page(2);
    auto* pencil = MakeupRun::find_key(*run.page(2), "eyeliner_table_3");
    ASSERT_NE(pencil, nullptr);
    const auto at = MakeupRun::centre_of(*pencil);
    std::ostringstream s;
    s << "touch began " << at.x << " " << at.y << "\n";
    for (int i = 1; i <= 4; ++i)
        s << "touch moved " << at.x - 20 * i << " " << at.y << "\n";
    s << "touch ended " << at.x - 80 << " " << at.y << "\nwait 600\n";
    run.run(s.str());
    expect_on_page(run, 2);
    // The one sound comes from go_to_page moving from page 1 to page 2; the drag adds none.
    EXPECT_EQ(run.sound_count("desk_swipe"), 1u);
}

TEST(MakeupDesk, TapOnAClosedMascaraIsNotConsumed) {
    MakeupRun run;
    run.go_to_page(4);
    int table_taps = 0;
    // Stands in for the table's own tap handler and counts the taps that get through the mascara
    // lying on it.
    run.makeup().table->on_tap = [&table_taps](const engine::TapEvent&) {
        ++table_taps;
        return true;
    };
    run.run("tap-key mascara_table_closed_2.png\nwait 100\n");
    EXPECT_EQ(table_taps, 1);
    // The mascara acted on the tap as well, so both it and the table received the same one.
    EXPECT_EQ(run.makeup().open_mascara_group->child_at(0)->key, "open_mascara_color_2");
}

// A mascara let go on its way back to the desk when another colour's set replaces its own: its
// return ends with it.
TEST(MakeupDesk, ANewMascaraSetStopsTheReturnOfTheOldOnesMascara) {
    MakeupRun run;
    run.go_to_page(4);
    // No wait stands between the drag and the tap, so the new set arrives while the mascara is
    // still on its way back.
    run.run(
        "drag-key mascara_table_color_1_type_2 200 300 200\ntap-key mascara_table_closed_2.png\n"
        "wait 500\n");
    EXPECT_EQ(run.makeup().open_mascara_group->child_at(0)->key, "open_mascara_color_2");
    // A return left running would be a tween whose object is no longer on the desk, and would be
    // counted here.
    EXPECT_EQ(run.game.engine->tweens().orphaned_count(), 0u);
}

}  // namespace
}  // namespace makeover::testing
