// The dress-up category bar, its icons' touches and the items put on from the side menu.
#include <algorithm>
#include <chrono>
#include <thread>

#include "game/scenes/dressup/dressup_run.hpp"

namespace makeover::testing {
namespace {

// Drives the dress-up scene by touches through DressupRun and reads back what changed in the side
// menu, the model's layers, the saved look, the sounds and the analytics. A category icon opens
// the menu, and a tapped item goes by its file name into a slot of the game config and as a
// picture into a layer of the model. The checks compare slot and layer, since a later visit to the
// scene or a reload depends on the slot. The scripts wait between steps, so slides, fades and
// pulses are judged at set times. Images decoded ahead get a test of their own, because there the
// slot changes before the layer does.
TEST(DressupMenu, TheBarSetsItsIconsOneStepApartAlongTheBottom) {
    DressupRun run;
    engine::Group* bar = run.dressup().category_bar.get();
    ASSERT_NE(bar, nullptr);
    ASSERT_EQ(bar->child_count(), 7u);
    const auto icon = run.size("dressup", "icon_dresses");
    // Spread over the content width, 5 units in from each side, never closer than a gap of 10.
    const double width = run.game.engine->screen().content_width;
    // Seven icons have six steps between them. With a width of 480 and icons 40 wide the spread
    // gives (480 - 10 - 40) / 6 = 71.67, which beats the least step of 40 + 10 = 50.
    const double step = std::max(icon.x + 10, (width - 10 - icon.x) / 6);
    // Holds only when the spread, not the least step, was chosen: in the same example 20 + 5 + 430
    // + 20 = 475, which is 480 - 5. It fails if the icons grow too wide for the bar.
    EXPECT_NEAR(icon.x / 2 + 5 + 6 * step + icon.x / 2, width - 5, 1e-9);
    // The bar's origin is the middle of the first icon, which is why child 0 is expected at x 0
    // below.
    EXPECT_DOUBLE_EQ(bar->x(), icon.x / 2 + 5);
    EXPECT_DOUBLE_EQ(bar->y(), run.game.engine->screen().content_height - icon.y + 20);
    const char* keys[] = {"icon_dresses", "icon_capes",  "icon_creature", "icon_shoes",
                          "icon_wands",   "icon_powers", "icon_crowns"};
    for (size_t i = 0; i < 7; ++i) {
        EXPECT_EQ(bar->child_at(i)->key, std::string(keys[i]) + ".png");
        EXPECT_DOUBLE_EQ(bar->child_at(i)->x(), double(i) * step);
        EXPECT_DOUBLE_EQ(bar->child_at(i)->y(), 0);
    }
}

// One menu serves all the categories: another icon swaps its list, and the icon of the open
// category closes it. The list is fetched again after each swap, as the pointer taken before
// belongs to the earlier category.
TEST(DressupMenu, AnIconOpensClosesAndSwapsTheSideMenu) {
    DressupRun run;
    run.touch_icon("icon_capes");
    EXPECT_EQ(run.open_category(), "cape");
    engine::Group* list = run.dressup().accessory_menu.item_list();
    ASSERT_NE(list, nullptr);
    EXPECT_EQ(list->child_at(0)->data<AccessoryItem>()->accessory_name, "cape");
    // The stop item closes the list of capes, though tap_item reaches it as number 0 and the items
    // count from 1.
    EXPECT_TRUE(list->child_at(list->child_count() - 1)->data<AccessoryItem>()->is_stop_item);
    EXPECT_EQ(run.sound_count("deskitem_selected"), 1u);

    run.touch_icon("icon_crowns");
    EXPECT_EQ(run.open_category(), "crown");
    list = run.dressup().accessory_menu.item_list();
    EXPECT_EQ(list->child_at(0)->data<AccessoryItem>()->accessory_name, "crown");

    run.touch_icon("icon_crowns");
    EXPECT_EQ(run.open_category(), "");
    // Opening the capes and swapping to the crowns make two sounds; closing the menu adds none.
    EXPECT_EQ(run.sound_count("deskitem_selected"), 2u);

    run.touch_icon("icon_dresses");
    EXPECT_EQ(run.open_category(), "dress");
    list = run.dressup().accessory_menu.item_list();
    // Dresses have no stop item, so a dress can be replaced but not taken off.
    EXPECT_FALSE(list->child_at(list->child_count() - 1)->data<AccessoryItem>()->is_stop_item);
}

// Nine capes with the stop item: the hint shows that more lie below. A tap on an item or on the
// frame leaves the menu open; a tap beside it closes it.
TEST(DressupMenu, TheHintShowsMoreCapesAndATapOutsideTheMenuClosesIt) {
    DressupRun run;
    run.touch_icon("icon_capes");
    AccessoryMenu& menu = run.dressup().accessory_menu;
    engine::DisplayObject* hint = menu.scroll_hint.get();
    ASSERT_NE(hint, nullptr);
    EXPECT_TRUE(hint->visible());
    EXPECT_EQ(hint->key, "icon_scroll_down.png");
    run.tap_item(1);
    run.run("wait 400\n");
    EXPECT_EQ(run.open_category(), "cape");
    // Child 0 of the menu group is its frame. Three units in from its edge is a point on the frame
    // itself, for the tap that must not close the menu.
    const engine::Bounds frame = menu.menu_group->child_at(0)->content_bounds();
    run.game.tap(frame.center_x(), frame.y_min + 3);
    run.run("wait 400\n");
    EXPECT_EQ(run.open_category(), "cape");
    // Same height as the frame but well to its left, so this tap counts as beside the menu.
    run.game.tap(40, frame.center_y());
    run.run("wait 400\n");
    EXPECT_EQ(run.open_category(), "");
    // Closed means slid out completely: even the left edge of the menu must be at or past the
    // right edge of the visible screen.
    EXPECT_GE(menu.menu_group->content_bounds().x_min,
              run.game.engine->screen().screen_origin_x() +
                  run.game.engine->screen().actual_content_width());
    // The icon opens it again where it was.
    run.touch_icon("icon_capes");
    EXPECT_EQ(run.open_category(), "cape");
}

// Opening is a toggle, so acting on a second event of the same touch would close the menu again.
// The icon acts on the first and ignores the rest, while analytics counts all four: began, moved,
// moved, ended.
TEST(DressupMenu, AHeldAndMovedTouchActsOnceButReportsEveryEvent) {
    DressupRun run;
    const auto p = run.icon_point("icon_shoes");
    // A few units off the middle, so that the moved events still land on the icon.
    const engine::Point q{p.x + 3, p.y - 2};
    run.run(DressupRun::touch("began", p) + DressupRun::touch("moved", q) +
            DressupRun::touch("moved", p) + DressupRun::touch("ended", p) + "wait 400\n");
    EXPECT_EQ(run.open_category(), "shoes");
    EXPECT_EQ(run.sound_count("deskitem_selected"), 1u);
    EXPECT_EQ(run.analytics_count("dressup", "shoes_touched"), 4u);
}

// Whatever keeps an icon from acting twice in one touch must not wait for an end that the icon may
// never hear. If it did, the second touch would be ignored and the wand menu would stay open.
TEST(DressupMenu, ATouchEndingOffTheIconDoesNotBlockTheNextOne) {
    DressupRun run;
    const auto p = run.icon_point("icon_wands");
    // Moved far off the bar: the icon never hears this touch end.
    run.run(DressupRun::touch("began", p) + DressupRun::touch("moved", {p.x, 300}) +
            DressupRun::touch("ended", {p.x, 300}) + "wait 400\n");
    EXPECT_EQ(run.open_category(), "wand");
    run.touch_icon("icon_wands");
    EXPECT_EQ(run.open_category(), "");
}

// One category's row for the put-on test. Slot and layer are pointers to members, so the same test
// body can read a different field of the state and of the model for each row.
struct PutOnCase {
    const char* icon;
    const char* category;
    // Number of the item within its category, counted from 1; it also ends the file name.
    int item;
    Slot MakeoverState::*slot;
    engine::Handle<engine::Group> DressupModel::*layer;
    const char* effect_record;  // null: no effect
};

class DressupPutOn : public ::testing::TestWithParam<PutOnCase> {};

// Puts an item on, checks the slot, layer, sound, report and effect, then takes it off with the
// stop item and checks that slot and layer are both empty.
TEST_P(DressupPutOn, AnItemGoesIntoItsLayerAndSlotAndTheStopItemTakesItOff) {
    const PutOnCase& c = GetParam();
    DressupRun run;
    // Category "cape" and item 2 give "cape_makeup_2". The slot keeps this bare name, while the
    // picture in the layer has ".png" added.
    const std::string f = std::string(c.category) + "_makeup_" + std::to_string(c.item);
    run.touch_icon(c.icon);
    run.tap_item(c.item);
    // A reference, not a copy, so the checks further down see the slot change when the stop item
    // is tapped.
    auto& look = run.game.app->game_config();
    EXPECT_EQ(look.*(c.slot), f);
    EXPECT_EQ(DressupRun::held(run.model().*(c.layer)), f + ".png");
    EXPECT_EQ(run.sound_count("side_menu_item_tap"), 1u);
    // The space after the name marks its end, so that item 1 could not be taken for an item 10.
    EXPECT_EQ(run.analytics_count("dressup", "accessory_menu", "item=" + f + " "), 1u);
    auto* effect = run.dressup().apply_item_effect.get();
    if (c.effect_record) {
        const auto at = run.record("dressup", c.effect_record);
        EXPECT_DOUBLE_EQ(effect->x(), at.x);
        EXPECT_DOUBLE_EQ(effect->y(), at.y);
        // Just after the tap the effect is partly faded, strictly between 0 and 1; 600 ms later it
        // has to be fully gone.
        EXPECT_GT(effect->alpha(), 0);
        EXPECT_LT(effect->alpha(), 1);
        EXPECT_GT(effect->live_particles(), 0u);
        run.run("wait 600\n");
        EXPECT_EQ(effect->alpha(), 0);
    } else {
        // The one effect object is there for this category too, but it must stay unseen and give
        // off no particles.
        EXPECT_EQ(effect->alpha(), 0);
        EXPECT_EQ(effect->live_particles(), 0u);
    }

    run.tap_item(0);
    EXPECT_FALSE(look.*(c.slot));
    EXPECT_EQ((run.model().*(c.layer))->child_count(), 0u);
    // The stop item is reported as item 0 of its category, for example "cape_makeup_0".
    EXPECT_EQ(run.analytics_count("dressup", "accessory_menu",
                                  "item=" + std::string(c.category) + "_makeup_0 "),
              1u);
    // Leaving and entering the scene again dresses the model anew, so an item taken off the layer
    // but left in the state would show up here.
    run.run("goto makeup\nwait 400\ngoto dressup\nwait 600\n");
    EXPECT_FALSE(look.*(c.slot));
    EXPECT_EQ((run.model().*(c.layer))->child_count(), 0u);
}

// The dresses are absent because they have no stop item to tap. Powers go into the tights slot and
// layer, though their files are named "power". The icon names serve as test names, which gtest
// requires to be unique and made of letters, digits and underscores.
INSTANTIATE_TEST_SUITE_P(
    Categories, DressupPutOn,
    ::testing::Values(PutOnCase{"icon_capes", "cape", 2, &MakeoverState::selected_cape_file_name,
                                &DressupModel::cape_group, "cape_makeup_2"},
                      PutOnCase{"icon_creature", "creature", 1,
                                &MakeoverState::selected_creature_file_name,
                                &DressupModel::creature_group, nullptr},
                      PutOnCase{"icon_shoes", "shoes", 3, &MakeoverState::selected_shoes_file_name,
                                &DressupModel::shoes_group, "shoes_makeup_3"},
                      PutOnCase{"icon_wands", "wand", 2, &MakeoverState::selected_wand_file_name,
                                &DressupModel::wand_group, "wand_makeup_2"},
                      PutOnCase{"icon_powers", "power", 1,
                                &MakeoverState::selected_tights_file_name,
                                &DressupModel::tights_group, "power_makeup_1"},
                      PutOnCase{"icon_crowns", "crown", 2, &MakeoverState::selected_crown_file_name,
                                &DressupModel::crown_group, "crown_makeup_2"}),
    [](const auto& info) { return std::string(info.param.icon); });

TEST(DressupMenu, ADressReplacesTheLastAndSparklesAboveTheBody) {
    DressupRun run;
    run.touch_icon("icon_dresses");
    run.tap_item(3);
    EXPECT_EQ(run.game.app->game_config().selected_dress_file_name, "dress_makeup_3");
    EXPECT_EQ(DressupRun::held(run.model().dress_group), "dress_makeup_3.png");
    const auto body = run.record("dressup", "body_hazel");
    auto* effect = run.dressup().apply_item_effect.get();
    // A dress sparkles at an offset from the body's record instead of at a record of its own: a
    // body at (240, 300) puts the effect at (260, 200).
    EXPECT_DOUBLE_EQ(effect->x(), body.x + 20);
    EXPECT_DOUBLE_EQ(effect->y(), body.y - 100);
}

// Decoding ahead, as on a device: a tapped item is chosen at once, and the one it replaces stays
// on the model until the new one is decoded, never an empty layer; the stop item drops one still
// waiting; the captured model wears what was tapped last, waiting or not.
TEST(DressupMenu, DecodedAheadAnItemTakesTheLastOnesPlaceOnceDecoded) {
    GameOptions options = dressup_options();
    options.decode_ahead = true;
    DressupRun run(options);
    auto& assets = run.game.engine->assets();
    auto& look = run.game.app->game_config();
    const auto& capes = run.model().cape_group;
    run.touch_icon("icon_capes");
    run.tap_item(1);
    // Lets the first cape arrive, so that there is one on the model for the next to replace.
    assets.finish_when_ready();
    EXPECT_EQ(DressupRun::held(capes), "cape_makeup_1.png");

    run.tap_item(3);
    // The choice is saved on the tap itself, before the picture is ready.
    EXPECT_EQ(look.selected_cape_file_name, "cape_makeup_3");
    // Steps the game a frame at a time until cape 3 is on. The 1 ms sleeps give the decoding real
    // time to go on, and the limit of 2000 frames stops the loop if the cape never comes; the
    // check after it then fails.
    for (int frame = 0; frame < 2000 && DressupRun::held(capes) != "cape_makeup_3.png"; ++frame) {
        const std::string shown = DressupRun::held(capes);
        // An empty layer gives neither name, so a gap of even one frame between the two capes
        // fails here.
        EXPECT_TRUE(shown == "cape_makeup_1.png" || shown == "cape_makeup_3.png") << shown;
        run.game.engine->step_frame(true);
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    EXPECT_EQ(DressupRun::held(capes), "cape_makeup_3.png");

    // Cape 2 may still be waiting when the stop item is tapped. Finishing the decoding afterwards
    // must not put it on.
    run.tap_item(2);
    run.tap_item(0);
    assets.finish_when_ready();
    EXPECT_EQ(capes->child_count(), 0u);
    EXPECT_FALSE(look.selected_cape_file_name);

    run.tap_item(4);
    // Nothing finishes the decoding between the tap and the capture, so the capture itself has to
    // see that cape 4 is on the model.
    run.dressup().capture_full_model();
    EXPECT_EQ(DressupRun::held(capes), "cape_makeup_4.png");
}

TEST(DressupMenu, ACrownFromTheMenuTakesItsDressupRecordsExactSize) {
    DressupRun run;
    run.touch_icon("icon_crowns");
    run.tap_item(1);
    auto* crown = run.model().crown_group->child_at(0);
    ASSERT_NE(crown, nullptr);
    const auto size = run.size("dressup", "crown_makeup_1");
    const auto at = run.record("dressup", "crown_makeup_1");
    // Width times scale is the size as drawn, so this holds whatever the size of the picture
    // itself.
    EXPECT_NEAR(crown->width() * crown->x_scale(), size.x, 1e-9);
    EXPECT_NEAR(crown->height() * crown->y_scale(), size.y, 1e-9);
    // Converting the crown's own origin to screen units takes in the offsets of the groups around
    // it, so the crown is compared with its record where it is really seen.
    const auto centre = crown->local_to_content({0, 0});
    EXPECT_NEAR(centre.x, at.x, 1e-9);
    EXPECT_NEAR(centre.y, at.y, 1e-9);
}

TEST(DressupMenu, TheTappedItemPulses) {
    DressupRun run;
    run.touch_icon("icon_capes");
    engine::Group* list = run.dressup().accessory_menu.item_list();
    const auto b = list->child_at(0)->content_bounds();
    run.game.tap(b.center_x(), b.center_y());
    run.run("wait 300\n");
    // Near its largest after 300 ms, hence the tolerance; 400 ms later it must be back at exactly
    // 1, or repeated taps could leave the item a little larger.
    EXPECT_NEAR(list->child_at(0)->x_scale(), 1.2, 0.03);
    run.run("wait 400\n");
    EXPECT_DOUBLE_EQ(list->child_at(0)->x_scale(), 1);
}

TEST(DressupMenu, ReloadKeepsTheMakeupChoicesAndClearsEveryDressupOne) {
    DressupRun run;
    auto& look = run.game.app->game_config();
    // Written straight into the state, with no visit to the makeup scene, so they are not yet on
    // the model at this point.
    look.selected_necklace_file_name = "necklace_makeup_2";
    look.selected_earrings_file_name = "earrings_makeup_1";
    // A copy, since the slot it comes from is read again after the reload.
    const Slot hair = look.selected_hair_file_name;
    run.touch_icon("icon_crowns");
    run.tap_item(1);
    run.touch_icon("icon_capes");
    run.tap_item(1);
    run.touch_icon("icon_dresses");
    run.tap_item(2);
    run.game.app->top_menu().reload_tap();
    run.run("wait 800\n");
    EXPECT_EQ(run.current(), "dressup");
    EXPECT_EQ(look.selected_hair_file_name, hair);
    EXPECT_EQ(look.selected_necklace_file_name, "necklace_makeup_2");
    EXPECT_EQ(look.selected_earrings_file_name, "earrings_makeup_1");
    EXPECT_FALSE(look.selected_crown_file_name);
    EXPECT_FALSE(look.selected_cape_file_name);
    // The dress goes back to the first one instead of to none, unlike the crown and the cape.
    EXPECT_EQ(look.selected_dress_file_name, "dress_makeup_1");
    auto& m = run.model();
    // The necklace was put only into the state, so finding it on the model shows that the reload
    // dressed it from there.
    EXPECT_EQ(DressupRun::held(m.necklace_group), "necklace_makeup_2.png");
    EXPECT_EQ(DressupRun::held(m.dress_group), "dress_makeup_1.png");
    EXPECT_EQ(m.crown_group->child_count(), 0u);
    EXPECT_EQ(m.cape_group->child_count(), 0u);
}

}  // namespace
}  // namespace makeover::testing
