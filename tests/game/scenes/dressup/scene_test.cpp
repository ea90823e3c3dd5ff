// The dress-up scene on entry: its view, the model's layers, the head image and the saved look.
#include "game/scenes/dressup/dressup_run.hpp"

namespace makeover::testing {
namespace {

// The order is checked from both ends: indexes 0 to 4 fix the back of the view and the last two
// fix the front, so objects added between the category bar and the effect do not break the test.
TEST(Dressup, TheViewIsBuiltBackToFrontWithTheTopMenuInFront) {
    DressupRun run;
    auto& scene = run.dressup();
    engine::Group* view = scene.view();
    ASSERT_NE(view, nullptr);
    EXPECT_EQ(view->child_at(0)->key, "background.png");
    EXPECT_EQ(view->child_at(1)->kind(), engine::ObjectKind::emitter);
    EXPECT_EQ(view->child_at(2), scene.model_group.get());
    EXPECT_EQ(view->child_at(3), scene.accessory_menu.menu_group.get());
    EXPECT_EQ(view->child_at(4), scene.category_bar.get());
    const size_t last = view->child_count() - 1;
    EXPECT_EQ(view->child_at(last), run.game.app->top_menu().top_menu_group.get());
    EXPECT_EQ(view->child_at(last - 1), scene.apply_item_effect.get());
    // The effect is in the view from the start, but transparent and stopped, so entering the scene
    // shows nothing of it.
    EXPECT_EQ(scene.apply_item_effect->alpha(), 0);
    EXPECT_FALSE(scene.apply_item_effect->running());
    EXPECT_EQ(run.open_category(), "");
    EXPECT_EQ(run.analytics_count("scene", "view"), 2u);  // home, then dress-up
    // Exactly one start is expected, so the check fails both when the voice is missing after the
    // wait and when it was started twice.
    run.run("wait 1100\n");
    EXPECT_EQ(run.sound_count("voice_fashionable"), 1u);
}

TEST(Dressup, TheModelHasThirteenLayersInOrder) {
    DressupRun run;
    auto& scene = run.dressup();
    engine::Group* model = scene.model_group.get();
    ASSERT_NE(model, nullptr);
    // A wrong count has to stop the test here, because the indexes used below reach up to 12.
    ASSERT_EQ(model->child_count(), 13u);
    EXPECT_EQ(model->child_at(0)->key, "body_hazel.png");
    EXPECT_EQ(model->child_at(1)->key, "head_hazel.png");
    auto& m = run.model();
    // Listed from back to front: the creature is the lowest of these layers and the crown covers
    // the others.
    const engine::Handle<engine::Group>* layers[] = {
        &m.creature_group, &m.shoes_group,    &m.dress_group,    &m.cape_group,
        &m.gloves_group,   &m.wand_group,     &m.necklace_group, &m.tights_group,
        &m.hair_group,     &m.earrings_group, &m.crown_group};
    // The body and the head take children 0 and 1, so layer i is child i + 2; the crown, at i =
    // 10, is child 12, the last of the 13.
    for (size_t i = 0; i < std::size(layers); ++i)
        EXPECT_EQ(model->child_at(i + 2), layers[i]->get()) << i;
    // The scene's handle and the model's handle must refer to one and the same group, not to two
    // groups that look alike.
    EXPECT_EQ(scene.creature_group.get(), m.creature_group.get());
}

TEST(Dressup, RatiosCompareTheHeadRecordsOfBothLayouts) {
    DressupRun run;
    // Each ratio is the dress-up size over the makeup size, so a head 120 wide here and 100 wide
    // there would give 1.2.
    const auto here = run.size("dressup", "head_hazel"), there = run.size("makeup", "head_hazel");
    EXPECT_DOUBLE_EQ(run.model().ratio_x, here.x / there.x);
    EXPECT_DOUBLE_EQ(run.model().ratio_y, here.y / there.y);
}

TEST(Dressup, TheHeadFileIsDrawnOneUnitLargerThanItsRecord) {
    GameOptions options = dressup_options();
    // The run begins with an empty script so that the head file can be put in place before the
    // goto builds the scene.
    DressupRun run(options, "");
    // A head file of an unusual pixel size, so the picture shown is known to be this one.
    run.game.temp.write_png(run.game.app->game_config().makeup_head_file_name, 37, 41);
    run.run("goto dressup\nwait 600\n");
    auto* head = run.dressup().model_group->child_at(1);
    auto* image = dynamic_cast<engine::Image*>(head);
    ASSERT_NE(image, nullptr);
    ASSERT_NE(image->raster(), nullptr);
    // The width of 37 shows that the file's pixels were loaded, while the key stays the catalogue
    // name, so a lookup by key works with either picture.
    EXPECT_EQ(image->raster()->width(), 37);
    EXPECT_EQ(image->key, "head_hazel.png");
    const auto size = run.size("dressup", "head_hazel"), at = run.record("dressup", "head_hazel");
    // The drawn size follows the record and not the 37 by 41 pixels of the file: a record 100 wide
    // is drawn 101 wide. The position is not shifted to make up for the extra unit.
    EXPECT_DOUBLE_EQ(image->width(), size.x + 1);
    EXPECT_DOUBLE_EQ(image->height(), size.y + 1);
    EXPECT_DOUBLE_EQ(image->x(), at.x);
    EXPECT_DOUBLE_EQ(image->y(), at.y);
}

TEST(Dressup, WithoutTheHeadFileTheCatalogueHeadIsDrawn) {
    DressupRun run;
    auto* image = dynamic_cast<engine::Image*>(run.dressup().model_group->child_at(1));
    ASSERT_NE(image, nullptr);
    // The key is the same whichever picture is used, so the path is what tells the catalogue head
    // from the saved head file.
    EXPECT_NE(image->path().find("images/makeup/head_hazel"), std::string::npos);
    EXPECT_EQ(image->key, "head_hazel.png");
    EXPECT_DOUBLE_EQ(image->width(), run.size("dressup", "head_hazel").x + 1);
}

TEST(Dressup, FirstVisitShowsTheDefaultDressAndTheMakeupChoicesScaledByTheHair) {
    GameOptions options = dressup_options();
    DressupRun run(options, "");
    // This refers to the game's own settings, and they are changed before the goto because the
    // test looks at what the scene draws from them on entry.
    auto& look = run.game.app->game_config();
    look.selected_hair_file_name = "hair_makeup_3";
    look.selected_necklace_file_name = "necklace_makeup_1";
    look.selected_earrings_file_name = "earrings_makeup_1";
    look.selected_crown_file_name = "crown_makeup_1";
    run.run("goto dressup\nwait 600\n");
    auto& m = run.model();
    EXPECT_EQ(DressupRun::held(m.dress_group), "dress_makeup_1.png");
    const auto hair_here = run.size("dressup", "hair_makeup_3");
    const auto hair_there = run.size("makeup", "hair_makeup_3");
    // The hair's ratio between the two layouts serves all four pictures below; the necklace,
    // earrings and crown are not scaled by the ratio of their own records.
    const double sx = hair_here.x / hair_there.x, sy = hair_here.y / hair_there.y;
    struct Case {
        const engine::Handle<engine::Group>* layer;
        const char* name;
    } cases[] = {{&m.hair_group, "hair_makeup_3"},
                 {&m.necklace_group, "necklace_makeup_1"},
                 {&m.earrings_group, "earrings_makeup_1"},
                 {&m.crown_group, "crown_makeup_1"}};
    for (const auto& c : cases) {
        ASSERT_EQ(DressupRun::held(*c.layer), std::string(c.name) + ".png") << c.name;
        const auto* picture = c.layer->get()->child_at(0);
        const auto at = run.record("dressup", c.name);
        EXPECT_DOUBLE_EQ(picture->x_scale(), sx) << c.name;
        EXPECT_DOUBLE_EQ(picture->y_scale(), sy) << c.name;
        // Mapping the picture's origin to content coordinates takes in the offset and scale of
        // whatever holds it, so the test does not depend on how the placement is split between
        // group and picture. The small tolerance absorbs rounding in that mapping.
        const auto centre = picture->local_to_content({0, 0});
        EXPECT_NEAR(centre.x, at.x, 1e-6) << c.name;
        EXPECT_NEAR(centre.y, at.y, 1e-6) << c.name;
    }
    // A layer with nothing chosen still has its group; the group just has no children.
    for (const auto* empty : {&m.cape_group, &m.creature_group, &m.shoes_group, &m.wand_group,
                              &m.tights_group, &m.gloves_group})
        EXPECT_EQ(empty->get()->child_count(), 0u);
}

TEST(Dressup, SavedDressupChoicesAreDrawnAtTheirRecords) {
    GameOptions options = dressup_options();
    DressupRun run(options, "");
    auto& look = run.game.app->game_config();
    look.selected_model_name = "ivy";
    look.selected_cape_file_name = "cape_makeup_2";
    // The tights layer takes a file whose name starts with power, so the slot's name cannot be
    // worked out from the file's prefix.
    look.selected_tights_file_name = "power_makeup_1";
    look.selected_creature_file_name = "creature_makeup_2";
    look.selected_shoes_file_name = "shoes_makeup_3";
    look.selected_wand_file_name = "wand_makeup_1";
    run.run("goto dressup\nwait 600\n");
    auto& m = run.model();
    EXPECT_EQ(run.dressup().model_group->child_at(0)->key, "body_ivy.png");
    struct Case {
        const engine::Handle<engine::Group>* layer;
        const char* name;
    } cases[] = {{&m.cape_group, "cape_makeup_2"},
                 {&m.tights_group, "power_makeup_1"},
                 {&m.creature_group, "creature_makeup_2"},
                 {&m.shoes_group, "shoes_makeup_3"},
                 {&m.wand_group, "wand_makeup_1"}};
    for (const auto& c : cases) {
        EXPECT_EQ(DressupRun::held(*c.layer), std::string(c.name) + ".png") << c.name;
        const auto at = run.record("dressup", c.name);
        // Here the layer's group itself stands at the record, whereas the makeup choices in the
        // test above are checked through the position of the picture inside the group.
        EXPECT_DOUBLE_EQ(c.layer->get()->x(), at.x) << c.name;
        EXPECT_DOUBLE_EQ(c.layer->get()->y(), at.y) << c.name;
    }
}

TEST(Dressup, ThePreviousArrowGoesToMakeupAndComingBackKeepsTheLook) {
    DressupRun run;
    run.touch_icon("icon_capes");
    // Item 2 under the capes icon is cape_makeup_2, the name looked for after coming back.
    run.tap_item(2);
    run.run("tap-key icon_previous_scene.png\nwait 400\n");
    EXPECT_EQ(run.current(), "makeup");
    run.run("goto dressup\nwait 600\n");
    EXPECT_EQ(DressupRun::held(run.model().cape_group), "cape_makeup_2.png");
}

}  // namespace
}  // namespace makeover::testing
