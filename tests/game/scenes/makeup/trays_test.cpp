// The makeup desk's trays opening the side menu, and the items tapped in it.
#include <gtest/gtest.h>

#include "game/scenes/makeup/tools_support.hpp"

namespace makeover::testing {
namespace {

// Drives the trays and the side menu's items in three ways: single events handed to the tray
// handler, whole taps played by the driver, and made-up items passed to the menu's tap handler.
// The results are read from the menu state, the scene's groups, the game state, the sounds started
// and the analytics events. The direct calls make a new MakeupTrays for each event, so whatever
// must last from one event to the next has to be kept outside that object. Tests that read
// analytics start the game with analytics_options().
engine::TouchEvent touch(engine::TouchPhase phase, engine::DisplayObject& tray) {
    engine::TouchEvent e;
    e.phase = phase;
    const auto at = MakeupRun::centre_of(tray);
    e.x = at.x;
    e.y = at.y;
    e.target = &tray;
    return e;
}

// Reading the state also moves the game on by 500 ms, so that a menu set in motion by the last
// touch has time to settle.
std::string menu_state(MakeupRun& run) {
    run.run("wait 500\n");
    return run.makeup().accessory_menu.menu_group->data<SideMenuGroup>()->menu_state;
}

// Counts by action alone, whatever the category; a hit without an action reads as an empty string
// and does not match.
size_t action_count(MakeupRun& run, const std::string& action) {
    size_t n = 0;
    for (const auto& hit : run.game.app->analytics_library().dump())
        n += hit.value("action", "") == action;
    return n;
}

// Bypasses the game's input, so focus plays no part. Each event is placed at the tray's centre at
// that moment, even a move. It holds references, so the run and the tray must outlive it.
struct TrayTouch {
    MakeupRun& run;
    engine::DisplayObject& tray;
    std::string handler;
    void operator()(engine::TouchPhase phase) {
        MakeupTrays(run.game.app->scene_context(), run.makeup())
            .tray_touch(handler, touch(phase, tray));
    }
};

TEST(MakeupTrays, AFingerMovingAcrossATrayOpensTheMenuOnce) {
    MakeupRun run(analytics_options());
    engine::DisplayObject* comb = MakeupRun::find_key(*run.page(1), "hair_comb_table.png");
    ASSERT_NE(comb, nullptr);
    TrayTouch send{run, *comb, "hair_touch"};
    const size_t sounds = run.sound_count("deskitem_selected");
    send(engine::TouchPhase::began);
    for (int i = 0; i < 3; ++i)
        send(engine::TouchPhase::moved);
    send(engine::TouchPhase::ended);
    EXPECT_EQ(menu_state(run), "open");
    EXPECT_EQ(run.makeup().accessory_menu.cur_accessory_name, "hair");
    // The open state alone would not prove a single toggle: five toggles also end open, but would
    // open the menu on the first, third and fifth event and play the sound three times.
    EXPECT_EQ(run.sound_count("deskitem_selected"), sounds + 1);
    // Each event is logged even though the menu opens once: 1 began + 3 moved + 1 ended = 5.
    EXPECT_EQ(action_count(run, "table_hair_tapped"), 5u);
}

// A touch that slid off the tray ends elsewhere; the next touch on it still acts.
TEST(MakeupTrays, ATouchThatEndedElsewhereDoesNotBlockTheNext) {
    MakeupRun run;
    engine::DisplayObject* comb = MakeupRun::find_key(*run.page(1), "hair_comb_table.png");
    ASSERT_NE(comb, nullptr);
    TrayTouch send{run, *comb, "hair_touch"};
    send(engine::TouchPhase::began);
    send(engine::TouchPhase::moved);
    EXPECT_EQ(menu_state(run), "open");
    // No ended event came for the first touch, so this began must start a new touch by itself; the
    // menu then closes.
    send(engine::TouchPhase::began);
    send(engine::TouchPhase::ended);
    EXPECT_NE(menu_state(run), "open");
}

TEST(MakeupTrays, AnotherTraySwapsTheCategory) {
    MakeupRun run;
    TrayTouch comb{run, *MakeupRun::find_key(*run.page(1), "hair_comb_table.png"), "hair_touch"};
    TrayTouch lenses{run, *MakeupRun::find_key(*run.page(1), "contacts_container_table.png"),
                     "contacts_touch"};
    comb(engine::TouchPhase::began);
    comb(engine::TouchPhase::ended);
    lenses(engine::TouchPhase::began);
    lenses(engine::TouchPhase::ended);
    // Read without any wait, so the category must change within the handler calls and not at the
    // end of a slide.
    EXPECT_EQ(run.makeup().accessory_menu.cur_accessory_name, "contacts");
}

// Taps as a finger makes them: a tray's tap opens or swaps the menu and never closes it on the
// way; a tap beside the open menu closes it.
TEST(MakeupTrays, ATrayTapSwapsAndATapOutsideTheOpenMenuClosesIt) {
    MakeupRun run;
    run.run("tap-key hair_comb_table.png\nwait 500\n");
    EXPECT_EQ(menu_state(run), "open");
    EXPECT_EQ(run.makeup().accessory_menu.cur_accessory_name, "hair");
    run.run("tap-key contacts_container_table.png\nwait 500\n");
    EXPECT_EQ(menu_state(run), "open");
    EXPECT_EQ(run.makeup().accessory_menu.cur_accessory_name, "contacts");
    run.run("tap 40 300\nwait 500\n");
    EXPECT_EQ(menu_state(run), "closed");
    // The same tap on a closed menu must leave it closed: a tap outside closes and does not
    // toggle.
    run.run("tap 40 300\nwait 500\n");
    EXPECT_EQ(menu_state(run), "closed");
    run.run("tap-key contacts_container_table.png\nwait 500\n");
    EXPECT_EQ(menu_state(run), "open");
    run.run("tap-key contacts_container_table.png\nwait 500\n");
    EXPECT_EQ(menu_state(run), "closed");
}

// Taps a menu item without opening the menu, by passing the handler a bare group that carries the
// item's category and number. The desk group owns that item, which stays alive through the handler
// and the 700 ms after it and is then destroyed, so that none pile up on the desk.
class ItemTap {
  public:
    explicit ItemTap(MakeupRun& run) : run_(run) {}
    void operator()(const std::string& category, int number) {
        auto item = std::make_unique<engine::Group>();
        // Number 0 makes the stop item, the one that takes the accessory off.
        item->attach<AccessoryItem>(category, number, number == 0);
        engine::DisplayObject* target = run_.makeup().desk_group->insert(std::move(item));
        engine::TapEvent e;
        e.target = target;
        MakeupTrays(run_.game.app->scene_context(), run_.makeup()).side_menu_tap(e);
        run_.run("wait 700\n");
        run_.makeup().desk_group->destroy_child(target);
    }

  private:
    MakeupRun& run_;
};

TEST(MakeupTrays, HairStyleThreeThenFive) {
    MakeupRun run(analytics_options());
    ItemTap tap(run);
    tap("hair", 3);
    EXPECT_EQ(run.state().selected_hair_file_name, "hair_makeup_3");
    tap("hair", 5);
    auto& hair = *run.makeup().hair_group;
    // One child after two taps: the new style replaces the old one and is not laid over it.
    ASSERT_EQ(hair.child_count(), 1u);
    EXPECT_EQ(hair.child_at(0)->key, "hair_makeup_5.png");
    EXPECT_EQ(run.state().selected_hair_file_name, "hair_makeup_5");
    EXPECT_TRUE(logged(run, "accessory_menu", "hair_makeup_5"));
    EXPECT_EQ(run.sound_count("side_menu_item_tap"), 2u);
}

TEST(MakeupTrays, NecklaceStopItemTakesItOff) {
    MakeupRun run(analytics_options());
    ItemTap tap(run);
    tap("necklace", 2);
    EXPECT_EQ(run.state().selected_necklace_file_name, "necklace_makeup_2");
    EXPECT_EQ(run.makeup().necklace_group->child_count(), 1u);
    tap("necklace", 0);
    EXPECT_FALSE(run.state().selected_necklace_file_name);
    EXPECT_EQ(run.makeup().necklace_group->child_count(), 0u);
    // Taking the necklace off is logged as well, with the stop item's 0 in the name.
    EXPECT_TRUE(logged(run, "accessory_menu", "necklace_makeup_0"));
}

TEST(MakeupTrays, BlushColourIsOnlyChosen) {
    MakeupRun run;
    ItemTap tap(run);
    tap("blush", 4);
    // The tap sets the colour on the blush layer only; the game state keeps no blush for either
    // side yet.
    EXPECT_EQ(run.makeup().blush_group->data<MakeupLayer>()->current_file_name, "blush_makeup_4");
    EXPECT_FALSE(run.state().selected_blush_right_file_name);
    EXPECT_FALSE(run.state().selected_blush_left_file_name);
}

TEST(MakeupTrays, GemItemAddsItsPictureAndTheStopItemTakesItOff) {
    MakeupRun run(analytics_options());
    ItemTap tap(run);
    tap("gem", 2);
    auto& gems = *run.makeup().gems_group;
    ASSERT_EQ(gems.child_count(), 1u);
    EXPECT_EQ(gems.child_at(0)->key, "gem_accessory_2.png");
    EXPECT_TRUE(logged(run, "accessory_menu", "gem_accessory_2"));
    tap("gem", 0);
    EXPECT_EQ(gems.child_count(), 0u);
    // The stop item is logged under gem_makeup_, while a gem itself is logged under
    // gem_accessory_.
    EXPECT_TRUE(logged(run, "accessory_menu", "gem_makeup_0"));
}

}  // namespace
}  // namespace makeover::testing
