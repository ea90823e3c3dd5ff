// Every desk tool of the spa and the makeup scene, dragged through the game's input: dropped,
// caught on its way back and dropped again, it comes to rest at its desk place.
#include <gtest/gtest.h>

#include <sstream>
#include <string>

#include "game/lib/drag.hpp"
#include "game/scenes/makeup/makeup_run.hpp"
#include "game/scenes/spa/spa_run.hpp"

namespace makeover::testing {
namespace {

engine::Point origin_of(const engine::DisplayObject& o) {
    return o.parent() ? o.parent()->local_to_content({o.x(), o.y()}) : engine::Point{o.x(), o.y()};
}

// A finger that takes the tool at its origin to `to`, lets go, waits `then_ms`.
std::string drag_script(const engine::DisplayObject& tool, engine::Point to, int then_ms) {
    const auto at = origin_of(tool);
    std::ostringstream s;
    s << "touch began " << at.x << " " << at.y << "\n"
      << "touch moved " << at.x + 1 << " " << at.y << "\n"
      << "touch moved " << to.x << " " << to.y << "\n"
      << "touch ended " << to.x << " " << to.y << "\n"
      << "wait " << then_ms << "\n";
    return s.str();
}

// Drops the tool far from its place, catches it 150 ms into its 300 ms return, drops it again.
template <class Run>
void drop_catch_and_drop(Run& run, engine::DisplayObject& tool, const std::string& name) {
    const auto rest = origin_of(tool);
    run.run(drag_script(tool, {rest.x + 20, rest.y - 250}, 150));
    const auto caught = origin_of(tool);
    ASSERT_GT(std::abs(caught.y - rest.y), 20) << name << " was not on its way back";
    run.run(drag_script(tool, {caught.x - 30, caught.y - 40}, 1000));
    EXPECT_DOUBLE_EQ(origin_of(tool).x, rest.x) << name;
    EXPECT_DOUBLE_EQ(origin_of(tool).y, rest.y) << name;
    EXPECT_FALSE(tool.data<Drag>()->home) << name;
}

struct SpaCase {
    int set;
    SpaTool tool;
    const char* name;
};

TEST(Drag, EverySpaToolCaughtOnItsWayBackRestsAtItsDeskPlace) {
    const SpaCase cases[] = {
        {1, SpaTool::cleanser, "cleanser"},
        {1, SpaTool::hose, "hose"},
        {2, SpaTool::exfoliator, "exfoliator"},
        {3, SpaTool::tweezers, "tweezers"},
        {4, SpaTool::gel, "gel"},
        {5, SpaTool::mist, "mist"},
        {6, SpaTool::powder, "powder"},
    };
    for (const SpaCase& c : cases) {
        SpaRun run;
        run.go_to_set(c.set);
        engine::DisplayObject* tool = run.tool(c.tool);
        ASSERT_NE(tool, nullptr) << c.name;
        drop_catch_and_drop(run, *tool, c.name);
    }
}

struct MakeupCase {
    int page;
    const char* key;
};

TEST(Drag, EveryMakeupToolCaughtOnItsWayBackRestsAtItsDeskPlace) {
    const MakeupCase cases[] = {
        {2, "eyeliner_table_4"},
        {2, "makeup_remover"},
        {3, "eyeshadow_brush_table"},
        {3, "blush_table_cloth"},
        {4, "mascara_table_color_1_type_2"},
        {5, "lipstick_table_4"},
    };
    for (const MakeupCase& c : cases) {
        MakeupRun run;
        run.go_to_page(c.page);
        engine::DisplayObject* tool = MakeupRun::find_key(*run.page(c.page), c.key);
        ASSERT_NE(tool, nullptr) << c.key;
        drop_catch_and_drop(run, *tool, c.key);
    }
}

// The case that showed the fault: the cleanser dropped at (200, 300) and caught 150 ms later.
TEST(Drag, TheCleanserCaughtOnItsWayBackDoesNotFloatWhereItWasCaught) {
    SpaRun run;
    engine::DisplayObject* cleanser = run.tool(SpaTool::cleanser);
    ASSERT_NE(cleanser, nullptr);
    const auto rest = origin_of(*cleanser);
    run.run(drag_script(*cleanser, {200, 300}, 150));
    run.run(drag_script(*cleanser, origin_of(*cleanser), 1000));
    EXPECT_DOUBLE_EQ(origin_of(*cleanser).x, rest.x);
    EXPECT_DOUBLE_EQ(origin_of(*cleanser).y, rest.y);
}

}  // namespace
}  // namespace makeover::testing
