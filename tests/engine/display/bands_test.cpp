// Large frames are drawn in bands on several threads: the frame must not depend on how many
// (beyond a channel rounded a step or two the other way where a picture is cut differently).
#include <gtest/gtest.h>

#include <cairo.h>

#include <cmath>

#include "display_test_support.hpp"

namespace engine {
namespace {

using namespace testing;

// Draws a ring across most of the screen from a cache it fills on first use, as an emitter does.
class Ring : public CustomDrawable {
  public:
    Ring() { set_size(260, 400); }
    void draw(void* context, double alpha) const override {
        auto* cr = static_cast<cairo_t*>(context);
        if (spokes_.empty())
            for (int i = 0; i < 24; ++i)
                spokes_.push_back(i * 15.0);
        for (double degrees : spokes_) {
            const double r = degrees * M_PI / 180;
            cairo_arc(cr, 100 * std::cos(r), 180 * std::sin(r), 12, 0, 2 * M_PI);
        }
        cairo_set_source_rgba(cr, 1, 0.8, 0.2, 0.7 * alpha);
        cairo_fill(cr);
    }

  private:
    mutable std::vector<double> spokes_;
};

void build(Stage& stage) {
    auto* back = stage.add<Image>(solid_raster(60, 90, {0.1f, 0.2f, 0.5f, 1}), 300, 450);
    back->set_position(150, 225);
    for (int i = 0; i < 12; ++i) {
        auto* disc =
            stage.add<Image>(solid_raster(40, 40, {0.9f, 0.3f, float(i) / 12, 0.8f}), 50, 50);
        disc->set_position(30 + i * 22, 40 + i * 33);
        disc->set_rotation(i * 17);
        disc->set_mask(Mask{solid_raster(20, 20, {1, 1, 1, 1}), "mask"});
        disc->set_mask_scale(2, 2);
    }
    auto* group = stage.add<Group>();
    group->set_alpha(0.6);
    auto* bar = group->add<Rect>(280, 30, 8);
    bar->set_position(150, 225);
    bar->set_rotation(20);
    bar->set_fill_color({0.2f, 0.9f, 0.4f, 1});
    auto* label = stage.add<Text>("Bands of the same frame", Text::Style{});
    label->set_position(150, 300);
    auto* canvas = stage.add<Canvas>(120, 120);
    canvas->set_position(150, 380);
    auto* stamp = canvas->append(std::make_unique<Circle>(30));
    stamp->set_fill_color({1, 0, 0, 1});
    canvas->request_append();
    auto* ring = stage.add<Ring>();
    ring->set_position(150, 225);
}

TEST(Bands, SeveralThreadsDrawTheSameFrameAsOne) {
    const Screen screen{600, 900, 300, 450};
    Stage one_stage, four_stage;
    build(one_stage);
    build(four_stage);
    Renderer one(screen), four(screen);
    one.set_band_threads(1);
    four.set_band_threads(4);
    EXPECT_EQ(four.band_threads(), 4);
    for (int frame = 0; frame < 4; ++frame) {
        for (Stage* stage : {&one_stage, &four_stage}) {
            DisplayObject* disc = stage->child_at(3);
            disc->set_position(disc->x() + 7 * frame, disc->y() + 11);
            stage->child_at(14)->set_rotation(20.0 + frame * 9);
        }
        one.render(one_stage);
        four.render(four_stage);
        EXPECT_GT(four.last_stats().damaged_pixels, 512 * 512) << frame;
        // Compositing over a differently cut area may round the edge of a turned picture by a
        // step or two.
        int differing = 0;
        for (int y = 0; y < 900; ++y)
            for (int x = 0; x < 600; ++x)
                differing += !near(px(one.frame(), x, y), px(four.frame(), x, y), 2);
        EXPECT_EQ(differing, 0) << "frame " << frame;
        one.invalidate_all();
        four.invalidate_all();
    }
}

}  // namespace
}  // namespace engine
