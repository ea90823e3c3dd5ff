// The makeup scene's hand-over: the head picture and the painted layers written by the next
// arrow, the previous arrow, and the reload that starts the look over.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>

#include "engine/raster.hpp"
#include "game/lib/helper_library.hpp"
#include "game/scenes/makeup/makeup_run.hpp"

namespace makeover::testing {
namespace {

namespace fs = std::filesystem;

// The wait gives the change of scene time to finish before a test looks at the result.
constexpr const char* next_arrow = "tap-key icon_next_scene.png\nwait 600\n";

// Pixels of `a` unlike those of `b` moved by (dx, dy), over the area both cover.
size_t differing_pixels(const engine::Raster& a, const engine::Raster& b, int dx, int dy) {
    size_t n = 0;
    // The limits keep both reads inside their pictures: with dx = 1, x starts at 1 and stops at
    // b's width + 1 at the latest, so x - dx runs from 0 to b's last column.
    for (int y = std::max(0, dy); y < std::min(a.height(), b.height() + dy); ++y)
        for (int x = std::max(0, dx); x < std::min(a.width(), b.width() + dx); ++x) {
            const auto p = a.rgba(x, y), q = b.rgba(x - dx, y - dy);
            // A pixel counts once, however many channels differ, and a difference of up to 8 in a
            // channel is let through as noise.
            n += std::abs(p.r - q.r) > 8 || std::abs(p.g - q.g) > 8 || std::abs(p.b - q.b) > 8 ||
                 std::abs(p.a - q.a) > 8;
        }
    return n;
}

// The fewest differing pixels with the pictures' edges a pixel apart at most.
size_t best_aligned_difference(const engine::Raster& a, const engine::Raster& b) {
    // Starts from a's whole area, which no count can exceed, since the compared area lies within
    // a.
    size_t best = size_t(a.width()) * size_t(a.height());
    // Tries nine shifts, because rounding a box's edges can move a picture by a pixel, and every
    // outline would then count as different.
    for (int dy = -1; dy <= 1; ++dy)
        for (int dx = -1; dx <= 1; ++dx)
            best = std::min(best, differing_pixels(a, b, dx, dy));
    return best;
}

// Counts a pixel with any opacity at all, so even a faint stroke is found.
size_t painted_pixels(const engine::Raster& raster) {
    size_t n = 0;
    for (int y = 0; y < raster.height(); ++y)
        for (int x = 0; x < raster.width(); ++x)
            n += raster.rgba(x, y).a > 0;
    return n;
}

TEST(MakeupHandover, NextArrowWritesTheHeadWithoutHairAndGoesOn) {
    MakeupRun run(makeup_content_options(), false);
    // Without lenses the head group shows the head picture alone.
    run.state().selected_contacts_file_name.reset();
    run.run(MakeupRun::enter_script);
    auto& m = run.makeup();
    ASSERT_TRUE(m.head && m.hair_group);
    // The hair must overlap the head here, or a saved picture free of hair would prove nothing.
    ASSERT_TRUE(HelperLibrary::has_collided(m.head.get(), m.hair_group.get()));
    auto& renderer = run.game.engine->renderer();
    // Drawn before the arrow is tapped, while the scene is still there to draw from; the width
    // below is copied for the same reason.
    const auto head_alone = renderer.rasterize(*m.head);
    ASSERT_TRUE(head_alone);
    const double head_width = m.head->content_bounds().width();

    run.run(next_arrow);
    const auto saved =
        engine::decode_image_file(run.temp_file(run.state().makeup_head_file_name)).raster;
    ASSERT_TRUE(saved) << run.state().makeup_head_file_name;
    // Saved at full device resolution (two pixels a unit here) over the head's box, give or
    // take the rounding of its edges.
    EXPECT_EQ(run.state().makeup_head_file_name, "makeup_head.png@2x.png");
    // The box is measured in units and the picture in pixels, hence the factor 2: a head 200 units
    // wide gives about 400 pixels.
    EXPECT_NEAR(saved->width(), 2 * head_width, 1.5);
    EXPECT_NEAR(saved->height(), head_alone->height(), 1.5);
    // Hair over the head would change a large share of it.
    const engine::Raster& a = *saved;
    const engine::Raster& b = *head_alone;
    // Allows one pixel in a hundred to differ at the best of the nine shifts.
    EXPECT_LT(double(best_aligned_difference(a, b)), 0.01 * a.width() * a.height());
    EXPECT_EQ(run.game.engine->scenes().current_name(), "dressup");
    // No makeup was chosen in this run, so these layers have no file.
    for (const char* file : {"lipstick_makeup_temp@2x.png", "eyeliner_makeup_left_temp@2x.png"})
        EXPECT_FALSE(fs::exists(run.temp_file(file))) << file;
}

TEST(MakeupHandover, NextArrowSavesTheCanvasesThatExist) {
    MakeupRun run(makeup_content_options(), false);
    // Set before the scene is entered, since the scene builds its canvases from the selections it
    // finds. These two choices must give two files and leave the other seven unwritten.
    run.state().selected_eyeliner_right_file_name = "eyeliner_makeup_2_right";
    run.state().selected_lipstick_file_name = "lips_makeup_5";
    run.run(MakeupRun::enter_script);
    run.run(next_arrow);
    EXPECT_TRUE(fs::exists(run.temp_file("eyeliner_makeup_right_temp@2x.png")));
    EXPECT_TRUE(fs::exists(run.temp_file("lipstick_makeup_temp@2x.png")));
    for (const char* absent :
         {"eyeliner_makeup_left_temp@2x.png", "blush_makeup_right_temp@2x.png",
          "blush_makeup_left_temp@2x.png", "mascara_makeup_right_temp@2x.png",
          "mascara_makeup_left_temp@2x.png", "eyeshadow_makeup_right_temp@2x.png",
          "eyeshadow_makeup_left_temp@2x.png"})
        EXPECT_FALSE(fs::exists(run.temp_file(absent))) << absent;
}

TEST(MakeupHandover, StrokesSurviveMovingOnAndComingBack) {
    MakeupRun run(makeup_content_options(), false);
    run.state().selected_eyeliner_right_file_name = "eyeliner_makeup_4_right";
    run.run(MakeupRun::enter_script);
    PaintCanvas* canvas = run.makeup().canvas(Layer::eyeliner, Side::right);
    ASSERT_NE(canvas, nullptr);
    auto& renderer = run.game.engine->renderer();
    // A selection alone gives an empty canvas, so paint found at the end must come from the stroke
    // below.
    EXPECT_EQ(painted_pixels(*renderer.rasterize(*canvas)), 0u);
    const auto at = MakeupRun::centre_of(*canvas);
    // The canvas is put into painting mode before the stroke is made at its centre.
    canvas->set_paint();
    canvas->paint(at.x, at.y);
    run.run("wait 50\n");
    run.run(next_arrow);
    // Enters the scene again, so the canvas has to be looked up anew; the earlier pointer is not
    // used past this point.
    run.run("goto makeup\nwait 2400\n");
    PaintCanvas* restored = run.makeup().canvas(Layer::eyeliner, Side::right);
    ASSERT_NE(restored, nullptr);
    // Asks only that some paint came back, not that the pixels are the same.
    EXPECT_GT(painted_pixels(*renderer.rasterize(*restored)), 0u);
}

TEST(MakeupHandover, PreviousArrowGoesToTheSpaWithoutSaving) {
    MakeupRun run(makeup_content_options(), false);
    run.state().selected_lipstick_file_name = "lips_makeup_5";
    run.run(MakeupRun::enter_script);
    run.run("tap-key icon_previous_scene.png\nwait 600\n");
    EXPECT_EQ(run.game.engine->scenes().current_name(), "spa");
    // A lipstick is selected, so the next arrow would have written this file; its absence shows
    // that the way back saves nothing.
    EXPECT_FALSE(fs::exists(run.temp_file("lipstick_makeup_temp@2x.png")));
    EXPECT_FALSE(fs::exists(run.temp_file(run.state().makeup_head_file_name)));
}

TEST(MakeupHandover, ReloadRemovesMakeupAndJewelleryAndDeletesTheFiles) {
    MakeupRun run(makeup_content_options(), false);
    auto& state = run.state();
    state.selected_hair_file_name = "hair_makeup_2";
    state.selected_eyeliner_right_file_name = "eyeliner_makeup_2_right";
    state.selected_lipstick_file_name = "lips_makeup_5";
    state.selected_necklace_file_name = "necklace_makeup_1";
    state.selected_crown_file_name = "crown_makeup_1";
    // Every file but the blush's left one: a missing file is skipped.
    const std::vector<std::string> files{
        "lipstick_makeup_temp@2x.png",        "blush_makeup_right_temp@2x.png",
        "mascara_makeup_right_temp@2x.png",   "mascara_makeup_left_temp@2x.png",
        "eyeshadow_makeup_right_temp@2x.png", "eyeshadow_makeup_left_temp@2x.png",
        "eyeliner_makeup_right_temp@2x.png",  "eyeliner_makeup_left_temp@2x.png",
        state.makeup_head_file_name};
    // Puts the files there beforehand, so that their absence after the reload shows a deletion.
    for (const auto& file : files)
        run.game.temp.write_png(file);
    run.run(MakeupRun::enter_script);
    // Leaves page 1, so that finding the desk there at the end shows a reset.
    run.go_to_page(3);
    Makeup* before = run.scene();

    run.game.engine->guarded([&] { run.game.app->top_menu().reload_tap(); });
    // Long enough for the pages' 2000 ms opening slide to run again.
    run.run("wait 2800\n");
    for (const auto& file : files)
        EXPECT_FALSE(fs::exists(run.temp_file(file))) << file;

    // The reload starts the look over inside the same scene object, so pointers to the scene stay
    // good, while its groups are read afresh below.
    EXPECT_EQ(run.scene(), before);
    auto& m = run.makeup();
    const auto& defaults = state.model_defaults.at(state.selected_model_name);
    EXPECT_EQ(state.selected_hair_file_name, defaults.hair);
    // These selections go back to empty, whereas the hair goes back to the model's default, as a
    // name.
    EXPECT_FALSE(state.selected_lipstick_file_name || state.selected_necklace_file_name ||
                 state.selected_crown_file_name || state.selected_eyeliner_right_file_name);
    ASSERT_EQ(m.hair_group->child_count(), 1u);
    EXPECT_EQ(m.hair_group->child_at(0)->key, defaults.hair + ".png");
    EXPECT_EQ(m.necklace_group->child_count(), 0u);
    EXPECT_EQ(m.crown_group->child_count(), 0u);
    EXPECT_EQ(m.lips_group->child_count(), 0u);
    EXPECT_EQ(m.eyeliner_group->child_count(), 0u);
    // Goes through the whole table of painted layers, so the eyeliner and lipstick canvases chosen
    // above must be gone along with the rest.
    for (const PaintedLayer& row : painted_layers)
        EXPECT_FALSE(m.canvas(row.layer, row.side));
    EXPECT_EQ(m.current_item_set_index, 1);
}

}  // namespace
}  // namespace makeover::testing
