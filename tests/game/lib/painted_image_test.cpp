/*
 * Paints on canvases with the engine's renderer and reads the pixels back. The fixture writes
 * small pictures, masks and brushes to a scratch folder, and PaintedImage makes canvases from them
 * and registers them by picture name. A test sets a mode, calls paint or erase and steps a frame;
 * the stroke is drawn with that frame, so pixel checks come after it. Canvases keep earlier
 * strokes in their pixels, not as objects, which is why saving, restoring and the Android suspend
 * and resume events go through image files.
 */
#include "game/lib/painted_image.hpp"

#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <memory>

#include "game/support/test_game.hpp"

using makeover::PaintCanvas;
using makeover::PaintedImage;
using makeover::PaintMode;
using makeover::testing::GameOptions;
using makeover::testing::ScratchDir;
using makeover::testing::TestGame;

namespace {

namespace fs = std::filesystem;

// Premultiplied ARGB32 of a straight colour.
uint32_t argb(int r, int g, int b, int a) {
    // Channels are scaled by alpha and rounded: red 255 at alpha 128 gives 128, so the pixel is
    // 0x80800000.
    auto pm = [a](int c) { return uint32_t(std::lround(c * a / 255.0)); };
    return uint32_t(a) << 24 | pm(r) << 16 | pm(g) << 8 | pm(b);
}

// Returns void because ASSERT_TRUE needs it. A failed write leaves this function but does not stop
// the caller.
void write_raster(const ScratchDir& dir, const std::string& relative, const engine::Raster& r) {
    fs::create_directories((dir.path() / relative).parent_path());
    ASSERT_TRUE(engine::write_png(r, (dir.path() / relative).string()));
}

void write_solid(const ScratchDir& dir, const std::string& relative, int side, uint32_t pixel) {
    engine::Raster r(side, side);
    for (int i = 0; i < side * side; ++i)
        r.data()[i] = pixel;
    write_raster(dir, relative, r);
}

// A round greyscale brush of `side` pixels: hard (white disc) or soft (white centre fading out).
void write_brush(const ScratchDir& dir, const std::string& relative, int side, bool soft) {
    engine::Raster r(side, side);
    const double c = side / 2.0;
    for (int y = 0; y < side; ++y)
        for (int x = 0; x < side; ++x) {
            // Distance from the centre in units of the radius, measured at the middle of the
            // pixel. With side 80, a pixel 20 to the right of the centre lies at about 0.51.
            const double d = std::hypot(x + 0.5 - c, y + 0.5 - c) / c;
            // Corners lie farther than 1 from the centre, up to about 1.41, so the soft falloff is
            // clamped to keep it from going negative.
            const double v = soft ? std::clamp(1.0 - d, 0.0, 1.0) : (d <= 1 ? 1.0 : 0.0);
            const int g = int(std::lround(v * 255));
            // Alpha is full everywhere: the brush's strength is in its grey level, black meaning
            // no paint.
            r.data()[y * side + x] = argb(g, g, g, 255);
        }
    write_raster(dir, relative, r);
}

constexpr double centre_x = 200, centre_y = 356;  // percent 50, 50 on a 400 x 712 screen

// Sets up the files and a canvas maker for the tests below. Subclasses pass other options to
// change the platform or the pixel size.
class PaintCanvasTest : public ::testing::Test {
  protected:
    explicit PaintCanvasTest(GameOptions options = {}) : game(std::move(options)) {
        auto& res = game.resources;
        // The three pictures share size and place, so one canvas can change from one to another
        // and the same points stay comparable. Each is 100 units wide but 200 pixels, two pixels
        // to a unit.
        res.write("json/makeup.json", R"({
            "colour_a.png": {"img_width_px": 100, "img_height_px": 100, "center_x_perc": 50, "center_y_perc": 50},
            "colour_b.png": {"img_width_px": 100, "img_height_px": 100, "center_x_perc": 50, "center_y_perc": 50},
            "masked.png": {"img_width_px": 100, "img_height_px": 100, "center_x_perc": 50, "center_y_perc": 50}
        })");
        // Being listed in this table is what gives a picture a transparency mask; the two colours
        // are left out and have none.
        res.write("json/makeup_paint_mask.json", R"({"masked@2x.png": {}})");
        write_solid(res, "images/makeup/colour_a.png", 200, argb(255, 0, 0, 255));
        write_solid(res, "images/makeup/colour_b.png", 200, argb(0, 0, 255, 255));
        write_solid(res, "images/makeup/masked.png", 200, argb(0, 255, 0, 255));
        // Transparency mask: the left half shows, the right half hides.
        engine::Raster half(200, 200);
        for (int y = 0; y < 200; ++y)
            for (int x = 0; x < 200; ++x)
                half.data()[y * 200 + x] = x < 100 ? argb(255, 255, 255, 255) : argb(0, 0, 0, 255);
        write_raster(res, "images/makeup_paint_mask/masked@2x.png", half);
        write_brush(res, "images/brushes/soft_brush_120@2x.png", 240, true);
        // Brush files are twice their size in units: 80 pixels make a brush 40 units wide, which
        // reaches 20 units from the point painted.
        write_brush(res, "images/brushes/hard_brush_40@2x.png", 80, false);
        write_brush(res, "images/brushes/hard_brush_200@2x.png", 400, false);
        // Has to follow the writing of makeup.json, since the table is read at this moment.
        game.app->helper_library().preload_json("makeup");
    }

    // The stage owns the canvas and the test gets a plain pointer, valid until the canvas is
    // removed. The radius belongs to the eraser, while the brush file shapes the paint.
    PaintCanvas* make(const std::string& name, const std::string& brush = "hard_brush_40.png",
                      double radius = 15) {
        auto canvas = module.new_painted_image("makeup", name, brush, radius);
        if (!canvas)
            return nullptr;
        return game.engine->stage().insert(std::move(canvas));
    }
    void frame() { game.engine->step_frame(); }
    std::shared_ptr<engine::Raster> pixels(const PaintCanvas& canvas) {
        return game.engine->renderer().rasterize(canvas);
    }
    // Straight RGBA at a content point of a canvas 100 x 100 units centred on the screen.
    static engine::Raster::Rgba at(const engine::Raster& r, double x, double y) {
        // The canvas begins at 150, 306 and has two pixels to a unit, so the point 200, 356 is
        // read at pixel 100, 100.
        return r.rgba(int((x - (centre_x - 50)) * 2), int((y - (centre_y - 50)) * 2));
    }
    static int alpha(const engine::Raster& r, double x, double y) { return at(r, x, y).a; }
    static bool all_transparent(const engine::Raster& r) {
        // Alpha is the top byte of each pixel, so any remainder after the shift means something
        // was drawn.
        for (int i = 0; i < r.width() * r.height(); ++i)
            if (r.data()[i] >> 24)
                return false;
        return true;
    }
    // Leaves one finished stroke: the mode is set first because paint is ignored in erase mode,
    // and the frame draws it into the canvas.
    void stamp(PaintCanvas& canvas, double x, double y) {
        canvas.set_paint();
        canvas.paint(x, y);
        frame();
    }

    TestGame game;
    // A module of the test's own, apart from the one the app holds. It is declared after the game
    // because it is built from the app.
    PaintedImage module{makeover::testing::fresh_painted_image(*game.app)};
};

TEST_F(PaintCanvasTest, CreationSizesPlacesNamesAndRegisters) {
    PaintCanvas* c = make("colour_a");
    ASSERT_NE(c, nullptr);
    EXPECT_DOUBLE_EQ(c->width(), 100);
    EXPECT_DOUBLE_EQ(c->x(), centre_x);
    EXPECT_DOUBLE_EQ(c->y(), centre_y);
    EXPECT_EQ(c->brush_image_name, "hard_brush_40@2x.png");
    EXPECT_EQ(c->image_name_hybernate, "colour_a_hybernate.png");
    EXPECT_EQ(c->image_name_hybernate_suffixed, "colour_a_hybernate@2x.png");
    EXPECT_EQ(c->mode, PaintMode::paint);
    ASSERT_NE(c->paint_mask(), nullptr);
    // The brush has two pixels to a unit, so its mask is halved to keep the size in its name.
    EXPECT_DOUBLE_EQ(c->paint_mask()->x_scale, 0.5);
    EXPECT_FALSE(c->eraser->visible());
    // The eraser removes what lies under it instead of drawing a colour; it stays hidden in paint
    // mode.
    EXPECT_EQ(c->eraser->blend_mode(), engine::BlendMode::clear);
    // The picture lies above the eraser.
    EXPECT_EQ(c->pending().index_of(c->image.get()), 1u);
    EXPECT_TRUE(module.all_painted_images.at("colour_a").same(c));
    EXPECT_FALSE(c->mask());
}

TEST_F(PaintCanvasTest, MissingPictureGivesNoCanvas) {
    EXPECT_EQ(module.new_painted_image("makeup", "nothing", "hard_brush_40.png", 15), nullptr);
    EXPECT_TRUE(game.logged("Missing table for image nothing"));
    EXPECT_TRUE(module.all_painted_images.empty());
}

TEST_F(PaintCanvasTest, NeverPaintedCanvasIsTransparent) {
    PaintCanvas* c = make("colour_a");
    frame();
    frame();
    EXPECT_TRUE(all_transparent(*pixels(*c)));
}

TEST_F(PaintCanvasTest, StampShowsTheBrushShapeOfThePicture) {
    PaintCanvas* c = make("colour_a");
    stamp(*c, centre_x - 20, centre_y + 10);
    auto r = pixels(*c);
    const auto inside = at(*r, centre_x - 20, centre_y + 10);
    EXPECT_EQ(inside.a, 255);
    EXPECT_EQ(inside.r, 255);
    // The brush reaches 20 units, so a point 18 away is covered and one 22 away is not.
    EXPECT_EQ(alpha(*r, centre_x - 20 + 18, centre_y + 10), 255);
    EXPECT_EQ(alpha(*r, centre_x - 20 + 22, centre_y + 10), 0);
    EXPECT_EQ(alpha(*r, centre_x + 30, centre_y - 30), 0);
}

TEST_F(PaintCanvasTest, SeveralPaintsInOneFrameLeaveOneStampAtTheLastPoint) {
    PaintCanvas* c = make("colour_a");
    c->set_paint();
    // This point is replaced before any frame has drawn it, so it leaves no trace.
    c->paint(centre_x - 30, centre_y);
    c->paint(centre_x + 30, centre_y);
    frame();
    auto r = pixels(*c);
    EXPECT_EQ(alpha(*r, centre_x - 30, centre_y), 0);
    EXPECT_EQ(alpha(*r, centre_x + 30, centre_y), 255);
}

TEST_F(PaintCanvasTest, PaintInEraseModeAndEraseInPaintModeChangeNothing) {
    PaintCanvas* c = make("colour_a");
    stamp(*c, centre_x, centre_y);
    auto before = pixels(*c);
    c->set_erase();
    c->paint(centre_x + 30, centre_y + 30);
    frame();
    c->set_paint();
    c->erase(centre_x, centre_y);
    frame();
    auto after = pixels(*c);
    // The sizes must agree before std::equal walks both buffers by the first one's length.
    ASSERT_EQ(after->width(), before->width());
    EXPECT_TRUE(std::equal(before->data(), before->data() + before->width() * before->height(),
                           after->data()));
}

TEST_F(PaintCanvasTest, RepeatedStampsOfASoftBrushGrowMoreOpaque) {
    PaintCanvas* c = make("colour_a", "soft_brush_120.png");
    stamp(*c, centre_x, centre_y);
    // This brush reaches 60 units, so 30 from the centre it is about half strength, which leaves
    // room for the second stamp to add to it.
    const int first = alpha(*pixels(*c), centre_x + 30, centre_y);
    stamp(*c, centre_x, centre_y);
    const int second = alpha(*pixels(*c), centre_x + 30, centre_y);
    EXPECT_GT(first, 0);
    EXPECT_LT(first, 255);
    EXPECT_GT(second, first);
}

TEST_F(PaintCanvasTest, EraseHoleIsFullyTransparentAndPaintingFillsItAgain) {
    // The radius is the eraser's. The 200-unit brush covers the entire canvas, so any gap after
    // the erase is the eraser's doing.
    for (double radius : {15.0, 30.0}) {
        PaintCanvas* c = make("colour_a", "hard_brush_200.png", radius);
        stamp(*c, centre_x, centre_y);
        c->set_erase();
        c->erase(centre_x + 5, centre_y - 5);
        frame();
        auto r = pixels(*c);
        // Samples run from the hole's centre to one unit inside its rim, for radius 15 at 0, 7.5
        // and 14. The checks after the loop look one unit outside.
        for (double d : {0.0, radius * 0.5, radius - 1}) {
            EXPECT_EQ(alpha(*r, centre_x + 5 + d, centre_y - 5), 0) << radius << " " << d;
            EXPECT_EQ(alpha(*r, centre_x + 5, centre_y - 5 - d), 0) << radius << " " << d;
        }
        EXPECT_EQ(alpha(*r, centre_x + 5 + radius + 1, centre_y - 5), 255) << radius;
        EXPECT_EQ(alpha(*r, centre_x + 5, centre_y - 5 + radius + 1), 255) << radius;
        stamp(*c, centre_x, centre_y);
        EXPECT_EQ(alpha(*pixels(*c), centre_x + 5, centre_y - 5), 255) << radius;
        // The name must be free again before the next round makes another colour_a, because a
        // second canvas of a registered name is not entered.
        module.unregister_image(*c);
        c->remove_self();
    }
}

TEST_F(PaintCanvasTest, ResetWipesOldStrokesAndLeavesOneCentreStamp) {
    PaintCanvas* c = make("colour_a");
    stamp(*c, centre_x - 30, centre_y - 30);
    // The last argument asks for a reset. No paint call follows, so the stamp found in the centre
    // comes from the change itself.
    c->change_image("makeup", "colour_b", true);
    frame();
    auto r = pixels(*c);
    EXPECT_EQ(alpha(*r, centre_x - 30, centre_y - 30), 0);
    const auto middle = at(*r, centre_x, centre_y);
    EXPECT_EQ(middle.a, 255);
    EXPECT_EQ(middle.b, 255);
    EXPECT_EQ(middle.r, 0);
}

TEST_F(PaintCanvasTest, WithoutResetOldStrokesStayUnderTheNewColour) {
    PaintCanvas* c = make("colour_a");
    stamp(*c, centre_x - 30, centre_y - 30);
    c->change_image("makeup", "colour_b");
    frame();
    stamp(*c, centre_x + 30, centre_y + 30);
    auto r = pixels(*c);
    EXPECT_EQ(at(*r, centre_x - 30, centre_y - 30).r, 255);
    EXPECT_EQ(at(*r, centre_x + 30, centre_y + 30).b, 255);
    // A change without reset adds no stamp of its own. The two strokes are about 42 units from the
    // centre, beyond the brush's reach of 20.
    EXPECT_EQ(alpha(*r, centre_x, centre_y), 0);
}

TEST_F(PaintCanvasTest, ResetAfterARestoreWipesTheRestoredStrokesToo) {
    PaintCanvas* c = make("colour_a");
    stamp(*c, centre_x - 30, centre_y - 30);
    c->serialize();
    c->deserialize();
    frame();
    // Asserted first, as the check after the reset would mean nothing if the restore had brought
    // no stroke back.
    ASSERT_EQ(alpha(*pixels(*c), centre_x - 30, centre_y - 30), 255);
    c->change_image("makeup", "colour_b", true);
    frame();
    EXPECT_EQ(alpha(*pixels(*c), centre_x - 30, centre_y - 30), 0);
}

TEST_F(PaintCanvasTest, RegistryFollowsChangeImageButHybernateNamesStay) {
    PaintCanvas* c = make("colour_a");
    c->change_image("makeup", "colour_b");
    EXPECT_FALSE(module.all_painted_images.count("colour_a"));
    EXPECT_TRUE(module.all_painted_images.at("colour_b").same(c));
    EXPECT_EQ(c->image_name, "colour_b");
    // The names for the saved file are set at creation and do not follow the picture, so a canvas
    // keeps one file however often its colour changes.
    EXPECT_EQ(c->image_name_hybernate, "colour_a_hybernate.png");
    EXPECT_EQ(c->image_name_hybernate_suffixed, "colour_a_hybernate@2x.png");
    ASSERT_NE(c->paint_mask(), nullptr);
    EXPECT_TRUE(c->paint_mask()->path.ends_with("images/brushes/hard_brush_40@2x.png"));
}

TEST_F(PaintCanvasTest, ChangeToAMissingPictureKeepsTheCanvas) {
    PaintCanvas* c = make("colour_a");
    // The reset flag is set, yet the failed lookup leaves name and picture alone, and the canvas
    // can still be painted in red.
    c->change_image("makeup", "nothing", true);
    EXPECT_EQ(c->image_name, "colour_a");
    stamp(*c, centre_x, centre_y);
    EXPECT_EQ(at(*pixels(*c), centre_x, centre_y).r, 255);
}

TEST_F(PaintCanvasTest, SecondCanvasOfTheSameNameLeavesTheFirstRegistered) {
    PaintCanvas* first = make("colour_a");
    PaintCanvas* second = make("colour_a");
    EXPECT_TRUE(module.all_painted_images.at("colour_a").same(first));
    // Removal goes by canvas, not by name: taking out the second must not drop the first one's
    // entry.
    module.unregister_image(*second);
    EXPECT_TRUE(module.all_painted_images.at("colour_a").same(first));
    module.unregister_image(*first);
    EXPECT_FALSE(module.all_painted_images.count("colour_a"));
}

TEST_F(PaintCanvasTest, StampShowsOnlyInsideTheTransparencyMask) {
    PaintCanvas* c = make("masked", "hard_brush_200.png");
    EXPECT_EQ(c->transparency_mask_file_name, "masked@2x.png");
    ASSERT_TRUE(c->mask());
    EXPECT_DOUBLE_EQ(c->mask()->x_scale, 0.5);
    stamp(*c, centre_x, centre_y);
    auto r = pixels(*c);
    // The brush covers both points, so the difference comes from the mask: 25 units left of the
    // centre is its white half, 25 right its black half.
    EXPECT_EQ(alpha(*r, centre_x - 25, centre_y), 255);
    EXPECT_EQ(alpha(*r, centre_x + 25, centre_y), 0);
    // A colour without a mask takes it off again.
    c->change_image("makeup", "colour_a");
    EXPECT_FALSE(c->mask());
}

TEST_F(PaintCanvasTest, SavedCanvasLoadsIntoANewCanvasWithTheSamePixels) {
    PaintCanvas* c = make("colour_a", "soft_brush_120.png");
    stamp(*c, centre_x - 20, centre_y - 20);
    stamp(*c, centre_x + 25, centre_y + 10);
    auto saved = pixels(*c);
    c->save("layer.png");

    // Read while the save may still wait (from memory), then from the file once it is written.
    PaintCanvas* copy = make("colour_a", "soft_brush_120.png");
    // Loads the saved layer as the canvas's content instead of starting from an empty one.
    copy->change_image_tmp("makeup", "colour_a", "layer.png");
    // Waits for the queued write, so that the file is sure to exist for the next check.
    game.engine->assets().saves().finish();
    EXPECT_TRUE(fs::exists(game.temp.path() / "layer.png"));
    frame();
    auto loaded = pixels(*copy);
    ASSERT_EQ(loaded->width(), saved->width());
    ASSERT_EQ(loaded->height(), saved->height());
    int worst = 0;
    for (int y = 0; y < saved->height(); ++y)
        for (int x = 0; x < saved->width(); ++x)
            worst = std::max(worst, std::abs(saved->rgba(x, y).a - loaded->rgba(x, y).a));
    // Alpha may differ by two levels, which leaves room for rounding on the way through the file
    // and back.
    EXPECT_LE(worst, 2);

    // Painting now draws the loaded picture over itself: no brush stamp where nothing was.
    stamp(*copy, centre_x - 45, centre_y + 45);
    auto over = pixels(*copy);
    EXPECT_EQ(alpha(*over, centre_x - 45, centre_y + 45), 0);
    EXPECT_GE(alpha(*over, centre_x - 20, centre_y - 20),
              alpha(*loaded, centre_x - 20, centre_y - 20));

    // An ordinary change of picture ends that state, and the brush stamps again at the very point
    // that stayed empty above.
    copy->change_image("makeup", "colour_b");
    stamp(*copy, centre_x - 45, centre_y + 45);
    EXPECT_GT(alpha(*pixels(*copy), centre_x - 45, centre_y + 45), 0);
}

TEST_F(PaintCanvasTest, UnreadableFileLeavesChangeImageTmpWithoutEffect) {
    PaintCanvas* c = make("colour_a");
    c->change_image_tmp("makeup", "colour_a", "absent.png");
    stamp(*c, centre_x, centre_y);
    EXPECT_EQ(at(*pixels(*c), centre_x, centre_y).r, 255);
    // This point is about 57 units from the stamp. It would be filled if the failed load had
    // replaced the brush mask and let the full picture through.
    EXPECT_EQ(alpha(*pixels(*c), centre_x + 40, centre_y + 40), 0);
}

TEST_F(PaintCanvasTest, SaveWithoutANameDoesNothingAndSaveDropsForeignPendingObjects) {
    PaintCanvas* c = make("colour_a");
    const auto files = std::distance(fs::directory_iterator(game.temp.path()), {});
    c->save("");
    EXPECT_EQ(std::distance(fs::directory_iterator(game.temp.path()), {}), files);
    // An object the canvas did not make, appended to see that save clears it out with the rest of
    // the pending group.
    c->append(std::make_unique<engine::Rect>(10, 10));
    c->set_erase();
    c->save("x.png");
    game.engine->stage().collect();
    EXPECT_EQ(c->pending().child_count(), 0u);
    // Picture and eraser are now in the retained group, and the references below still hold after
    // collect, so neither was thrown away with the foreign object.
    EXPECT_EQ(c->retained().child_count(), 2u);
    EXPECT_TRUE(c->image);
    EXPECT_TRUE(c->eraser);
}

TEST_F(PaintCanvasTest, DebugMarkerFollowsPaintAndGoesWithSave) {
    module.debug = true;
    PaintCanvas* c = make("colour_a");
    c->paint(centre_x + 10, centre_y + 5);
    c->paint(centre_x + 12, centre_y + 7);
    ASSERT_TRUE(c->debug_circle);
    // The marker hangs on the stage, not on the canvas, so it does not become part of the painted
    // pixels.
    EXPECT_EQ(c->debug_circle->parent(), &game.engine->stage());
    EXPECT_DOUBLE_EQ(c->debug_circle->x(), centre_x + 12);
    // The width is that of the 40-unit brush, not twice the eraser radius of 15.
    EXPECT_DOUBLE_EQ(c->debug_circle->width(), 40);
    c->save("x.png");
    game.engine->stage().collect();
    EXPECT_FALSE(c->debug_circle);
}

// Runs the fixture as Android, where suspend saves the canvases, and passes the engine's system
// events to the fixture's own module.
class AndroidPaintTest : public PaintCanvasTest {
  protected:
    static GameOptions android() {
        GameOptions o;
        o.info.platform = "Android";
        return o;
    }
    AndroidPaintTest() : PaintCanvasTest(android()) {
        game.engine->on_system_event = [this](const engine::SystemEvent& e) {
            module.on_system_event(e);
        };
    }
    void system(engine::SystemEventType type) { game.engine->dispatch_system({type}); }
};

TEST_F(AndroidPaintTest, SuspendAndResumeBringEveryCanvasBackAfterOneSecond) {
    PaintCanvas* a = make("colour_a");
    PaintCanvas* b = make("colour_b");
    stamp(*a, centre_x - 30, centre_y - 30);
    stamp(*a, centre_x + 30, centre_y + 30);
    stamp(*b, centre_x + 30, centre_y - 30);
    stamp(*b, centre_x - 30, centre_y + 30);
    auto before_a = pixels(*a), before_b = pixels(*b);

    system(engine::SystemEventType::suspend);
    // Checked with no frame or wait in between: the files have to be there by the time the suspend
    // event returns.
    EXPECT_TRUE(fs::exists(game.temp.path() / "colour_a_hybernate@2x.png"));
    EXPECT_TRUE(fs::exists(game.temp.path() / "colour_b_hybernate@2x.png"));
    frame();
    // The refresh redraws only the retained objects: the older strokes are gone until resumed.
    EXPECT_EQ(alpha(*pixels(*a), centre_x - 30, centre_y - 30), 0);

    system(engine::SystemEventType::resume);
    // The restore waits one second after resume. At 900 ms nothing is back yet; the further 150 ms
    // make 1050 and pass the mark.
    game.engine->advance(900);
    EXPECT_EQ(alpha(*pixels(*a), centre_x - 30, centre_y - 30), 0);
    game.engine->advance(150);
    for (auto [canvas, before] : {std::pair{a, before_a}, std::pair{b, before_b}}) {
        auto after = pixels(*canvas);
        int worst = 0;
        for (int y = 0; y < before->height(); ++y)
            for (int x = 0; x < before->width(); ++x)
                worst = std::max(worst, std::abs(before->rgba(x, y).a - after->rgba(x, y).a));
        EXPECT_LE(worst, 2) << canvas->image_name;
    }
}

TEST_F(AndroidPaintTest, TheGamesOwnSuspendHandlerWritesTheAppsCanvases) {
    game.app->game_config().attach_system_event_handlers();
    // Made through the app's module, because the game's handler saves that registry and knows
    // nothing of the fixture's.
    auto owned =
        game.app->painted_image().new_painted_image("makeup", "colour_a", "hard_brush_40.png", 15);
    ASSERT_NE(owned, nullptr);
    PaintCanvas* a = game.engine->stage().insert(std::move(owned));
    stamp(*a, centre_x, centre_y);
    system(engine::SystemEventType::suspend);
    EXPECT_TRUE(fs::exists(game.temp.path() / "colour_a_hybernate@2x.png"));
}

TEST_F(AndroidPaintTest, ACanvasRemovedBeforeTheDelayIsPassedOver) {
    PaintCanvas* a = make("colour_a");
    stamp(*a, centre_x, centre_y);
    system(engine::SystemEventType::suspend);
    system(engine::SystemEventType::resume);
    // The restore is already scheduled here, so its timer fires when the canvas is gone and must
    // pass over it.
    a->remove_self();
    game.engine->advance(1100);
    // A second round with the canvas gone: both the walk over the registry and the later restore
    // have to cope. The test passes by getting through.
    module.suspend_all();
    module.resume_all();
    game.engine->advance(1100);
    SUCCEED();
}

// The default platform is not Android, so the same event writes no file.
TEST_F(PaintCanvasTest, SuspendOffAndroidLeavesTheCanvasesAlone) {
    PaintCanvas* a = make("colour_a");
    stamp(*a, centre_x, centre_y);
    module.on_system_event({engine::SystemEventType::suspend});
    EXPECT_FALSE(fs::exists(game.temp.path() / "colour_a_hybernate@2x.png"));
}

}  // namespace

namespace {

// With 400 pixels for 400 units the scale is 1, so image names get no @2x suffix.
class NoSuffixPaintTest : public PaintCanvasTest {
  protected:
    static GameOptions one_to_one() {
        GameOptions o;
        o.pixel_width = 400;
        o.pixel_height = 712;
        return o;
    }
    NoSuffixPaintTest() : PaintCanvasTest(one_to_one()) {}
};

TEST_F(NoSuffixPaintTest, HybernateNamesAreTheSameWithoutAnImageSuffix) {
    PaintCanvas* c = make("colour_a");
    EXPECT_EQ(c->image_name_hybernate, "colour_a_hybernate.png");
    // Both names are equal here, so code that saves under one and loads under the other works at
    // this scale too.
    EXPECT_EQ(c->image_name_hybernate_suffixed, c->image_name_hybernate);
    EXPECT_EQ(c->brush_image_name, "hard_brush_40.png");
}

}  // namespace
