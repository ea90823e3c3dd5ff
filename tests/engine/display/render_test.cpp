#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

#include "display_test_support.hpp"

namespace engine {
namespace {

using namespace testing;

class RenderTest : public ::testing::Test {
  protected:
    Screen screen = square_screen(100, 100);
    Stage stage;
    Renderer renderer{screen};
    // Renders first, then returns a reference to the renderer's own raster, not a copy. A later
    // call draws into what the reference shows, so probe before rendering again.
    const Raster& frame() {
        renderer.render(stage);
        return renderer.frame();
    }
};

TEST_F(RenderTest, EmptyStageIsBlack) {
    EXPECT_EQ(px(frame(), 50, 50), black);
}

TEST_F(RenderTest, ImageRotatedAndScaledAroundItsCentre) {
    auto* image = stage.add<Image>(solid_raster(20, 10, {1, 0, 0, 1}), 20, 10);
    image->set_position(50, 50);
    image->set_rotation(90);
    image->set_scale(2, 2);
    // 40 units tall along y (30..70), 20 wide along x (40..60).
    for (int pass = 0; pass < 3; ++pass) {  // first drawn directly, then from a prepared copy
        const Raster& f = frame();
        // The probes lie 2 or 3 pixels inside and outside the edges, clear of any smoothing.
        EXPECT_EQ(px(f, 50, 32), red) << pass;
        EXPECT_EQ(px(f, 50, 68), red) << pass;
        EXPECT_EQ(px(f, 42, 50), red) << pass;
        EXPECT_EQ(px(f, 50, 27), black) << pass;
        EXPECT_EQ(px(f, 37, 50), black) << pass;
        EXPECT_EQ(px(f, 63, 50), black) << pass;
        // Without this the next pass would find nothing changed and check the old pixels again.
        renderer.invalidate_all();
    }
}

// Pixels still being decoded elsewhere, handed over when asked for.
class PendingRed : public PendingPicture {
  public:
    Pixels take() override {
        ++taken;
        return {solid_raster(10, 10, {1, 0, 0, 1}), nullptr};
    }
    bool ready() const override { return false; }
    int taken = 0;
};

// A picture whose decode is still under way is waited for by the first frame that shows it,
// never drawn late (a frame with a hole where it belongs); one that nothing shows yet is not
// waited for.
TEST_F(RenderTest, APendingPictureIsTakenByTheFirstFrameThatShowsIt) {
    auto pending = std::make_shared<PendingRed>();
    auto* view = stage.add<Group>();
    view->set_alpha(0);  // a scene about to fade in
    auto* image = view->add<Image>(pending, 20, 20);
    image->set_position(50, 50);
    EXPECT_EQ(px(frame(), 50, 50), black);
    EXPECT_EQ(pending->taken, 0);
    EXPECT_TRUE(image->pending());
    view->set_alpha(1);
    EXPECT_EQ(px(frame(), 50, 50), red);
    EXPECT_EQ(pending->taken, 1);
    EXPECT_FALSE(image->pending());
    renderer.invalidate_all();
    EXPECT_EQ(px(frame(), 50, 50), red);
    EXPECT_EQ(pending->taken, 1);
}

TEST_F(RenderTest, AnchorTopLeftPlacesByCorner) {
    auto* r = stage.add<Rect>(20, 20);
    // With the anchor at the corner the square covers 10..30 on both axes; a centred one would
    // cover 0..20.
    r->set_anchor(0, 0);
    r->set_position(10, 10);
    r->set_fill_color({0, 0, 1, 1});
    const Raster& f = frame();
    EXPECT_EQ(px(f, 11, 11), blue);
    EXPECT_EQ(px(f, 29, 29), blue);
    EXPECT_EQ(px(f, 31, 31), black);
    EXPECT_EQ(px(f, 9, 9), black);
}

TEST_F(RenderTest, TintMultipliesImageColours) {
    auto* image = stage.add<Image>(solid_raster(4, 4, {1, 1, 1, 1}), 20, 20);
    image->set_position(50, 50);
    // White times 0.5 is 127.5, so the comparison leaves room for rounding.
    image->set_fill_color({0.5f, 0.5f, 0.5f, 1});
    EXPECT_TRUE(near(px(frame(), 50, 50), Px{128, 128, 128, 255}));
}

TEST_F(RenderTest, MaskHidesOutsideItsAreaAndScales) {
    auto* image = stage.add<Image>(solid_raster(40, 40, {1, 1, 1, 1}), 40, 40);
    image->set_position(50, 50);
    // The mask is centred on the image and its pixels count as units: 20 x 20 leaves 40..60
    // showing out of the image's 30..70.
    image->set_mask(Mask{solid_raster(20, 20, {1, 1, 1, 1}), "m"});
    {
        const Raster& f = frame();
        EXPECT_EQ(px(f, 50, 50), white);
        EXPECT_EQ(px(f, 41, 50), white);
        EXPECT_EQ(px(f, 38, 50), black);
        EXPECT_EQ(px(f, 50, 62), black);
    }
    // Halved around the same centre, the mask now shows 45..55, so 43 turns black while 46 stays
    // white.
    image->set_mask_scale(0.5, 0.5);
    const Raster& f = frame();
    EXPECT_EQ(px(f, 50, 50), white);
    EXPECT_EQ(px(f, 46, 50), white);
    EXPECT_EQ(px(f, 43, 50), black);
    EXPECT_EQ(px(f, 50, 57), black);
}

// A masked picture pulsing (its size changing every frame, as a tapped tray item's) draws its
// mask through its transform rather than making a copy of it for every size: within rounding of
// a mask prepared for that size, and once still again, drawn from its prepared copy exactly as
// before the pulse.
TEST_F(RenderTest, APulsingMaskIsDrawnThroughItsTransformAndAStillOneFromItsCopy) {
    auto soft = std::make_shared<Raster>(80, 80);  // bright in the middle, fading out
    for (int y = 0; y < 80; ++y)
        for (int x = 0; x < 80; ++x) {
            const double d = std::hypot(x - 39.5, y - 39.5) / 40;
            const uint32_t g = uint32_t(std::lround(255 * std::max(0.0, 1 - d * d)));
            soft->data()[y * 80 + x] = 0xff000000u | g * 0x010101u;
        }
    auto* image = stage.add<Image>(solid_raster(40, 40, {1, 0.5f, 0.25f, 1}), 40, 40);
    image->set_position(50, 50);
    image->set_mask(Mask{soft, "m"});
    image->set_mask_scale(0.5, 0.5);
    const Raster at_rest = frame();
    const size_t rest_bytes = renderer.prepared_bytes();
    size_t pulse_bytes = 0;
    for (int step = 1; step <= 12; ++step) {
        const double s = step < 12 ? 1 + 0.3 * std::sin(step * M_PI / 12) : 1;  // 1 .. 1.3 .. 1
        image->set_scale(s, s);
        const Raster& pulsing = frame();
        if (step == 12)
            break;  // at its first size again
        // The same frame drawn anew, where the mask is prepared for this size.
        Renderer fresh(screen);
        fresh.render(stage);
        int worst = 0;
        for (int y = 0; y < 100; ++y)
            for (int x = 0; x < 100; ++x) {
                const Px p = px(pulsing, x, y), q = px(fresh.frame(), x, y);
                worst = std::max(
                    {worst, std::abs(p.r - q.r), std::abs(p.g - q.g), std::abs(p.b - q.b)});
            }
        // A prepared mask lands on whole pixels, up to half a pixel off: on this mask's
        // steepest slope (about 25 levels a pixel) that is up to 13 levels, and rounding.
        EXPECT_LE(worst, 16) << step;
        if (step == 2) {
            pulse_bytes = renderer.prepared_bytes();
        } else if (step > 2) {  // one copy of the mask at its own size, not one per size
            EXPECT_EQ(renderer.prepared_bytes(), pulse_bytes) << step;
        }
    }
    renderer.invalidate_all();
    const Raster& still = frame();
    EXPECT_TRUE(std::equal(at_rest.data(), at_rest.data() + 100 * 100, still.data()));
    EXPECT_GE(renderer.prepared_bytes(), rest_bytes);
}

TEST_F(RenderTest, GreyMaskShowsPartly) {
    auto* image = stage.add<Image>(solid_raster(10, 10, {1, 1, 1, 1}), 40, 40);
    image->set_position(50, 50);
    // The mask is opaque, so it is its brightness that counts: half grey lets half of the white
    // through onto black.
    image->set_mask(Mask{solid_raster(40, 40, {0.5f, 0.5f, 0.5f, 1}), "m"});
    EXPECT_TRUE(near(px(frame(), 50, 50), Px{128, 128, 128, 255}));
}

TEST_F(RenderTest, GroupMaskStaysPutWhileChildrenScroll) {
    auto* list = stage.add<Group>();
    list->set_position(50, 50);
    list->set_mask(Mask{solid_raster(20, 20, {1, 1, 1, 1}), "m"});
    auto* r = list->add<Rect>(60, 10);
    r->set_position(20, 0);  // children's box centre is off the group's origin
    // The rectangle spans x 40..100 and the mask 40..60 around the group's origin. A mask centred
    // on the children would sit around 70 and hide this point.
    EXPECT_EQ(px(frame(), 45, 50), white);
    EXPECT_EQ(px(frame(), 65, 50), black);
    // The rectangle now spans x 0..60, while the mask has not moved.
    r->set_x(-20);
    EXPECT_EQ(px(frame(), 55, 50), white);
    EXPECT_EQ(px(frame(), 65, 50), black);
}

TEST_F(RenderTest, AlphaCompositing) {
    auto* back = stage.add<Rect>(100, 100);
    back->set_position(50, 50);
    back->set_fill_color({0, 0, 1, 1});
    auto* half = stage.add<Rect>(20, 20);
    half->set_position(20, 20);
    half->set_fill_color({1, 0, 0, 1});
    half->set_alpha(0.5);
    // A group at half alpha is put down as a whole: its overlapping children do not add up.
    auto* group = stage.add<Group>();
    group->set_alpha(0.5);
    // The squares span x 60..80 and 65..85, so (72, 70) lies in both. Blended one by one at half
    // alpha they would give a red of 191 there, not 128.
    for (int i = 0; i < 2; ++i) {
        auto* r = group->add<Rect>(20, 20);
        r->set_position(70 + 5 * i, 70);
        r->set_fill_color({1, 0, 0, 1});
    }
    const Raster& f = frame();
    EXPECT_TRUE(near(px(f, 20, 20), Px{128, 0, 127, 255}));
    EXPECT_TRUE(near(px(f, 72, 70), Px{128, 0, 127, 255}));
    EXPECT_EQ(px(f, 50, 50), blue);
}

TEST_F(RenderTest, NestedGroupAlphaMultiplies) {
    auto* outer = stage.add<Group>();
    outer->set_alpha(0.5);
    auto* inner = outer->add<Group>();
    inner->set_alpha(0.5);
    auto* r = inner->add<Rect>(20, 20);
    r->set_position(50, 50);
    // 255 * 0.5 * 0.5 = 63.75.
    EXPECT_TRUE(near(px(frame(), 50, 50), Px{64, 64, 64, 255}));
}

TEST_F(RenderTest, LetterboxBarsAreBlack) {
    // The renderer was built from this screen object and must see the new size, so it has to refer
    // to it and not keep a copy. The square content sits in rows 50..150, with a bar of 50 rows
    // above and below.
    screen = Screen{100, 200, 100, 100};
    auto* r = stage.add<Rect>(100, 100);
    r->set_anchor(0, 0);
    const Raster& f = frame();
    ASSERT_EQ(f.height(), 200);
    EXPECT_EQ(px(f, 50, 20), black);
    EXPECT_EQ(px(f, 50, 60), white);
    EXPECT_EQ(px(f, 50, 140), white);
    EXPECT_EQ(px(f, 50, 180), black);
}

TEST_F(RenderTest, NewContentAreaRedrawsEverything) {
    auto* r = stage.add<Rect>(10, 10);
    r->set_position(50, 50);
    EXPECT_EQ(px(frame(), 50, 50), white);
    // No object changes here, only the mapping. At two pixels per unit the square covers pixels
    // 90..110, so it leaves the middle and reaches the lower right corner.
    screen.content_width = screen.content_height = 50;  // twice the pixels per unit
    const Raster& f = frame();
    EXPECT_EQ(px(f, 50, 50), black);
    EXPECT_EQ(px(f, 99, 99), white);
}

// A picture blown up past any screen (a catalogue giving absurd sizes) is drawn straight from its
// raster, never copied at that size, and objects cairo cannot draw through are skipped, so that
// what is drawn after them in the same area still shows.
TEST_F(RenderTest, AbsurdSizesAndPlacesHarmNothingElse) {
    auto* huge = stage.add<Image>(solid_raster(4, 4, {1, 0, 0, 1}), 1e13, 1e13);
    huge->set_position(50, 50);
    auto* turned = stage.add<Image>(solid_raster(4, 4, {1, 0, 0, 1}), 1e12, 3);
    turned->set_position(50, 50);
    turned->set_rotation(30);
    auto* nowhere = stage.add<Image>(solid_raster(4, 4, {0, 0, 1, 1}), 10, 10);
    // A position that is not a number gives no usable transform, and the picture has no place to
    // be drawn.
    nowhere->set_position(std::nan(""), 50);
    auto* overflowing = stage.add<Rect>(10, 10);
    overflowing->set_position(50, 50);
    overflowing->set_scale(1e200, 1e200);
    auto* text = stage.add<Text>("big", Text::Style{});
    text->set_position(50, 50);
    text->set_scale(1e9, 1e9);
    // Added last and so drawn on top: green in the middle shows that nothing before it stopped the
    // drawing.
    auto* last = stage.add<Rect>(20, 20);
    last->set_position(50, 50);
    last->set_fill_color({0, 1, 0, 1});
    // What the blown-up picture shows is cairo's business; it never leaves the frame unpainted.
    for (int pass = 0; pass < 3; ++pass) {
        // Repeated because a picture at rest may be drawn another way than on its first pass.
        EXPECT_EQ(px(frame(), 50, 50), green) << pass;
        EXPECT_EQ(px(renderer.frame(), 10, 10).a, 255) << pass;
        renderer.invalidate_all();
    }
}

// A window uploads what the renders since its last present changed, whoever rendered.
TEST_F(RenderTest, DamageIsKeptUntilTakenAndEmptyWhenNothingChanged) {
    auto* back = stage.add<Rect>(100, 100);
    back->set_position(50, 50);
    auto* dot = stage.add<Circle>(3);
    dot->set_position(20, 20);
    frame();
    // A first frame counts as changed throughout. Taking the damage also clears it, as the next
    // check shows.
    EXPECT_EQ(renderer.take_damage(), (std::vector<PixelRect>{{0, 0, 100, 100}}));
    frame();
    EXPECT_TRUE(renderer.take_damage().empty());
    dot->set_position(30, 20);
    frame();
    // Must be a copy, since the next render replaces the statistics.
    const auto moved = renderer.last_stats().damage;
    ASSERT_FALSE(moved.empty());
    frame();  // unchanged: adds nothing, forgets nothing
    EXPECT_TRUE(renderer.last_stats().damage.empty());
    EXPECT_EQ(renderer.take_damage(), moved);
    // The dot is 6 across and moves by 10, so its old and new places span about 16 x 6 pixels; 400
    // leaves room for margins.
    for (const PixelRect& r : moved)
        EXPECT_LE(r.w * r.h, 400);
}

TEST_F(RenderTest, UnchangedFrameDrawsNothingAndMovesDamageLittle) {
    auto* back = stage.add<Rect>(100, 100);
    back->set_position(50, 50);
    back->set_fill_color({0, 0, 1, 1});
    auto* dot = stage.add<Circle>(3);
    dot->set_position(20, 20);
    frame();
    // A second render of the same stage; the zero counts below refer to this one.
    frame();
    EXPECT_EQ(renderer.last_stats().objects_drawn, 0);
    EXPECT_EQ(renderer.last_stats().damaged_pixels, 0);
    dot->set_position(30, 20);
    const Raster& f = frame();
    EXPECT_GT(renderer.last_stats().damaged_pixels, 0);
    EXPECT_LT(renderer.last_stats().damaged_pixels, 400);
    // The partial frame equals a frame drawn from scratch.
    Renderer fresh(screen);
    // A separate renderer draws into its own raster, so f still shows the partial frame. Nothing
    // is rotated or scaled here, so the pixels must be identical.
    fresh.render(stage);
    for (int y = 0; y < 100; ++y)
        for (int x = 0; x < 100; ++x)
            ASSERT_EQ(f.pixel(x, y), fresh.frame().pixel(x, y)) << x << "," << y;
}

TEST_F(RenderTest, HidingAndRemovingObjectsRepaintsWhereTheyWere) {
    auto* a = stage.add<Rect>(10, 10);
    a->set_position(20, 20);
    auto* b = stage.add<Rect>(10, 10);
    b->set_position(70, 70);
    EXPECT_EQ(px(frame(), 20, 20), white);
    a->set_visible(false);
    EXPECT_EQ(px(frame(), 20, 20), black);
    // The object is destroyed before the next render, so the renderer has to know from its own
    // records which area to repaint.
    b->remove_self();
    stage.collect();
    EXPECT_EQ(px(frame(), 70, 70), black);
}

// Adds a rotation in degrees to the fixture; the test runs once for each value listed below.
class TextRenderTest : public RenderTest, public ::testing::WithParamInterface<double> {};

TEST_P(TextRenderTest, EmbossedTextDrawsInsideItsBox) {
    Text::Style style;
    style.size = 20;
    style.color = {1, 0, 0, 1};
    style.embossed = true;
    auto* t = stage.add<Text>("HH", style);
    t->set_position(50, 50);
    t->set_rotation(GetParam());
    const Raster& f = frame();
    // The box is upright and encloses the rotated text, in content units, which here equal pixels.
    const Bounds b = t->content_bounds();
    int reddish = 0;
    for (int y = 0; y < 100; ++y)
        for (int x = 0; x < 100; ++x) {
            const Px p = px(f, x, y);
            // Picks clearly red pixels and leaves out the black ground, pale emboss shades and
            // faint edges.
            if (p.r > 200 && p.g < 60) {
                ++reddish;
                // Tests the centre of the pixel, half a unit in from its corner.
                EXPECT_TRUE(b.contains({x + 0.5, y + 0.5})) << x << "," << y;
            }
        }
    // Without a minimum the test would pass when no text is drawn at all.
    EXPECT_GT(reddish, 20);
}

// Upright, a quarter turn, and an angle that lines up with neither axis.
INSTANTIATE_TEST_SUITE_P(Rotations, TextRenderTest, ::testing::Values(0.0, 90.0, 33.0));

}  // namespace
}  // namespace engine
