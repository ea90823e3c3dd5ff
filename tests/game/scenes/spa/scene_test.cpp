// The spa on entry, its eyelids, its face-mask layer and the ways out of it, driven by scripts.
#include <algorithm>

#include "game/scenes/spa/spa_run.hpp"

namespace makeover::testing {
namespace {

// Gives the key of the eyelid frame on the face, or an empty string unless the group holds exactly
// one child. A check on the key therefore also proves that the old frame was taken away when the
// new one was drawn.
std::string eyelid_key(const Spa& spa) {
    auto* lids = spa.eyelids_group.get();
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
        // Children count from 0 and picture names from 1, so child 0 is hair 1 and child 39 is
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
    // The mist is built on entry with its emitters in place and kept unseen by its alpha alone.
    EXPECT_EQ(spa.face.mist_effect->alpha(), 0);
    EXPECT_EQ(spa.face.mist_effect->emitter_count(), 3u);
    EXPECT_EQ(spa.face_mask_group->child_count(), 0u);
    EXPECT_EQ(spa.current_item_set_index, 1);
    EXPECT_EQ(spa.current_itemset_name, "cleanser_hose");
    EXPECT_EQ(run.screen_count("spa scene"), 1u);
    const auto hits = run.game.app->analytics_library().dump();
    // Written as i + 1 < size because size() - 1 would wrap round to a huge number on an empty
    // list. The hit straight after the scene's screen hit must be its view event.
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
    // Later children are drawn over earlier ones, so the last index is the top of the scene.
    EXPECT_EQ(view->child_at(view->child_count() - 1), spa.powder_magic.get());
    EXPECT_FALSE(spa.powder_magic->running());
    // The desk lies directly above the model, with nothing between them.
    EXPECT_EQ(view->index_of(spa.model_group.get()) + 1, view->index_of(spa.desk_group.get()));
}

TEST(Spa, TheModelShownIsTheChosenOne) {
    SpaRun run;
    run.game.app->game_config().selected_model_name = "ivy";
    // The spa is already up with the default model when the name changes, so it is left and
    // entered again to be built with the new one. The reference to the scene is taken only after
    // that.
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
    // At 50 ms a frame, frame n is due (n - 1) * 50 ms after the start. At 30 ms it is still frame
    // 1, at 70 ms frame 2, and by 270 ms frame 5, due at 200 ms, has been reached and stays.
    run.run("wait 30\n");
    EXPECT_EQ(spa.current_eyelid_frame, 1);
    run.run("wait 40\n");
    EXPECT_EQ(spa.current_eyelid_frame, 2);
    run.run("wait 200\n");
    EXPECT_EQ(eyelid_key(spa), "hazel_eyelids_5.png");
    spa.blink();
    // Going from frame 1 to 5 and back takes nine frames, the last due at 400 ms, so 500 ms are
    // enough for a blink to end with the eyes open.
    run.run("wait 500\n");
    EXPECT_EQ(eyelid_key(spa), "hazel_eyelids_1.png");
}

// The sizes are compared first, and the && stops there if they differ, so the pixel comparison
// never reads past the end of the smaller raster.
bool same_pixels(const engine::Raster& a, const engine::Raster& b) {
    return a.width() == b.width() && a.height() == b.height() &&
           std::equal(a.data(), a.data() + size_t(a.width()) * a.height(), b.data());
}

// Decoding ahead, as on a device: the eyelids' frames stay decoded while the spa shows, so that a
// blink never waits for a decode; the face mask the tools of the page in view paint (its picture,
// brush and transparency mask) is decoded before the first drag, which takes it from that decode
// (the same pixels as a mask read where asked); a turned page's is asked for as it turns; once the
// spa is gone, none of it is kept.
TEST(Spa, DecodedAheadABlinkAndTheFirstDragWaitForNoDecode) {
    GameOptions options = content_options();
    // Has to be set before the run is built, because building it already enters the spa.
    options.decode_ahead = true;
    SpaRun run(options);
    auto& spa = run.spa();
    auto& render = run.game.app->render();
    auto& assets = run.game.engine->assets();
    const auto frame_name = [](int n) { return "hazel_eyelids_" + std::to_string(n); };
    // Waits for a picture's decode; a held one is kept decoded after.
    const auto decoded = [&render](const std::string& name) {
        auto image = render.new_image("spa", name);
        return image && image->raster();
    };
    // All the decodes are waited for here, so a frame found pending in the next loop was dropped
    // and not merely late.
    for (int n = 1; n <= Spa::eyelid_frames; ++n)
        ASSERT_TRUE(decoded(frame_name(n))) << n;
    // The order of a blink that starts from open eyes: down to frame 5 and back up to 1. Frames 2
    // to 4 come round twice, which shows that drawing a frame does not use up its decode.
    for (int n : {2, 3, 4, 5, 4, 3, 2, 1}) {
        spa.draw_frame(n);
        auto* frame = dynamic_cast<engine::Image*>(spa.eyelids_group->child_at(0));
        ASSERT_NE(frame, nullptr);
        EXPECT_EQ(frame->key, frame_name(n) + ".png");
        EXPECT_FALSE(frame->pending()) << n;
    }

    const auto drag_finds_its_mask = [&](SpaTool tool, const std::string& canvas) {
        const std::string path = "images/spa_paint_mask/" + canvas + render.image_suffix + ".png";
        // Held until the end of the check, so that the raster the canvas uses can be compared with
        // this one.
        auto held = assets.new_image(path, 0, 0);  // the decode under way, waited for
        ASSERT_TRUE(held && held->raster()) << canvas;
        run.run(run.drag_over(*run.tool(tool), run.record(canvas), 3));
        PaintCanvas* painted = spa.current_makeup.get();
        ASSERT_TRUE(painted && painted->mask()) << canvas;
        // Compares the rasters themselves, not their contents: the canvas must share the decode
        // made ahead. A second decode of the same file would have equal pixels and still fail
        // here.
        EXPECT_EQ(painted->mask()->raster, held->raster()) << canvas;
        EXPECT_EQ(painted->mask()->path, assets.full_path(path, engine::Assets::Dir::resource));
        // Reads the mask separately, the way it is read without decoding ahead, to show that both
        // routes give the same pixels.
        const auto read_here = assets.new_mask(path);
        ASSERT_TRUE(read_here) << canvas;
        EXPECT_TRUE(same_pixels(*painted->mask()->raster, *read_here->raster)) << canvas;
        ASSERT_TRUE(painted->paint_mask()) << canvas;
    };
    drag_finds_its_mask(SpaTool::cleanser, "cleanser_mask");
    run.go_to_set(2);
    drag_finds_its_mask(SpaTool::exfoliator, "exfoliator_mask");

    // Once the scene is gone, asking for a frame has to start a new decode. Pending is the
    // expected answer here, the reverse of the check made during the blink.
    run.run("goto home\nwait 1000\n");
    ASSERT_EQ(run.scene(), nullptr);
    for (int n = 2; n <= Spa::eyelid_frames; ++n) {
        auto again = render.new_image("spa", frame_name(n));
        ASSERT_TRUE(again);
        EXPECT_TRUE(again->pending()) << n;
    }
}

TEST(Spa, EyesClosedAndOpenedQuicklyEndOpen) {
    SpaRun run;
    auto& spa = run.spa();
    spa.close_eyelids();
    // After 100 ms the closing still has frames to draw, the last due at 200 ms. If it were not
    // stopped when the opening starts, the two sequences would draw over each other and the eyes
    // could end shut.
    run.run("wait 100\n");
    spa.open_eyelids();
    run.run("wait 400\n");
    EXPECT_EQ(eyelid_key(spa), "hazel_eyelids_1.png");
}

TEST(Spa, RemovingTheMakeupWithoutACanvasChangesNothing) {
    SpaRun run;
    auto& spa = run.spa();
    // No tool has painted yet, so there is no canvas to take away and the call must cope with
    // that.
    spa.remove_current_makeup();
    EXPECT_EQ(spa.face_mask_group->child_count(), 0u);
    EXPECT_FALSE(spa.current_makeup);
}

TEST(Spa, TheGreetingPlaysTwoSecondsAfterEntryEvenWhenTheSceneIsLeft) {
    SpaRun run;
    // These waits add up to 1800 ms. The rest of the two seconds has already passed when the run
    // hands over the spa, so the greeting falls between the two counts.
    run.run("goto home\nwait 1000\n");
    EXPECT_EQ(run.sound_count("voice_time"), 0u);
    run.run("wait 800\n");
    EXPECT_EQ(run.sound_count("voice_time"), 1u);
    // The scene is gone although its greeting was heard, so the timer must not depend on the scene
    // or be cancelled with it.
    EXPECT_EQ(run.scene(), nullptr);
    EXPECT_TRUE(run.game.logged("removed home"));
}

TEST(Spa, TheNextArrowLeadsToMakeupWhateverWasTreated) {
    SpaRun run;
    // One tool has been used and the other issues are untouched, which must not hold back the
    // arrow.
    run.run(run.drag_over(*run.tool(SpaTool::cleanser), run.record("cleanser_mask"), 5));
    run.run("tap-key icon_next_scene.png\nwait 400\n");
    EXPECT_EQ(run.game.engine->scenes().current_name(), "makeup");
    EXPECT_EQ(run.scene(), nullptr);
}

TEST(Spa, ThePreviousArrowGoesHome) {
    SpaRun run;
    run.run("tap-key icon_previous_scene.png\n");
    EXPECT_EQ(run.game.engine->scenes().current_name(), "home");
    // The current name changes as soon as the arrow is tapped, but the old scene is removed later,
    // so its absence is checked after a wait.
    run.run("wait 400\n");
    EXPECT_EQ(run.scene(), nullptr);
}

TEST(Spa, TheMenusReloadRebuildsTheSceneAtTheFirstSetWithEveryIssueBack) {
    SpaRun run;
    run.go_to_set(4);
    auto& spa = run.spa();
    // Page 4 and half-faded dirt make a state that differs from a fresh entry, so the checks below
    // would notice anything the reload left as it was.
    spa.face.dirt->set_alpha(0.5);
    run.game.app->top_menu().reload_tap();
    run.run("wait 800\n");
    // The reload rebuilds the scene inside the same Spa object, which is why the reference taken
    // earlier can still be used below.
    ASSERT_EQ(run.scene(), &spa);
    EXPECT_EQ(run.game.engine->scenes().current_name(), "spa");
    EXPECT_EQ(spa.current_item_set_index, 1);
    EXPECT_EQ(spa.current_itemset_name, "cleanser_hose");
    EXPECT_EQ(spa.desk_items_group->x(), 0);
    EXPECT_EQ(spa.face.dirt->alpha(), 1);
    EXPECT_EQ(spa.face.eyebrow_hairs_group->child_count(), 40u);
    // The rebuilt tools must work as well as look right. Cleanser goes on first and the hose then
    // rinses it, which fades the dirt and leaves the freckles at full alpha.
    run.run(run.drag_over(*run.tool(SpaTool::cleanser), run.record("cleanser_mask"), 0));
    run.run(run.drag_over(*run.tool(SpaTool::hose), run.record("cleanser_mask"), 3));
    EXPECT_LT(spa.face.dirt->alpha(), 1);
    EXPECT_EQ(spa.face.freckles->alpha(), 1);
}

}  // namespace
}  // namespace makeover::testing
