// The full-model capture handed from the dress-up scene to the show scene, the show's backdrop
// cycle and its ways out.
#include <filesystem>

#include "game/scenes/dressup/dressup_run.hpp"

namespace makeover::testing {
namespace {

// Gives the image path of the backdrop now drawn, taken from the catalogue record attached to the
// group's bottom child. A missing group, an empty one or a child without a record gives an empty
// string, so a caller's check on the start of the path fails instead of crashing.
std::string backdrop_path(const Show& show) {
    engine::Group* group = show.background_group.get();
    if (!group || group->child_count() == 0)
        return "";
    auto* info = group->child_at(0)->data<CatalogImage>();
    return info ? info->image_path : "";
}

// Into the show scene through the dress-up scene's next arrow.
DressupRun run_to_show() {
    // The 600 ms let the dress-up scene come up before its arrow is tapped, and the 1500 ms leave
    // time for the save and the change of scene, so callers can ask for the show at once.
    return DressupRun(dressup_options(),
                      "goto dressup\nwait 600\ntap-key icon_next_scene.png\nwait 1500\n");
}

TEST(Show, TheNextArrowSavesTheModelAndTheShowDrawsItAtTheSizePassed) {
    DressupRun run;
    auto& scene = run.dressup();
    // Measured before the arrow is tapped, while the dress-up scene is still there to measure. The
    // size handed on is the group's plus one unit each way.
    const double w = scene.model_group->width() + 1, h = scene.model_group->height() + 1;
    run.run("tap-key icon_next_scene.png\nwait 1500\n");
    ASSERT_EQ(run.current(), "show");
    const auto saved = run.game.temp.path() / run.game.app->game_config().dressup_full_save;
    EXPECT_TRUE(std::filesystem::exists(saved));
    Show* show = run.show();
    ASSERT_NE(show, nullptr);
    EXPECT_DOUBLE_EQ(show->final_girl_width, w);
    EXPECT_DOUBLE_EQ(show->final_girl_height, h);
    engine::Image* girl = show->girl.get();
    ASSERT_NE(girl, nullptr);
    EXPECT_EQ(girl->file_name, "dressup_full.png");
    EXPECT_DOUBLE_EQ(girl->width(), w);
    EXPECT_DOUBLE_EQ(girl->height(), h);
    // The size comes from the dress-up scene, but the position still comes from the show's own
    // record for the girl.
    const auto at = run.record("show", "girl");
    EXPECT_DOUBLE_EQ(girl->x(), at.x);
    EXPECT_DOUBLE_EQ(girl->y(), at.y);
    // Saved at device resolution: two pixels per unit on this screen.
    ASSERT_NE(girl->raster(), nullptr);
    // Taking 1 off w gives back the group's own width: a group 300 units wide has w = 301 and
    // should be saved about 600 pixels wide, give or take 2 for rounding.
    EXPECT_NEAR(girl->raster()->width(), 2 * (w - 1), 2);
    EXPECT_EQ(run.game.app->game_config().selected_dress_file_name, "dress_makeup_1");
}

// The full model cannot be saved (the disk is full): the show never draws the picture an earlier
// look left. It draws the new look while the save still waits (read from memory), else none.
TEST(Show, AFullModelThatCannotBeSavedLeavesNoPictureOfAnEarlierLook) {
    DressupRun run;
    const auto saved = run.game.temp.path() / run.game.app->game_config().dressup_full_save;
    // Stands in for the picture of an earlier look. Its size of 40 by 80 is how the checks below
    // would recognise it.
    run.game.temp.write_png(run.game.app->game_config().dressup_full_save, 40, 80);
    {
        // The limit lives as long as this block, so the arrow's tap and the whole wait for the
        // save run under it.
        const FileSizeLimit full_disk(256);
        run.run("tap-key icon_next_scene.png\nwait 1500\n");
    }
    ASSERT_EQ(run.current(), "show");
    // The old file must be gone as well as undrawn, or a later visit could still pick it up.
    EXPECT_FALSE(std::filesystem::exists(saved));
    ASSERT_NE(run.show(), nullptr);
    if (engine::Image* girl = run.show()->girl.get()) {
        ASSERT_NE(girl->raster(), nullptr);
        EXPECT_NE(girl->raster()->width(), 40);
        EXPECT_NE(girl->raster()->height(), 80);
    }
}

TEST(Show, ACreatureBeyondTheBodyWidensTheCapture) {
    DressupRun run;
    const double narrow = run.dressup().model_group->width();
    run.touch_icon("icon_creature");
    run.tap_item(1);
    const double wide = run.dressup().model_group->width();
    // Without a real difference in width, the last check could not tell a capture that includes
    // the creature from one cut to the body.
    EXPECT_GT(wide, narrow);
    run.run("tap-key icon_next_scene.png\nwait 1500\n");
    ASSERT_NE(run.show(), nullptr);
    EXPECT_DOUBLE_EQ(run.show()->final_girl_width, wide + 1);
}

TEST(Show, EnteredWithoutParametersTheModelTakesTheGirlRecordsSize) {
    DressupRun run;
    // The first visit, through the arrow, is passed a size and saves a picture. The second comes
    // by a plain goto from home, which passes none, so the size has to come from the record.
    run.run("tap-key icon_next_scene.png\nwait 1500\ngoto home\nwait 400\ngoto show\nwait 600\n");
    Show* show = run.show();
    ASSERT_NE(show, nullptr);
    const auto size = run.size("show", "girl");
    ASSERT_NE(show->girl.get(), nullptr);
    EXPECT_DOUBLE_EQ(show->girl->width(), size.x);
    EXPECT_DOUBLE_EQ(show->girl->height(), size.y);
}

TEST(Show, TheBackdropCyclesHomeDressupShowAndWraps) {
    DressupRun run = run_to_show();
    Show* show = run.show();
    ASSERT_NE(show, nullptr);
    EXPECT_EQ(backdrop_path(*show).rfind("images/show/background", 0), 0u);
    // The index counts from 1. Show is 1 on entry and four taps lead through home, dressup and
    // show back to home: 1 + 4 = 5, which wraps past the three tables to 2, the value checked at
    // the end.
    EXPECT_EQ(show->cur_background_index, 1u);
    const char* expected[] = {"home", "dressup", "show", "home"};
    for (const char* table : expected) {
        run.run("tap-key icon_change_background.png\nwait 50\n");
        EXPECT_EQ(backdrop_path(*show).rfind(std::string("images/") + table + "/background", 0), 0u)
            << table;
        engine::Group* group = show->background_group.get();
        // Each change must replace the backdrop and its emitter as a pair. A higher count would
        // mean that the previous pair was left in the group, and the backdrop must stay at index 0
        // for backdrop_path to find it.
        ASSERT_EQ(group->child_count(), 2u);
        EXPECT_EQ(group->child_at(1)->kind(), engine::ObjectKind::emitter);
    }
    EXPECT_EQ(show->cur_background_index, 2u);
    run.run("wait 1100\n");
    // Four changes of backdrop have gone by, yet the voice is heard once.
    EXPECT_EQ(run.sound_count("voice_day"), 1u);
}

TEST(Show, TheBackdropButtonSitsInTheTopMenuWhichHasNoReload) {
    DressupRun run = run_to_show();
    engine::Group* top = run.game.app->top_menu().top_menu_group.get();
    ASSERT_NE(top, nullptr);
    engine::DisplayObject* button = nullptr;
    // Looks for the group that wraps the icon, not the icon itself, because the group is what the
    // menu places and orders.
    for (size_t i = 0; i < top->child_count(); ++i)
        if (auto* g = dynamic_cast<engine::Group*>(top->child_at(i)))
            if (g->child_count() == 1 && g->child_at(0)->key == "icon_change_background.png")
                button = g;
    ASSERT_NE(button, nullptr);
    EXPECT_DOUBLE_EQ(button->x(), run.game.engine->screen().content_width - 55);
    EXPECT_DOUBLE_EQ(button->y(), 55);
    EXPECT_EQ(top->index_of(button), 1u);
    // Searches the whole tree below the menu, since a reload icon would sit inside a wrapping
    // group and not directly in the menu.
    for (auto* object : engine::descendants(*top))
        EXPECT_NE(object->key, "icon_reload.png");
}

TEST(Show, StartingOverAsksFirstAndCancelChangesNothing) {
    DressupRun run = run_to_show();
    // A reference to the live settings, so the last check reads them as they stand after the trip
    // home.
    auto& look = run.game.app->game_config();
    look.selected_cape_file_name = "cape_makeup_1";
    run.run("tap-key icon_next_scene.png\nwait 50\n");
    const auto* alert = run.game.platform().open_alert();
    ASSERT_NE(alert, nullptr);
    EXPECT_EQ(alert->title, "Start over");
    EXPECT_EQ(alert->message, "Would you like to start over? You will lose your changes.");
    EXPECT_EQ(alert->buttons, (std::vector<std::string>{"OK", "Cancel"}));
    // The script numbers the alert's buttons from 1 in the order listed above: 2 is Cancel and 1
    // is OK.
    run.run("alert 2\nwait 400\n");
    EXPECT_EQ(run.current(), "show");
    EXPECT_NE(run.show(), nullptr);
    // The arrow must ask again after a cancel, so the same tap is repeated before OK is given.
    run.run("tap-key icon_next_scene.png\nwait 50\nalert 1\nwait 400\n");
    EXPECT_EQ(run.current(), "home");
    EXPECT_EQ(look.selected_cape_file_name, "cape_makeup_1");
}

TEST(Show, ThePreviousArrowShowsTheSameLookAndNextSavesAgain) {
    DressupRun run;
    run.touch_icon("icon_shoes");
    run.tap_item(2);
    run.run("tap-key icon_next_scene.png\nwait 1500\n");
    const auto saved = run.game.temp.path() / run.game.app->game_config().dressup_full_save;
    // With the first capture deleted, the file found at the end can only come from a second save.
    std::filesystem::remove(saved);
    run.run("tap-key icon_previous_scene.png\nwait 400\n");
    ASSERT_EQ(run.current(), "dressup");
    EXPECT_EQ(DressupRun::held(run.model().shoes_group), "shoes_makeup_2.png");
    run.run("tap-key icon_next_scene.png\nwait 1500\n");
    EXPECT_TRUE(std::filesystem::exists(saved));
    EXPECT_EQ(run.current(), "show");
}

}  // namespace
}  // namespace makeover::testing
