// The spa on entry, its eyelids, its face-mask layer and the ways out of it, driven by scripts.
#include "game/scenes/spa/spa_run.hpp"

namespace makeover::testing {
namespace {

std::string eyelid_key(const Spa& spa) {
    auto* lids = spa.eyelids_group.get();
    // Exactly one child is required, so a frame left behind by an eyelid sequence gives an empty
    // key and fails the caller's comparison.
    return lids && lids->child_count() == 1 ? lids->child_at(0)->key : "";
}

TEST(Spa, OnEntryEveryFaceIssueIsPresentAndTheEyesAreOpen) {
    SpaRun run;
    auto& spa = run.spa();
    EXPECT_EQ(run.game.engine->scenes().current_name(), "spa");
    EXPECT_EQ(eyelid_key(spa), "hazel_eyelids_1.png");
    auto* hairs = spa.face.eyebrow_hairs_group.get();
    ASSERT_NE(hairs, nullptr);
    ASSERT_EQ(hairs->child_count(), 40u);
    for (size_t i = 0; i < 40; ++i) {
        // Child indexes start at 0 but picture numbers at 1, so child 0 is hair 1 and child 39 is
        // hair 40.
        EXPECT_EQ(hairs->child_at(i)->key, "hazel_eyebrow_hair_" + std::to_string(i + 1) + ".png");
        EXPECT_TRUE(hairs->child_at(i)->visible());
    }
    for (auto* shown : {spa.face.eye_puffy_right.get(), spa.face.eye_puffy_left.get()})
        EXPECT_TRUE(shown && shown->visible());
    for (auto* hidden : {spa.face.eye_strip_right.get(), spa.face.eye_strip_left.get(),
                         spa.face.eye_right_cucumber.get(), spa.face.eye_left_cucumber.get()})
        EXPECT_TRUE(hidden && !hidden->visible());
    for (auto* issue : {spa.face.dirt.get(), spa.face.freckles.get()})
        EXPECT_TRUE(issue && issue->alpha() == 1);
    ASSERT_NE(spa.face.mist_effect.get(), nullptr);
    EXPECT_EQ(spa.face.mist_effect->alpha(), 0);
    EXPECT_EQ(spa.face.mist_effect->emitter_count(), 3u);
    EXPECT_EQ(spa.face_mask_group->child_count(), 0u);
    EXPECT_EQ(spa.current_item_set_index, 1);
    EXPECT_EQ(spa.current_itemset_name, "cleanser_hose");
    EXPECT_EQ(run.screen_count("spa scene"), 1u);
    const auto hits = run.game.app->analytics_library().dump();
    // The bound i + 1 < size keeps the look at the following hit inside the list and also holds
    // for an empty one. The hit right after the screen's must be its view event.
    for (size_t i = 0; i + 1 < hits.size(); ++i)
        if (hits[i].value("name", "") == "spa scene") {
            EXPECT_EQ(hits[i + 1].value("action", ""), "view");
        }
}

TEST(Spa, ThePowderMagicIsTopmostAndStopped) {
    SpaRun run;
    auto& spa = run.spa();
    engine::Group* view = spa.view();
    ASSERT_NE(view, nullptr);
    ASSERT_NE(spa.powder_magic.get(), nullptr);
    // Child order is drawing order, so the last child lies above the rest of the view.
    EXPECT_EQ(view->child_at(view->child_count() - 1), spa.powder_magic.get());
    EXPECT_FALSE(spa.powder_magic->running());
    // The desk comes straight after the model, so nothing may be inserted between the two.
    EXPECT_EQ(view->index_of(spa.model_group.get()) + 1, view->index_of(spa.desk_group.get()));
}

TEST(Spa, TheModelShownIsTheChosenOne) {
    SpaRun run;
    run.game.app->game_config().selected_model_name = "ivy";
    // The model is picked up when the scene is built. Going home first removes the old spa, so the
    // second goto creates a new one, and the reference to it is taken only afterwards.
    run.run("goto home\nwait 400\ngoto spa\nwait 400\n");
    auto& spa = run.spa();
    EXPECT_EQ(eyelid_key(spa), "ivy_eyelids_1.png");
    EXPECT_EQ(spa.face.eyebrow_hairs_group->child_at(0)->key, "ivy_eyebrow_hair_1.png");
    EXPECT_EQ(spa.model_group->child_at(0)->key, "model_ivy.png");
}

TEST(Spa, EyelidSequencesDrawAFrameEveryFiftyMilliseconds) {
    SpaRun run;
    auto& spa = run.spa();
    spa.close_eyelids();
    // At 30 ms the first frame is still up, at 70 ms the second has been drawn, and by 270 ms the
    // sequence has reached frame 5, which is closed.
    run.run("wait 30\n");
    EXPECT_EQ(spa.current_eyelid_frame, 1);
    run.run("wait 40\n");
    EXPECT_EQ(spa.current_eyelid_frame, 2);
    run.run("wait 200\n");
    EXPECT_EQ(eyelid_key(spa), "hazel_eyelids_5.png");
    // The blink starts from closed eyes here and must still end on the open frame.
    spa.blink();
    run.run("wait 500\n");
    EXPECT_EQ(eyelid_key(spa), "hazel_eyelids_1.png");
}

TEST(Spa, EyesClosedAndOpenedQuicklyEndOpen) {
    SpaRun run;
    auto& spa = run.spa();
    spa.close_eyelids();
    // After 100 ms the closing is only partly done. Opening has to take over from it, or leftover
    // closing steps would leave the eyes on a later frame.
    run.run("wait 100\n");
    spa.open_eyelids();
    run.run("wait 400\n");
    EXPECT_EQ(eyelid_key(spa), "hazel_eyelids_1.png");
}

TEST(Spa, RemovingTheMakeupWithoutACanvasChangesNothing) {
    SpaRun run;
    auto& spa = run.spa();
    spa.remove_current_makeup();
    EXPECT_EQ(spa.face_mask_group->child_count(), 0u);
    EXPECT_FALSE(spa.current_makeup);
}

TEST(Spa, TheGreetingPlaysTwoSecondsAfterEntryEvenWhenTheSceneIsLeft) {
    SpaRun run;
    // The constructor has already waited 400 ms in the spa, so this makes about 1400 ms since
    // entry. The next 800 ms bring it to 2200 and past the two-second mark.
    run.run("goto home\nwait 1000\n");
    EXPECT_EQ(run.sound_count("voice_time"), 0u);
    run.run("wait 800\n");
    EXPECT_EQ(run.sound_count("voice_time"), 1u);
    EXPECT_EQ(run.scene(), nullptr);
    EXPECT_TRUE(run.game.logged("removed home"));
}

TEST(Spa, TheNextArrowLeadsToMakeupWhateverWasTreated) {
    SpaRun run;
    run.run(run.drag_over(*run.tool(SpaTool::cleanser), run.record("cleanser_mask"), 5));
    // The wait lets the fade finish, since the spa is looked up afterwards and must be gone.
    run.run("tap-key icon_next_scene.png\nwait 400\n");
    EXPECT_EQ(run.game.engine->scenes().current_name(), "makeup");
    EXPECT_EQ(run.scene(), nullptr);
}

TEST(Spa, ThePreviousArrowGoesHome) {
    SpaRun run;
    run.run("tap-key icon_previous_scene.png\n");
    // The current scene changes with the tap itself, before the fade has been waited for. The old
    // scene's removal is checked after it.
    EXPECT_EQ(run.game.engine->scenes().current_name(), "home");
    run.run("wait 400\n");
    EXPECT_EQ(run.scene(), nullptr);
}

TEST(Spa, TheMenusReloadRebuildsTheSceneAtTheFirstSetWithEveryIssueBack) {
    SpaRun run;
    run.go_to_set(4);
    auto& spa = run.spa();
    spa.face.dirt->set_alpha(0.5);
    run.game.app->top_menu().reload_tap();
    run.run("wait 800\n");
    // The reload keeps the same Spa object and rebuilds its contents, which is why the reference
    // taken before it may still be used below.
    ASSERT_EQ(run.scene(), &spa);
    EXPECT_EQ(run.game.engine->scenes().current_name(), "spa");
    EXPECT_EQ(spa.current_item_set_index, 1);
    EXPECT_EQ(spa.current_itemset_name, "cleanser_hose");
    EXPECT_EQ(spa.desk_items_group->x(), 0);
    EXPECT_EQ(spa.face.dirt->alpha(), 1);
    EXPECT_EQ(spa.face.eyebrow_hairs_group->child_count(), 40u);
    // Even with no further moves the cleanser leaves a canvas for the hose. This shows that the
    // rebuilt tools are wired to the rebuilt face.
    run.run(run.drag_over(*run.tool(SpaTool::cleanser), run.record("cleanser_mask"), 0));
    run.run(run.drag_over(*run.tool(SpaTool::hose), run.record("cleanser_mask"), 3));
    EXPECT_LT(spa.face.dirt->alpha(), 1);
    EXPECT_EQ(spa.face.freckles->alpha(), 1);
}

}  // namespace
}  // namespace makeover::testing
