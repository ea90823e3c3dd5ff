// The makeup scene as a whole: the model's layers, the restoring of earlier choices, the canvas
// registry and a catalogue name that is missing.
#include <gtest/gtest.h>

#include "game/scenes/makeup/makeup_run.hpp"

namespace makeover::testing {
namespace {

// Checks what the makeup scene holds once built: which groups and canvases exist, in what order,
// and what leaves with the scene. A plain MakeupRun is already in the scene when its constructor
// returns. Tests about earlier choices pass false, write file names into the run's state and only
// then play enter_script, because the scene turns those names into pictures and canvases while it
// builds. Afterwards they compare three views of one choice: the name in the state, the layer's
// MakeupLayer data and the canvas found by layer and side.
bool at_origin(const engine::Handle<engine::Group>& group) {
    return group && group->x() == 0 && group->y() == 0;
}

TEST(Makeup, FirstVisitShowsDefaultHairAndContactsAndNoMakeup) {
    MakeupRun run;
    auto& m = run.makeup();
    const auto& state = run.state();
    ASSERT_TRUE(state.selected_hair_file_name && state.selected_contacts_file_name);
    // A fatal check, since child_at(0) below needs a child to read.
    ASSERT_EQ(m.hair_group->child_count(), 1u);
    EXPECT_EQ(m.hair_group->child_at(0)->key, *state.selected_hair_file_name + ".png");
    // The catalogue is asked by the bare name, while the child's key adds ".png". The offset is
    // expected on the group, not on the picture inside it.
    const auto hair_at = run.record(*state.selected_hair_file_name);
    EXPECT_DOUBLE_EQ(m.hair_group->x(), hair_at.x);
    EXPECT_DOUBLE_EQ(m.hair_group->y(), hair_at.y);
    ASSERT_EQ(m.contacts_group->child_count(), 1u);
    EXPECT_EQ(m.contacts_group->child_at(0)->key, *state.selected_contacts_file_name + ".png");

    // An empty layer has no canvas at all, rather than a blank one; canvases come with a drag or
    // with a restored choice.
    for (const PaintedLayer& row : painted_layers)
        EXPECT_FALSE(m.canvas(row.layer, row.side));
    for (const auto* layer :
         {&m.blush_group, &m.eyeshadow_group, &m.eyeliner_group, &m.eyelashes_group, &m.lips_group,
          &m.necklace_group, &m.earrings_group, &m.crown_group, &m.gems_group})
        EXPECT_EQ((*layer)->child_count(), 0u);
}

TEST(Makeup, ModelLayersInOrderAndPaintedLayersAtTheOrigin) {
    MakeupRun run;
    auto& m = run.makeup();
    ASSERT_TRUE(m.model_group && m.head_group && m.head);
    const std::string model = run.state().selected_model_name;
    auto* model_group = m.model_group.get();
    // Seven is the body plus the six entries of above_head. The body takes index 0, hence the i +
    // 1 in the loop.
    ASSERT_EQ(model_group->child_count(), 7u);
    EXPECT_EQ(model_group->child_at(0)->key, "body_" + model + ".png");
    const std::vector<engine::DisplayObject*> above_head{
        m.head_group.get(),     m.necklace_group.get(), m.hair_group.get(),
        m.earrings_group.get(), m.crown_group.get(),    m.gems_group.get()};
    // Pointers are compared, so each place must hold the very group the scene keeps, not one that
    // looks like it. A new layer must be added to this list and to the count above.
    for (size_t i = 0; i < above_head.size(); ++i)
        EXPECT_EQ(model_group->child_at(i + 1), above_head[i]) << i;

    // The bare head comes first and the painted layers follow it inside head_group. Hair and
    // jewellery are siblings of that group, not members of it.
    const std::vector<engine::DisplayObject*> head_layers{
        m.head.get(),           m.blush_group.get(),
        m.contacts_group.get(), m.eyeshadow_group.get(),
        m.eyeliner_group.get(), m.eyelashes_group.get(),
        m.lips_group.get()};
    ASSERT_EQ(m.head_group->child_count(), head_layers.size());
    for (size_t i = 0; i < head_layers.size(); ++i)
        EXPECT_EQ(m.head_group->child_at(i), head_layers[i]) << i;
    EXPECT_EQ(m.head->key, "head_" + model + ".png");

    EXPECT_TRUE(at_origin(m.model_group) && at_origin(m.head_group));
    // These groups add no offset of their own. The hair group, by contrast, carries its catalogue
    // position.
    for (const auto* layer :
         {&m.blush_group, &m.eyeshadow_group, &m.eyeliner_group, &m.eyelashes_group, &m.lips_group})
        EXPECT_TRUE(at_origin(*layer));
    // A colour is set before anything is painted, so a first stroke has a name to record. With the
    // eye shadow brush, "eye_shadow_makeup_1" becomes "eye_shadow_makeup_1_right" in the state.
    EXPECT_EQ(m.blush_group->data<MakeupLayer>()->current_file_name, "blush_makeup_1");
    EXPECT_EQ(m.eyeshadow_group->data<MakeupLayer>()->current_file_name, "eye_shadow_makeup_1");
}

TEST(Makeup, EarlierChoicesAreRestored) {
    // False holds back the entry script; names written after the scene is built would come too
    // late to be restored.
    MakeupRun run(makeup_content_options(), false);
    auto& state = run.state();
    // Only one side of the eyeliner and of the mascara is set, so the test can tell a restored
    // side from an untouched one.
    state.selected_eyeliner_right_file_name = "eyeliner_makeup_3_right";
    state.selected_mascara_left_file_name = "eyelashes_makeup_color_2_type_4_left";
    state.selected_lipstick_file_name = "lips_makeup_2";
    state.selected_necklace_file_name = "necklace_makeup_1";
    state.selected_crown_file_name = "crown_makeup_2";
    run.run(MakeupRun::enter_script);
    auto& m = run.makeup();

    auto* eyeliner = m.eyeliner_group->data<MakeupLayer>();
    // The layer keeps the name without its side: "eyeliner_makeup_3_right" gives
    // "eyeliner_makeup_3", which fits either eye.
    EXPECT_EQ(eyeliner->current_file_name, "eyeliner_makeup_3");
    ASSERT_TRUE(m.canvas(Layer::eyeliner, Side::right));
    // The layer data and the scene's lookup must lead to one and the same canvas, or a tool could
    // paint on one while the other is shown.
    EXPECT_TRUE(eyeliner->right_current_makeup.same(m.canvas(Layer::eyeliner, Side::right)));
    EXPECT_EQ(m.canvas(Layer::eyeliner, Side::right)->parent(), m.eyeliner_group.get());
    EXPECT_EQ(m.canvas(Layer::eyeliner, Side::right)->image_name, "eyeliner_makeup_3_right");
    EXPECT_FALSE(m.canvas(Layer::eyeliner, Side::left));
    EXPECT_FALSE(eyeliner->left_current_makeup);

    // Just the side is cut off; colour and type remain part of the name.
    EXPECT_EQ(m.eyelashes_group->data<MakeupLayer>()->current_file_name,
              "eyelashes_makeup_color_2_type_4");
    ASSERT_TRUE(m.canvas(Layer::mascara, Side::left));
    EXPECT_EQ(m.canvas(Layer::mascara, Side::left)->parent(), m.eyelashes_group.get());

    auto* lips = m.lips_group->data<MakeupLayer>();
    EXPECT_EQ(lips->current_file_name, "lips_makeup_2");
    // Lips have no sides, so the canvas is filed under Side::none and held in current_makeup
    // instead of the left and right fields.
    ASSERT_TRUE(m.canvas(Layer::lipstick, Side::none));
    EXPECT_TRUE(lips->current_makeup.same(m.canvas(Layer::lipstick, Side::none)));
    EXPECT_EQ(m.canvas(Layer::lipstick, Side::none)->parent(), m.lips_group.get());

    ASSERT_EQ(m.necklace_group->child_count(), 1u);
    EXPECT_EQ(m.necklace_group->child_at(0)->key, "necklace_makeup_1.png");
    EXPECT_EQ(m.crown_group->child_count(), 1u);
    // Earrings were not chosen and stay empty; no default steps in for them.
    EXPECT_EQ(m.earrings_group->child_count(), 0u);
    // No temporary files exist: the canvases stay empty and the slots keep their names.
    EXPECT_EQ(*state.selected_eyeliner_right_file_name, "eyeliner_makeup_3_right");
}

TEST(Makeup, LeavingTakesEveryCanvasOutOfTheRegistry) {
    MakeupRun run(makeup_content_options(), false);
    auto& state = run.state();
    state.selected_blush_right_file_name = "blush_makeup_2_right";
    state.selected_blush_left_file_name = "blush_makeup_2_left";
    state.selected_lipstick_file_name = "lips_makeup_4";
    run.run(MakeupRun::enter_script);
    // The registry is reached through the app, not the scene, so this reference can still be read
    // after the scene has gone.
    auto& registry = run.game.app->painted_image().all_painted_images;
    // Entries are keyed by the full name, side included, so the two blush sides are two entries.
    EXPECT_EQ(registry.count("blush_makeup_2_right"), 1u);
    EXPECT_EQ(registry.count("lips_makeup_4"), 1u);
    // The wait gives the scene change time to finish before the registry is read again.
    run.run("goto spa\nwait 400\n");
    EXPECT_EQ(registry.count("blush_makeup_2_right"), 0u);
    EXPECT_EQ(registry.count("blush_makeup_2_left"), 0u);
    EXPECT_EQ(registry.count("lips_makeup_4"), 0u);
    EXPECT_EQ(run.scene(), nullptr);
}

TEST(Makeup, MissingCatalogueNameIsReportedAndTheSceneStillBuilds) {
    MakeupRun run(makeup_content_options(), false);
    run.state().selected_hair_file_name = "hair_makeup_999";
    run.state().selected_earrings_file_name = "earrings_makeup_999";
    run.run(MakeupRun::enter_script);
    auto& m = run.makeup();
    EXPECT_TRUE(run.game.logged("Missing table for image hair_makeup_999"));
    // A hair name that is not found leaves the group empty; the default hair is not put in its
    // place.
    EXPECT_EQ(m.hair_group->child_count(), 0u);
    EXPECT_EQ(m.earrings_group->child_count(), 0u);
    // The desk is built in full despite the two missing pictures: each desk item still has its
    // name entry.
    EXPECT_EQ(run.makeup().item_names.size(), m.desk_items_group->child_count());
}

TEST(Makeup, GreetingAndAnalytics) {
    auto options = makeup_content_options();
    options.info.target_store = "google";
    MakeupRun run(options);
    EXPECT_EQ(run.sound_count("voice_experimenting"), 1u);
    // The flags gather over the whole dump, so neither the order of the hits nor extra ones
    // matter. The "" default lets a hit without the key count as no match.
    bool screen = false, view = false;
    for (const auto& hit : run.game.app->analytics_library().dump()) {
        screen = screen ||
                 (hit.value("type", "") == "screen" && hit.value("name", "") == "makeup scene");
        view = view || (hit.value("category", "") == "scene" && hit.value("action", "") == "view");
    }
    EXPECT_TRUE(screen);
    EXPECT_TRUE(view);
}

}  // namespace
}  // namespace makeover::testing
