/*
 * Compares frames updated only where something changed with frames drawn from nothing, and checks
 * how much a small change costs. The fixture renders a small stage once, so its renderer already
 * holds a frame when a test alters the stage. In the main test a list of named steps runs in
 * order, and after each one the kept renderer and a new one draw the same stage and are compared
 * pixel by pixel. The last test does the like for a frame large enough to be drawn in bands,
 * against a capture of the same stage.
 */
#include <gtest/gtest.h>

#include <functional>

#include "display_test_support.hpp"

namespace engine {
namespace {

using namespace testing;

// A frame drawn from what changed must equal one drawn from scratch, whatever changed (within
// the rounding of a rotated picture drawn directly while it turns and from a prepared copy
// once it holds still).
class DamageTest : public ::testing::Test {
  protected:
    Screen screen{120, 160, 60, 80};  // two pixels per unit
    Stage stage;
    // Members are initialised in the order they are declared, so screen must stay above the
    // renderer built from it.
    Renderer renderer{screen};
    // The stage owns these objects; the pointers are plain and do not notice when an object is
    // destroyed.
    Image* background = nullptr;
    Group* layer = nullptr;
    Image* picture = nullptr;
    Text* label = nullptr;

    void SetUp() override {
        // Stretched to 60 x 80 units around (30, 40), this opaque picture covers the whole content
        // area.
        background = stage.add<Image>(solid_raster(6, 8, {0.2f, 0.4f, 0.6f, 1}), 60, 80);
        background->set_position(30, 40);
        layer = stage.add<Group>();
        picture = layer->add<Image>(solid_raster(10, 10, {1, 0, 0, 0.8f}), 10, 10);
        picture->set_position(20, 20);
        Text::Style style;
        style.size = 8;
        style.embossed = true;
        label = layer->add<Text>("Hi", style);
        label->set_position(40, 60);
        // Leaves a complete frame behind. Without it the first step would be drawn in full and
        // prove nothing about partial drawing.
        renderer.render(stage);
    }

    // Draws the stage with the long-lived renderer, which may reuse its last frame, and with a new
    // one, which has nothing to reuse. The step name goes into the failure text.
    void expect_same_as_fresh(const std::string& step) {
        renderer.render(stage);
        Renderer fresh(screen);
        fresh.render(stage);
        const Raster& a = renderer.frame();
        const Raster& b = fresh.frame();
        int differing = 0;
        // The counter goes up only when two pixels differ, and only the first difference is
        // printed; the total is checked at the end.
        for (int y = 0; y < a.height(); ++y)
            for (int x = 0; x < a.width(); ++x)
                if (!near(px(a, x, y), px(b, x, y), 3) && differing++ == 0)
                    ADD_FAILURE() << step << " first at " << x << "," << y << ": " << px(a, x, y)
                                  << " vs " << px(b, x, y);
        EXPECT_EQ(differing, 0) << step;
    }
};

TEST_F(DamageTest, PartialFramesMatchFullFrames) {
    // The steps accumulate: each starts from the state the earlier ones left, so moving one
    // changes what the later ones test. "hold still" changes nothing on purpose, giving the
    // rotated picture a render at rest.
    const std::vector<std::pair<std::string, std::function<void()>>> steps = {
        {"move", [&] { picture->set_position(35.3, 22.7); }},
        {"rotate", [&] { picture->set_rotation(30); }},
        {"rotate again", [&] { picture->set_rotation(31); }},
        {"hold still", [] {}},
        {"scale", [&] { picture->set_scale(1.7, 0.6); }},
        {"tint",
         [&] {
             picture->set_fill_color({0, 1, 0, 1});
         }},
        {"group alpha", [&] { layer->set_alpha(0.5); }},
        {"group moves", [&] { layer->set_position(-4, 3); }},
        {"text", [&] { label->set_text("Hello"); }},
        {"text colour",
         [&] {
             label->set_color({1, 1, 0, 1});
         }},
        {"to back", [&] { picture->to_back(); }},
        {"hide", [&] { picture->set_visible(false); }},
        {"show", [&] { picture->set_visible(true); }},
        {"background shifts half a pixel", [&] { background->set_x(30.25); }},
        {"background fades", [&] { background->set_alpha(0.5); }},
        {"background tinted",
         [&] {
             // Alpha returns to 1 so that the background is now see-through because of its tint
             // alone.
             background->set_alpha(1);
             background->set_fill_color({1, 1, 1, 0.5f});
         }},
        {"new object", [&] { stage.add<Circle>(4)->set_position(10, 70); }},
        {"remove",
         [&] {
             // After collect() the label is destroyed, so no later step may use the pointer.
             label->remove_self();
             stage.collect();
         }},
        {"mask",
         [&] {
             layer->set_mask(Mask{solid_raster(20, 20, {1, 1, 1, 1}), "m"});
         }},
        {"mask moves", [&] { layer->set_mask_position(20, 20); }},
    };
    for (const auto& [name, step] : steps) {
        step();
        expect_same_as_fresh(name);
    }
}

TEST_F(DamageTest, OpaqueCoverSkipsWhatItHides) {
    // Index 0 puts it below the background, which was added first.
    auto* hidden = stage.insert_at(0, std::make_unique<Rect>(10, 10));
    hidden->set_position(30, 40);
    // Makes the whole frame due for drawing, so that the count covers the full stage: background,
    // picture and label make three, the group itself not being counted.
    renderer.invalidate_all();
    renderer.render(stage);
    // The rectangle beneath the background is neither drawn nor visible.
    EXPECT_EQ(renderer.last_stats().objects_drawn, 3);
    // Pixel (60, 80) is unit (30, 40), the middle of the hidden rectangle; the value is the
    // background's 0.2, 0.4, 0.6 times 255.
    EXPECT_EQ(px(renderer.frame(), 60, 80), (Px{51, 102, 153, 255}));
}

TEST_F(DamageTest, SmallMoveRedrawsASmallArea) {
    // One unit is two pixels. The picture is 20 x 20 pixels, so its old and new places together
    // take 22 x 20 = 440, well below the limit of 2400, an eighth of the frame.
    picture->set_x(21);
    renderer.render(stage);
    EXPECT_GT(renderer.last_stats().damaged_pixels, 0);
    EXPECT_LT(renderer.last_stats().damaged_pixels, 120 * 160 / 8);
}

}  // namespace
}  // namespace engine

namespace engine {
namespace {

using namespace testing;

// Large areas are drawn in bands of rows; objects across band edges must come out whole.
TEST(Bands, BandedFrameEqualsOneDrawnInOnePiece) {
    Screen screen{600, 900, 600, 900};
    Stage stage;
    auto* back = stage.add<Image>(solid_raster(60, 90, {0.3f, 0.3f, 0.3f, 1}), 600, 900);
    back->set_position(300, 450);
    auto* group = stage.add<Group>();
    // A translucent group has to be blended as a whole, also where a band edge cuts through it.
    group->set_alpha(0.6);
    // Images run down to the right, centres from row 100 to 760, and circles down to the left,
    // from 128 to 832. Their row steps of 60 and 64 differ, so edges cut the shapes at varying
    // heights.
    for (int i = 0; i < 12; ++i) {
        auto* image = group->add<Image>(solid_raster(8, 8, {1, 0.5f, 0.2f, 0.7f}), 70, 90);
        image->set_position(40 + 45 * i, 100 + 60 * i);
        auto* circle = stage.add<Circle>(30);
        circle->set_position(560 - 45 * i, 128 + 64 * i);
        circle->set_fill_color({0.1f, 0.8f, 0.3f, 0.5f});
    }
    Text::Style style;
    style.size = 40;
    style.embossed = true;
    stage.add<Text>("Bands", style)->set_position(300, 256);
    Renderer renderer(screen);
    renderer.render(stage);
    // The capture serves as the reference picture; it may come back null, hence the check before
    // use.
    auto whole = renderer.capture_stage(stage);
    ASSERT_TRUE(whole);
    const Raster& f = renderer.frame();
    int differing = 0;
    for (int y = 0; y < f.height(); ++y)
        for (int x = 0; x < f.width(); ++x)
            differing += !near(px(f, x, y), px(*whole->raster(), x, y), 1);
    EXPECT_EQ(differing, 0);
}

}  // namespace
}  // namespace engine
