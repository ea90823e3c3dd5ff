/*
 * Drives the accessory side menu with touches and hand-stepped time and checks its layout,
 * sliding, scrolling and clean-up. The fixture writes its own size tables and pictures, so
 * expected positions can be worked out from known heights. Most tests slide the menu open, load a
 * category and then tap or drag its list; loading replaces the list, so it is looked up afresh
 * through the menu. The on-screen test instead opens the menus of the real scenes on the generated
 * content at several screen sizes.
 */
#include "game/objects/accessory_menu.hpp"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "game/scenes/dressup/dressup.hpp"
#include "game/scenes/makeup/makeup.hpp"
#include "game/support/test_game.hpp"

using makeover::AccessoryItem;
using makeover::AccessoryList;
using makeover::AccessoryMenu;
using makeover::SideMenuGroup;
using makeover::testing::TestGame;

namespace {

// Frame 120 x 600 centred at (335, 356) on a 400 x 712 screen: edges 56 and 656.
constexpr double frame_top = 56, frame_bottom = 656;
// The item column sits 0.7 of the way from the frame's left edge at 275 to the screen's right edge
// at 400, which gives 362.5. The 0.7 is the value the fixture passes to draw_side_menu.
constexpr double list_x = 275 + (400 - 275) * 0.7, list_y = 356;

// One entry of a size table. Layout takes an item's size from here, so the 8 x 8 pictures written
// below can stand for images of any size.
std::string record(double w, double h, double x_perc = 50, double y_perc = 50) {
    return R"({"img_width_px": )" + std::to_string(w) + R"(, "img_height_px": )" +
           std::to_string(h) + R"(, "center_x_perc": )" + std::to_string(x_perc) +
           R"(, "center_y_perc": )" + std::to_string(y_perc) + "}";
}

// Every test starts with a closed menu on the stage and three categories of known heights: hair,
// dress and gem. Names such as crown and necklace have no entries and serve as empty categories.
class SideMenuTest : public ::testing::Test {
  protected:
    SideMenuTest() {
        // The object is left open here; add appends entries to it, and the closing brace comes
        // when the file is written.
        std::string makeup = R"({"accessory_menu_frame.png": )" + record(120, 600, 80, 50);
        auto add = [&](const std::string& name, double w, double h) {
            makeup += ",\n\"" + name + ".png\": " + record(w, h);
            game.resources.write_png("images/makeup/" + name + ".png", 8, 8);
        };
        for (int i = 1; i <= 5; ++i)
            add("hair_accessory_" + std::to_string(i), 80, 60);
        // Three different heights, so a test can tell whether a step uses the item above, the item
        // below or the tallest one.
        const double tall[] = {200, 150, 250};
        for (int i = 1; i <= 3; ++i)
            add("dress_accessory_" + std::to_string(i), 80, tall[i - 1]);
        // Twenty items of 100 make a list far longer than the 600 frame, so a flick can run its
        // full course without meeting the end.
        for (int i = 1; i <= 20; ++i)
            add("gem_accessory_" + std::to_string(i), 80, 100);
        game.resources.write("json/makeup.json", makeup + "}");
        game.resources.write("json/misc.json", R"({"icon_stop.png": )" + record(40, 40) +
                                                   R"(, "icon_scroll_down.png": )" +
                                                   record(40, 24) + "}");
        game.resources.write_png("images/misc/icon_scroll_down.png", 8, 8);
        game.resources.write_png("images/makeup/accessory_menu_frame.png", 8, 8);
        game.resources.write_png("images/makeup/accessory_menu_frame_mask.png", 200, 800);
        game.resources.write_png("images/misc/icon_stop.png", 8, 8);
        game.resources.write("json/makeup_mask.json", "{}");
        game.resources.write("json/misc_mask.json", "{}");
        // The tables are read here, so the files must be written before this and the menu drawn
        // after it.
        game.app->helper_library().preload_json("makeup");
        game.app->helper_library().preload_json("misc");
        menu_group = game.engine->stage().insert(menu.draw_side_menu({0.7}));
    }

    // Touches use screen coordinates, so the slide must be over before the item column really is
    // at list_x. Call this before any tap or drag.
    void open_in_place() {
        menu.open_menu();
        game.engine->advance(400);
    }
    void load(const std::string& category, bool stop = false) {
        menu.load_accessories(
            "makeup", category,
            [this](const engine::TapEvent& e) {
                // Stores a copy of the item's data, so it can still be checked after the list that
                // held it has been replaced.
                taps.push_back(*e.target->data<AccessoryItem>());
                return true;
            },
            stop);
    }
    // Looks the list up on each call. A reference kept across load would refer to the list that
    // was replaced.
    engine::Group& list() { return *menu.item_list(); }
    AccessoryList& state() { return *list().data<AccessoryList>(); }
    // Centres relative to the list, so scrolling does not change them.
    std::vector<double> item_ys() {
        std::vector<double> ys;
        for (size_t i = 0; i < list().child_count(); ++i)
            ys.push_back(list().child_at(i)->y());
        return ys;
    }
    // All touches share one id and the column's x, which makes successive calls phases of one
    // finger's gesture.
    void touch(engine::TouchPhase phase, double y) {
        game.engine->input().touch(phase, list_x, y, 1, game.engine->now());
    }
    // A drag from `from` through each of `steps` (content units of finger travel each).
    void drag(double from, const std::vector<double>& steps) {
        touch(engine::TouchPhase::began, from);
        double y = from;
        // A move without travel lets the list take the touch first, so that each later step counts
        // in full.
        touch(engine::TouchPhase::moved, y);
        for (double s : steps)
            touch(engine::TouchPhase::moved, y += s);
        touch(engine::TouchPhase::ended, y);
    }
    const std::string& menu_state() { return menu_group->data<SideMenuGroup>()->menu_state; }

    TestGame game;
    // Built from the game's scene context, so it has to be declared after game.
    AccessoryMenu menu{game.app->scene_context().side_menu};
    engine::Group* menu_group = nullptr;
    std::vector<AccessoryItem> taps;
};

TEST_F(SideMenuTest, BuiltClosedWithTheFrameUnderTheMaskedItemColumn) {
    EXPECT_EQ(menu_state(), "closed");
    EXPECT_DOUBLE_EQ(menu_group->data<SideMenuGroup>()->original_x, 0);
    // The frame picture, the frame group over it, and the scroll hint over both.
    ASSERT_EQ(menu_group->child_count(), 3u);
    EXPECT_EQ(menu_group->child_at(0)->key, "accessory_menu_frame.png");
    EXPECT_EQ(menu_group->child_at(1), menu.frame_group.get());
    EXPECT_EQ(menu_group->child_at(2), menu.scroll_hint.get());
    EXPECT_DOUBLE_EQ(menu.frame_group->x(), list_x);
    EXPECT_DOUBLE_EQ(menu.frame_group->y(), list_y);
    ASSERT_TRUE(menu.frame_group->mask());
    EXPECT_DOUBLE_EQ(menu.frame_group->mask()->y, -10);
    EXPECT_DOUBLE_EQ(menu.frame_group->mask()->y_scale, 0.96);
    EXPECT_DOUBLE_EQ(menu.frame_group->mask()->x_scale, 1);
    EXPECT_TRUE(game.logged("MENU HIDE CALLED"));
    const double width = menu_group->width();
    // Drawing the menu already started the hiding slide; this lets it finish before the position
    // is read.
    game.engine->advance(400);
    // Its width and 20 further, or as far as it takes to leave the screen whole and 20 further.
    const auto& screen = game.engine->screen();
    const double right = screen.screen_origin_x() + screen.actual_content_width();
    EXPECT_GE(menu_group->x(), width + 20 - 1e-9);
    EXPECT_GE(menu_group->content_bounds().x_min, right + 20 - 1e-9);
}

TEST_F(SideMenuTest, OpenSwapAndCloseByCategory) {
    // The result says whether the menu is open afterwards, which tells the caller whether to load
    // items. Another category keeps an open menu open, while the same category again closes it.
    EXPECT_TRUE(menu.open_close_menu("hair"));
    EXPECT_EQ(menu_state(), "open");
    game.engine->advance(400);
    EXPECT_DOUBLE_EQ(menu_group->x(), 0);
    EXPECT_TRUE(menu.open_close_menu("necklace"));
    EXPECT_TRUE(game.logged("MENU OPENED RELOADING ITEMS"));
    EXPECT_EQ(menu_state(), "open");
    EXPECT_EQ(menu.cur_accessory_name, "necklace");
    EXPECT_FALSE(menu.open_close_menu("necklace"));
    EXPECT_EQ(menu_state(), "closed");
    // Reopened with no time in between, while the closing slide is still under way. The opening
    // must win, or the menu would not end at 0.
    EXPECT_TRUE(menu.open_close_menu("necklace"));
    EXPECT_EQ(menu_state(), "open");
    game.engine->advance(400);
    EXPECT_DOUBLE_EQ(menu_group->x(), 0);
}

TEST_F(SideMenuTest, HidingAHiddenMenuShiftsItFurtherAndOpeningBringsItBack) {
    game.engine->advance(400);
    const double once = menu_group->x();
    menu.hide_menu();
    game.engine->advance(400);
    // Hiding moves the menu by its width and 20 from wherever it is, so hiding twice adds up.
    // Opening goes to the fixed place 0 and undoes any number of hides.
    EXPECT_NEAR(menu_group->x(), once + menu_group->width() + 20, 1e-9);
    menu.open_menu();
    game.engine->advance(400);
    EXPECT_DOUBLE_EQ(menu_group->x(), 0);
}

TEST_F(SideMenuTest, FiveItemsSpreadEvenlyOverTheFrame) {
    load("hair");
    EXPECT_EQ(menu.get_series_count("makeup", "hair"), 5);
    EXPECT_DOUBLE_EQ(menu.get_series_total_height("makeup", "hair"), 300);
    EXPECT_DOUBLE_EQ(menu.get_accessory_max_height("makeup", "hair"), 60);
    // The first centre is -140 plus half the tallest item, 60 / 2, which is -110. The others
    // follow at equal steps of 108, more than the items' own height.
    const std::vector<double> expected = {-110, -2, 106, 214, 322};
    EXPECT_EQ(item_ys(), expected);
    for (size_t i = 0; i < list().child_count(); ++i) {
        auto* item = list().child_at(i)->data<AccessoryItem>();
        ASSERT_NE(item, nullptr);
        EXPECT_EQ(item->accessory_name, "hair");
        EXPECT_EQ(item->accessory_number, int(i) + 1);
        EXPECT_FALSE(item->is_stop_item);
    }
}

TEST_F(SideMenuTest, TallItemsStepByTheirHeightPlusFortyAndTheStopItemFollows) {
    load("dress", true);
    auto ys = item_ys();
    ASSERT_EQ(ys.size(), 4u);
    // The start is again -140 plus half the tallest height, here 250 / 2, though the first item is
    // only 200 tall. Each step is the height of the item above plus 40, and the stop item gets 10
    // more: -15, 225, 415, 715.
    EXPECT_DOUBLE_EQ(ys[0], -140 + 125);
    EXPECT_DOUBLE_EQ(ys[1], ys[0] + 240);
    EXPECT_DOUBLE_EQ(ys[2], ys[1] + 190);
    EXPECT_DOUBLE_EQ(ys[3], ys[2] + 290 + 10);
    engine::DisplayObject* stop = list().child_at(3);
    EXPECT_DOUBLE_EQ(stop->alpha(), 0.75);
    auto* item = stop->data<AccessoryItem>();
    ASSERT_NE(item, nullptr);
    // Number 0 is never a real item's, as those count from 1. The stop item still carries its
    // category, so a handler knows what to take off.
    EXPECT_EQ(item->accessory_number, 0);
    EXPECT_TRUE(item->is_stop_item);
    EXPECT_EQ(item->accessory_name, "dress");
}

TEST_F(SideMenuTest, EmptyCategoryGivesTheStopItemAloneAndTwoLogLines) {
    // Drops the lines from building the menu, so the total below counts only what this load logs.
    game.console.clear();
    load("crown", true);
    ASSERT_EQ(list().child_count(), 1u);
    // With no items the tallest height is 0, so the stop item is at -140 plus its extra 10.
    EXPECT_DOUBLE_EQ(list().child_at(0)->y(), -130);
    EXPECT_TRUE(list().child_at(0)->data<AccessoryItem>()->is_stop_item);
    EXPECT_EQ(game.count_logged("Missing table for image crown_accessory_1"), 1u);
    EXPECT_EQ(game.count_logged("Unable to find image: crown_accessory_1"), 1u);
    EXPECT_EQ(game.console.size(), 2u);
}

TEST_F(SideMenuTest, LoadingReplacesTheListAndStartsAtTheTop) {
    load("gem");
    // Scrolled away first, to show that a new list does not take over the old one's position.
    list().set_y(-300);
    engine::Group* old = &list();
    load("hair");
    EXPECT_NE(&list(), old);
    EXPECT_DOUBLE_EQ(list().y(), 0);
    EXPECT_EQ(list().child_count(), 5u);
    EXPECT_EQ(menu.frame_group->child_count(), 1u);
}

TEST_F(SideMenuTest, TapOnAnItemReachesTheHandlerWithItsNumber) {
    open_in_place();
    load("hair");
    // The second hair item is centred at -2. In the empty category the stop item is at -130, which
    // the second tap uses.
    game.tap(list_x, list_y - 2);
    load("crown", true);
    game.tap(list_x, list_y - 130);
    ASSERT_EQ(taps.size(), 2u);
    EXPECT_EQ(taps[0].accessory_number, 2);
    EXPECT_EQ(taps[0].accessory_name, "hair");
    EXPECT_TRUE(taps[1].is_stop_item);
    EXPECT_EQ(taps[1].accessory_number, 0);
}

TEST_F(SideMenuTest, DragMovesTheListByTwoThirdsOfTheFingerAndCapturesTheTouch) {
    open_in_place();
    load("gem");
    touch(engine::TouchPhase::began, 400);
    touch(engine::TouchPhase::moved, 400);
    EXPECT_EQ(game.engine->input().focus(), &list());
    touch(engine::TouchPhase::moved, 385);
    // The finger went up 15 and the list follows by 15 / 1.5, which is 10.
    EXPECT_DOUBLE_EQ(list().y(), -10);
    EXPECT_EQ(state().direction, "up");
    // Far outside the menu: the captured list still follows.
    game.engine->input().touch(engine::TouchPhase::moved, 10, 370, 1, game.engine->now());
    EXPECT_DOUBLE_EQ(list().y(), -20);
    EXPECT_DOUBLE_EQ(*state().max_speed, 10);
}

TEST_F(SideMenuTest, FlickCoastsFiftyTicksWithFallingSpeed) {
    open_in_place();
    load("gem");
    drag(400, {-15, -15});
    const double released = list().y();
    EXPECT_DOUBLE_EQ(released, -20);
    EXPECT_TRUE(state().is_moving);
    std::vector<double> ys;
    // Ten frames more than the coasting needs, so the samples also show that the list stays still
    // afterwards.
    for (int i = 0; i < 60; ++i) {
        game.engine->step_frame(false);
        ys.push_back(list().y());
    }
    // Speed 10 falling by 10/50 a tick, each tick moving the list speed / 1.5.
    EXPECT_NEAR(ys.back() - released, -(500 - 0.2 * 1225) / 1.5, 1e-6);
    // Larger than any real step, so the first comparison passes and sets the true starting value.
    double last_step = 1e9;
    int moving_ticks = 0;
    for (size_t i = 1; i < ys.size(); ++i) {
        const double step = ys[i - 1] - ys[i];
        if (step > 1e-9) {
            EXPECT_LT(step, last_step);
            last_step = step;
            ++moving_ticks;
        }
    }
    EXPECT_EQ(moving_ticks + 1, 50);  // the first tick happened before the loop's first sample
    EXPECT_FALSE(state().is_moving);
    EXPECT_FALSE(state().max_speed);
    EXPECT_FALSE(state().last_touch_coord);
}

TEST_F(SideMenuTest, FlickIntoTheEndSnapsFiftyFiveInsideAndStopsAtOnce) {
    open_in_place();
    load("dress");
    // The drag starts on the second item, centred at 225. The list's bottom begins at 356 + 415 +
    // 125 = 896 and must rise 295 to rest at 601. The drag gives 40, and coasting from speed 20
    // would give 340 more, so the end is overrun.
    drag(list_y + 225, {-30, -30});
    int frames = 0;
    // The frame limit keeps the loop finite if the list never stops. Ending in fewer than 50 shows
    // the end cut the coasting short.
    while (state().is_moving && frames < 60) {
        game.engine->step_frame(false);
        ++frames;
    }
    EXPECT_LT(frames, 50);
    EXPECT_FALSE(state().max_speed);
    // The snap is a movement of its own that goes on after is_moving is cleared.
    game.engine->advance(250);
    EXPECT_NEAR(list().content_bounds().y_max, frame_bottom - 55, 1e-6);
}

TEST_F(SideMenuTest, DownwardDragPastTheTopSnapsTheTopFiftyFiveInside) {
    open_in_place();
    load("gem");
    drag(300, {30});
    game.engine->advance(1000);
    EXPECT_NEAR(list().content_bounds().y_min, frame_top + 55, 1e-6);
}

TEST_F(SideMenuTest, TouchDuringCoastingStopsTheListWhereItIs) {
    open_in_place();
    load("gem");
    drag(400, {-15, -15});
    for (int i = 0; i < 5; ++i)
        game.engine->step_frame(false);
    ASSERT_TRUE(state().is_moving);
    // The list has moved since the drag, so the touch point is worked out from its current
    // position to land on the third item.
    const double on_item = list_y + list().y() + list().child_at(2)->y();
    touch(engine::TouchPhase::began, on_item);
    touch(engine::TouchPhase::moved, on_item);
    EXPECT_FALSE(state().is_moving);
    const double held = list().y();
    game.engine->advance(500);
    EXPECT_DOUBLE_EQ(list().y(), held);
    touch(engine::TouchPhase::ended, on_item);
}

TEST_F(SideMenuTest, ClearingTheListWhileCoastingLeavesNothingRunning) {
    open_in_place();
    load("gem");
    drag(400, {-15, -15});
    menu.clear_accessories();
    game.engine->advance(100);
    // Clearing leaves an empty list in place, so list and state can still be used here.
    EXPECT_EQ(list().child_count(), 0u);
    EXPECT_FALSE(state().is_moving);
    load("hair");
    drag(400, {-15, -15});
    load("gem");
    game.engine->advance(1000);
    // The new list must stay at 0: a coast begun on the hair list may not carry on with the list
    // that replaced it.
    EXPECT_DOUBLE_EQ(list().y(), 0);
}

}  // namespace

namespace {

TEST_F(SideMenuTest, TheScrollHintShowsWhileMoreOfTheListLiesBelowTheWindow) {
    engine::DisplayObject* hint = menu.scroll_hint.get();
    ASSERT_NE(hint, nullptr);
    // In the menu, so it slides with it, in the item column near the frame's bottom, over the
    // items and leaving their touches to them.
    EXPECT_EQ(hint->parent(), menu_group);
    EXPECT_EQ(menu_group->index_of(hint), menu_group->child_count() - 1);
    EXPECT_DOUBLE_EQ(hint->x(), list_x);
    EXPECT_DOUBLE_EQ(hint->y(), frame_bottom - 30);
    EXPECT_FALSE(hint->on_touch || hint->on_tap);
    EXPECT_FALSE(hint->visible());
    open_in_place();
    load("dress");
    EXPECT_TRUE(hint->visible());
    // Scrolled to its end, the list's bottom rests inside the window: nothing more below.
    drag(list_y + 225, {-30, -30});
    game.engine->advance(1000);
    EXPECT_NEAR(list().content_bounds().y_max, frame_bottom - 55, 1e-6);
    EXPECT_FALSE(hint->visible());
    // Dragged back to the top, there is more below again.
    drag(list_y, {30, 30, 30, 30, 30, 30});
    game.engine->advance(1000);
    EXPECT_TRUE(hint->visible());
    // A list that fits the window needs no hint.
    load("crown", true);
    EXPECT_FALSE(hint->visible());
    menu.clear_accessories();
    EXPECT_FALSE(hint->visible());
}

TEST_F(SideMenuTest, ShortListDraggedUpSnapsItsBottomToTheLowerRestPlace) {
    open_in_place();
    load("hair");
    // The list's bottom starts at 356 + 322 + 30 = 708, so it must rise 107 to rest at 601. The
    // drag gives 10, and the coast could give 170, enough to reach the end.
    drag(list_y - 2, {-15});
    game.engine->advance(1000);
    EXPECT_NEAR(list().content_bounds().y_max, frame_bottom - 55, 1e-6);
}

// The table holds 205 entries, and counting ends at 200 although the next image exists. The total
// height keeps to the same limit: 200 x 10 = 2000. No pictures or drawn menu are needed, only the
// loaded table.
TEST(SideMenuSeries, LongSeriesStopsAtTwoHundredItems) {
    TestGame game;
    std::string table = "{";
    for (int i = 1; i <= 205; ++i)
        table += std::string(i > 1 ? "," : "") + "\"bead_accessory_" + std::to_string(i) +
                 ".png\": " + record(10, 10);
    game.resources.write("json/makeup.json", table + "}");
    game.app->helper_library().preload_json("makeup");
    AccessoryMenu menu{game.app->scene_context().side_menu};
    EXPECT_EQ(menu.get_series_count("makeup", "bead"), 200);
    EXPECT_DOUBLE_EQ(menu.get_series_total_height("makeup", "bead"), 2000);
}

}  // namespace

namespace {

using makeover::testing::GameOptions;

// On the generated content, from 9:16 phones to 3:4 tablets, the open side menu's frame lies
// wholly inside the visible width and its item column inside the frame, in both scenes.
TEST(SideMenuOnScreen, FrameAndItemsStayInsideTheVisibleWidth) {
    struct SceneCase {
        const char* scene;
        const char* category;
    };
    const SceneCase scenes[] = {{"makeup", "hair"}, {"dressup", "dress"}};
    const std::pair<int, int> screens[] = {{1080, 1920}, {640, 1136}, {720, 1280},
                                           {800, 1200},  {900, 1200}, {768, 1024}};
    for (const SceneCase& c : scenes) {
        for (const auto& [w, h] : screens) {
            GameOptions options;
            options.resource_dir = MAKEOVER_RESOURCE_DIR;
            TestGame game(makeover::testing::screen_options(w, h, options));
            game.app->start();
            ASSERT_TRUE(game.engine->scenes().go_to(c.scene, engine::SceneEffect::none));
            // Gives the scene time to settle after entry before its menu is used.
            game.engine->advance(2500);
            engine::Scene* scene = game.engine->scenes().find(c.scene);
            AccessoryMenu* menu = nullptr;
            // The two scene classes each have their own accessory_menu, so the scene has to be
            // cast to its real type to reach it.
            if (auto* makeup = dynamic_cast<makeover::Makeup*>(scene))
                menu = &makeup->accessory_menu;
            if (auto* dressup = dynamic_cast<makeover::Dressup*>(scene))
                menu = &dressup->accessory_menu;
            ASSERT_NE(menu, nullptr) << c.scene;
            ASSERT_TRUE(menu->open_close_menu(c.category));
            // The stop item is asked for too, so its bounds are checked along with the others.
            menu->load_accessories(
                c.scene, c.category, [](const engine::TapEvent&) { return true; }, true);
            // Until the slide has ended, the frame would be measured partly off the screen.
            game.engine->advance(400);

            const std::string where =
                std::string(c.scene) + " " + std::to_string(w) + "x" + std::to_string(h);
            const auto& screen = game.engine->screen();
            const double left = screen.screen_origin_x();
            const double right = left + screen.actual_content_width();
            engine::DisplayObject* frame = menu->menu_group->child_at(0);
            ASSERT_EQ(frame->key, "accessory_menu_frame.png") << where;
            const engine::Bounds box = frame->content_bounds();
            EXPECT_GE(box.x_min, left) << where;
            EXPECT_LE(box.x_max, right) << where;
            engine::Group* list = menu->item_list();
            // More than one child means at least one real item beside the stop item; otherwise the
            // bounds checks would prove little.
            ASSERT_TRUE(list && list->child_count() > 1) << where;
            for (size_t i = 0; i < list->child_count(); ++i) {
                const engine::Bounds item = list->child_at(i)->content_bounds();
                EXPECT_GE(item.x_min, box.x_min) << where << " item " << i;
                EXPECT_LE(item.x_max, box.x_max) << where << " item " << i;
            }
        }
    }
}

}  // namespace

// An item tapped pulses; loading another category or clearing the list while it pulses stops
// the pulse with the item, so no tween is left driving an item that is gone.
TEST_F(SideMenuTest, ItemsThatGoStopTheirPulses) {
    // Takes both ways an item can go: replaced by another category's list, then cleared.
    for (const bool clear : {false, true}) {
        load("hair");
        ASSERT_GT(list().child_count(), 0u);
        engine::DisplayObject* item = list().child_at(0);
        const auto pulse = game.engine->tweens().to(*item, {.x_scale = 1.2}, {.time = 300});
        // The pulse lasts 300 ms, so after 50 it is still running when its item goes.
        game.engine->advance(50);
        clear ? menu.clear_accessories() : load("necklace");
        game.engine->advance(400);
        EXPECT_FALSE(pulse) << clear;
        EXPECT_EQ(game.engine->tweens().orphaned_count(), 0u) << clear;
    }
}
