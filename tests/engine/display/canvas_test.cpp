/*
 * Tests the Canvas, which keeps drawn pixels between frames, then the renderer's captures, saved
 * files and additive blending. Stamps wait in the canvas's pending group until request_append; the
 * next render draws them over the existing pixels and moves them to the retained group. A full
 * redraw rebuilds the pixels from the retained stamps instead. The canvas tests look at the result
 * through at(), which renders before it reads, so requests take effect at the first check that
 * follows them.
 */
#include <gtest/gtest.h>

#include "display_test_support.hpp"

namespace engine {
namespace {

using namespace testing;

// Puts a 40 x 40 canvas in the middle of a blue 100 x 100 backdrop, so it covers 30 to 70 on both
// axes. Stamp positions count from the canvas centre: a stamp at (-10, 0) appears around (40, 50).
// Blue inside the canvas area means that the canvas is transparent there.
class CanvasTest : public ::testing::Test {
  protected:
    Screen screen = square_screen(200, 100);  // two device pixels per unit
    Stage stage;
    Renderer renderer{screen};
    Canvas* canvas = nullptr;

    void SetUp() override {
        auto* back = stage.add<Rect>(100, 100);
        back->set_position(50, 50);
        back->set_fill_color({0, 0, 1, 1});
        canvas = stage.add<Canvas>(40, 40);
        canvas->set_position(50, 50);
    }
    // The canvas owns the stamp; the returned pointer is for changing it afterwards and goes stale
    // once the stamp is removed and collected.
    Rect* stamp(double x, double y, Color c) {
        auto* r = canvas->append(std::make_unique<Rect>(10, 10));
        r->set_position(x, y);
        r->set_fill_color(c);
        return r;
    }
    // Frame pixel at a content point.
    Px at(double x, double y) {
        // Each call renders a frame and so carries out waiting requests; content units are then
        // doubled to reach device pixels.
        renderer.render(stage);
        return px(renderer.frame(), int(x * 2), int(y * 2));
    }
};

TEST_F(CanvasTest, NeverAppendedShowsNothing) {
    stamp(0, 0, {1, 0, 0, 1});
    EXPECT_EQ(at(50, 50), blue);
    EXPECT_EQ(canvas->pending().child_count(), 1u);
}

TEST_F(CanvasTest, AppendKeepsEarlierPixelsAndMovesPendingToRetained) {
    auto* first = stamp(-10, 0, {1, 0, 0, 1});
    canvas->request_append();
    EXPECT_EQ(at(40, 50), red);
    EXPECT_EQ(canvas->pending().child_count(), 0u);
    EXPECT_EQ(canvas->retained().child_count(), 1u);
    // Stamping the same object again elsewhere adds pixels; the old ones stay.
    EXPECT_TRUE(canvas->restamp(*first));
    // Changes made after restamp still count, because the stamp is drawn only at the render
    // following request_append.
    first->set_position(10, 0);
    first->set_fill_color({0, 1, 0, 1});
    canvas->request_append();
    EXPECT_EQ(at(60, 50), green);
    // The red pixels outlive the move and the new colour: appending never repaints what is already
    // there.
    EXPECT_EQ(at(40, 50), red);
    EXPECT_EQ(at(50, 50), blue);
    EXPECT_TRUE(canvas->has_pixels());
}

TEST_F(CanvasTest, InvisiblePendingObjectsAreSkipped) {
    stamp(0, 0, {1, 0, 0, 1})->set_visible(false);
    canvas->request_append();
    EXPECT_EQ(at(50, 50), blue);
    // A hidden stamp leaves no pixels but is still moved to the retained group.
    EXPECT_EQ(canvas->retained().child_count(), 1u);
}

TEST_F(CanvasTest, ClearBlendPunchesATransparentHole) {
    auto* fill = canvas->append(std::make_unique<Rect>(40, 40));
    fill->set_fill_color({1, 1, 1, 1});
    canvas->request_append();
    EXPECT_EQ(at(50, 50), white);
    auto* eraser = canvas->append(std::make_unique<Circle>(5));
    eraser->set_blend_mode(BlendMode::clear);
    // The colour and its low alpha must not matter: clear removes the pixels completely under the
    // circle. Its radius is 5, so (44, 50), 6 units from the centre, stays white.
    eraser->set_fill_color({1, 0, 0, 0.2f});
    canvas->request_append();
    EXPECT_EQ(at(50, 50), blue);
    EXPECT_EQ(at(44, 50), white);
    const auto pixel = renderer.rasterize(*canvas);
    ASSERT_TRUE(pixel);
    // The 40-unit canvas is 80 pixels wide, which puts its centre at pixel (40, 40).
    EXPECT_EQ(pixel->rgba(40, 40).a, 0);
}

TEST_F(CanvasTest, FullRedrawThenAppendInOneFrame) {
    auto* old = stamp(-10, 0, {1, 0, 0, 1});
    canvas->request_append();
    EXPECT_EQ(at(40, 50), red);
    // The red stamp is already retained, so hiding it has no effect on the pixels until the full
    // redraw leaves it out.
    old->set_visible(false);
    stamp(10, 0, {0, 1, 0, 1});
    canvas->request_append();
    // Although requested last, the redraw must not wipe the green stamp: the frame rebuilds the
    // retained stamps and the append still shows on top.
    canvas->request_full_redraw();
    EXPECT_EQ(at(40, 50), blue);
    EXPECT_EQ(at(60, 50), green);
    EXPECT_EQ(canvas->retained().child_count(), 2u);
}

TEST_F(CanvasTest, MaskedStampRevealsOnlyUnderTheBrush) {
    auto* picture =
        canvas->append(std::make_unique<Image>(solid_raster(40, 40, {1, 0, 0, 1}), 40, 40));
    // A 10x10-pixel brush at half scale covers 5x5 units.
    picture->set_mask(Mask{solid_raster(10, 10, {1, 1, 1, 1}), "brush"});
    picture->set_mask_scale(0.5, 0.5);
    // The brush is centred at (60, 60) on the screen and reaches from 57.5 to 62.5, so (64, 60)
    // lies just outside it.
    picture->set_mask_position(10, 10);
    canvas->request_append();
    EXPECT_EQ(at(60, 60), red);
    EXPECT_EQ(at(50, 50), blue);
    EXPECT_EQ(at(64, 60), blue);
}

TEST_F(CanvasTest, StampsAreKeptRestampedAndRemovedThroughTheCanvas) {
    auto* kept = canvas->keep(std::make_unique<Rect>(10, 10));
    kept->set_position(-10, 0);
    kept->set_fill_color({1, 0, 0, 1});
    auto* waiting = stamp(10, 0, {0, 1, 0, 1});
    // A kept stamp shows only after a full redraw; a waiting one after an append pass.
    EXPECT_EQ(at(40, 50), blue);
    canvas->request_full_redraw();
    EXPECT_EQ(at(40, 50), red);
    EXPECT_EQ(at(60, 50), blue);
    // Moves the waiting stamp to the retained group without drawing it, which makes two there.
    canvas->keep_waiting();
    EXPECT_EQ(canvas->retained().child_count(), 2u);
    // Takes the stamp back out of the retained group, so repeating the call finds it already
    // waiting and adds no second entry.
    EXPECT_TRUE(canvas->restamp(*waiting));
    EXPECT_TRUE(canvas->restamp(*waiting));  // already waiting: stays, on top
    EXPECT_EQ(canvas->pending().child_count(), 1u);
    Rect elsewhere(1, 1);
    // An object that is not one of this canvas's stamps is refused.
    EXPECT_FALSE(canvas->restamp(elsewhere));
    canvas->request_append();
    EXPECT_EQ(at(60, 50), green);
    // Taken before the removal, since the handle can be tested after the object is gone while the
    // raw pointer may then only be compared.
    const Handle<DisplayObject> gone = kept->handle();
    canvas->remove_stamps_if([&](const DisplayObject& s) { return &s == kept; });
    stage.collect();
    EXPECT_FALSE(gone);
    // What remains is the green stamp, returned to the retained group by the append.
    EXPECT_EQ(canvas->retained().child_count(), 1u);
    stamp(0, 0, {1, 1, 1, 1});
    // Accepts every stamp, yet touches only the waiting ones: the retained count below stays at 1.
    canvas->remove_waiting_if([](const DisplayObject&) { return true; });
    stage.collect();
    EXPECT_EQ(canvas->pending().child_count(), 0u);
    EXPECT_EQ(canvas->retained().child_count(), 1u);
}

TEST_F(CanvasTest, ResizeKeepsThePixelsCentred) {
    stamp(-10, 0, {1, 0, 0, 1});
    canvas->request_append();
    EXPECT_EQ(at(40, 50), red);
    canvas->set_size(60, 60);
    EXPECT_EQ(at(40, 50), red);
    EXPECT_EQ(at(50, 50), blue);
    EXPECT_EQ(renderer.rasterize(*canvas)->width(), 120);
    // The canvas now covers 40 to 60. The red stamp reached from 35 to 45, so (42, 50) survives
    // and (38, 50) is lost.
    canvas->set_size(20, 20);
    stamp(5, 5, {0, 1, 0, 1});
    canvas->request_append();
    EXPECT_EQ(at(55, 55), green);
    EXPECT_EQ(at(42, 50), red);
    EXPECT_EQ(at(38, 50), blue);  // cut off by the smaller canvas
}

TEST(Capture, GroupAtTwiceTheResolutionHasTwiceThePixels) {
    for (int scale : {1, 2}) {
        Screen screen = square_screen(100 * scale, 100);
        Stage stage;
        Renderer renderer(screen);
        auto* g = stage.add<Group>();
        auto* r = g->add<Rect>(30, 20);
        // With the anchor in the corner the rectangle covers 10 to 40 by 10 to 30. The captured
        // image is placed by its centre, hence (25, 20) below, and its size in units does not
        // change with the resolution.
        r->set_anchor(0, 0);
        r->set_position(10, 10);
        auto image = renderer.capture(*g);
        ASSERT_TRUE(image);
        EXPECT_EQ(image->raster()->width(), 30 * scale);
        EXPECT_EQ(image->raster()->height(), 20 * scale);
        EXPECT_DOUBLE_EQ(image->width(), 30);
        EXPECT_DOUBLE_EQ(image->height(), 20);
        EXPECT_DOUBLE_EQ(image->x(), 25);
        EXPECT_DOUBLE_EQ(image->y(), 20);
        EXPECT_EQ(px(*image->raster(), 3, 3), white);
    }
}

TEST(Capture, StageCoversTheScreenAndEmptyGroupGivesNothing) {
    // 100 x 200 pixels show 100 x 100 units at one pixel per unit, leaving 50 units above and
    // below the content. The capture is therefore 200 units high but still centred at y = 50, and
    // content point (50, 50) falls on pixel (50, 100).
    Screen screen{100, 200, 100, 100};
    Stage stage;
    Renderer renderer(screen);
    stage.add<Rect>(10, 10)->set_position(50, 50);
    auto image = renderer.capture_stage(stage);
    ASSERT_TRUE(image);
    EXPECT_EQ(image->raster()->width(), 100);
    EXPECT_EQ(image->raster()->height(), 200);
    EXPECT_DOUBLE_EQ(image->height(), 200);
    EXPECT_DOUBLE_EQ(image->y(), 50);
    EXPECT_EQ(px(*image->raster(), 50, 100), white);
    Group empty;
    EXPECT_EQ(renderer.capture(empty), nullptr);
}

// A platform's view over the game (a phone's ad banner) is on screen but not in the game's
// pictures of itself, whether of the stage or of a group holding it; the screen keeps it after.
TEST(Capture, LeavesOutWhatIsKeptOutOfCapturesButTheScreenShowsIt) {
    Screen screen{100, 100, 100, 100};
    Stage stage;
    Renderer renderer(screen);
    auto* scene = stage.add<Group>();
    // A white backdrop lies under the banner, so white at (50, 10) shows that the banner was left
    // out and red that it was drawn.
    scene->add<Rect>(100, 100)->set_position(50, 50);
    auto* platform_view = stage.add<Group>();
    platform_view->set_in_captures(false);
    auto* banner = platform_view->add<Rect>(100, 20);
    banner->set_position(50, 10);
    banner->set_fill_color({1, 0, 0, 1});

    auto stage_picture = renderer.capture_stage(stage);
    ASSERT_TRUE(stage_picture);
    EXPECT_EQ(px(*stage_picture->raster(), 50, 10), white);
    auto group_picture = renderer.capture(stage);
    ASSERT_TRUE(group_picture);
    EXPECT_EQ(px(*group_picture->raster(), 50, 10), white);
    renderer.render(stage);
    EXPECT_EQ(px(renderer.frame(), 50, 10), red);
    // Captured again after a render, to show that drawing the banner on the screen does not bring
    // it into later pictures.
    EXPECT_EQ(px(*renderer.capture_stage(stage)->raster(), 50, 10), white);
}

TEST(Capture, SavedPngHoldsTheObjectAsShownWithItsMask) {
    Screen screen = square_screen(100, 100);
    Renderer renderer(screen);
    Image image(solid_raster(20, 20, {1, 0, 0, 1}), 20, 20);
    // The 10-pixel mask sits in the middle of the 20-pixel image and uncovers 5 to 15: pixel (6,
    // 6) is kept and (3, 3) is transparent. The saved file keeps the full 20 pixels instead of
    // shrinking to the mask.
    image.set_mask(Mask{solid_raster(10, 10, {1, 1, 1, 1}), "m"});
    const std::string path = ::testing::TempDir() + "/saved_masked.png";
    ASSERT_TRUE(renderer.save_png(image, path));
    const DecodeResult back = decode_image_file(path);
    ASSERT_TRUE(back.raster) << back.error;
    ASSERT_EQ(back.raster->width(), 20);
    EXPECT_EQ(px(*back.raster, 10, 10), red);
    EXPECT_EQ(px(*back.raster, 6, 6), red);
    EXPECT_EQ(back.raster->rgba(3, 3).a, 0);
}

}  // namespace
}  // namespace engine

namespace engine {
namespace {

using namespace testing;

TEST(Capture, MaskedGroupIsCapturedAsShownAndSavedAsJpeg) {
    Screen screen = square_screen(100, 100);
    Stage stage;
    Renderer renderer(screen);
    auto* g = stage.add<Group>();
    g->set_position(50, 50);
    auto* r = g->add<Rect>(40, 40);
    r->set_fill_color({0, 0, 1, 1});
    // The mask uncovers pixels 10 to 30 of the 40, so (5, 5) comes out transparent.
    g->set_mask(Mask{solid_raster(20, 20, {1, 1, 1, 1}), "m"});
    auto raster = renderer.rasterize(*g);
    ASSERT_TRUE(raster);
    ASSERT_EQ(raster->width(), 40);
    EXPECT_EQ(px(*raster, 20, 20), blue);
    EXPECT_EQ(raster->rgba(5, 5).a, 0);
    const std::string path = ::testing::TempDir() + "/masked_group.jpg";
    // JPEG is lossy and has no alpha, so the colours read back are compared with a tolerance of 8.
    ASSERT_TRUE(renderer.save_jpeg(*g, path, 0.8));
    const DecodeResult back = decode_image_file(path);
    ASSERT_TRUE(back.raster) << back.error;
    EXPECT_TRUE(near(px(*back.raster, 20, 20), blue, 8));
    EXPECT_TRUE(near(px(*back.raster, 3, 3), white, 8));  // transparent parts come out white
}

TEST(Blend, AdditiveAddsColours) {
    Screen screen = square_screen(20, 20);
    Stage stage;
    Renderer renderer(screen);
    for (Color c : {Color{1, 0, 0, 1}, Color{0, 0, 1, 1}}) {
        auto* r = stage.add<Rect>(10, 10);
        r->set_position(10, 10);
        r->set_fill_color(c);
        r->set_blend_mode(BlendMode::additive);
    }
    renderer.render(stage);
    // Red and blue on the same spot add up to magenta; ordinary blending would leave only the blue
    // drawn last.
    EXPECT_EQ(px(renderer.frame(), 10, 10), (Px{255, 0, 255, 255}));
}

}  // namespace
}  // namespace engine
