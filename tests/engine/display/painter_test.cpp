// Bands put pictures down pixel for pixel with pixman straight where cairo would hand them to
// pixman itself: every frame must come out byte for byte as drawn all through cairo, at every
// alpha, blend, clip and band cut.
#include <gtest/gtest.h>

#include <cstring>
#include <random>

#include "display_test_support.hpp"

namespace engine {
namespace {

using namespace testing;

// Premultiplied pixels of every kind: opaque, clear and in between.
std::shared_ptr<Raster> noisy_raster(int w, int h, unsigned seed) {
    auto r = std::make_shared<Raster>(w, h);
    std::mt19937 random(seed);
    for (int i = 0; i < w * h; ++i) {
        const uint32_t a = i % 7 == 0 ? 255 : i % 11 == 0 ? 0 : random() % 256;
        const auto ch = [&] { return a ? uint32_t(random() % (a + 1)) : 0u; };
        r->data()[i] = a << 24 | ch() << 16 | ch() << 8 | ch();
    }
    return r;
}

std::shared_ptr<Raster> grey_mask(int w, int h) {
    auto r = std::make_shared<Raster>(w, h);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            const uint32_t g = uint32_t((x * 255 / std::max(1, w - 1) + y * 37) % 256);
            r->data()[y * w + x] = 0xff000000u | g << 16 | g << 8 | g;
        }
    return r;
}

// Alphas around cairo's thresholds and its 16-bit rounding, and plain ones.
const double alphas[] = {0.001,  0.0039, 0.00392, 0.0045, 0.1,   0.25,   0.33,  0.5,
                         0.5001, 0.6,    0.75,    0.9,    0.996, 0.9961, 0.997, 0.9999};

struct Scene {
    Stage stage;
    std::vector<DisplayObject*> movers;
    Group* faded = nullptr;
};

void build(Scene& scene) {
    Stage& stage = scene.stage;
    auto* back = stage.add<Image>(solid_raster(40, 60, {0.2f, 0.3f, 0.6f, 1}), 360, 640);
    back->set_position(180, 320);
    // Odd sizes shown at their own size, scaled, past the edges, at every alpha and blend.
    int n = 0;
    for (double alpha : alphas) {
        for (BlendMode blend : {BlendMode::normal, BlendMode::additive, BlendMode::clear}) {
            const int w = 17 + n % 13 * 3, h = 9 + n % 7 * 5;
            auto* image = stage.add<Image>(noisy_raster(w, h, unsigned(n)), w / 2.0 * (1 + n % 3),
                                           h / 2.0 * (1 + n % 2));
            image->set_position(-8 + (n * 47) % 380, -6 + (n * 71) % 660);
            image->set_alpha(alpha);
            image->set_blend_mode(blend);
            if (n % 5 == 0)
                image->set_fill_color({0.9f, 0.5f, 0.2f, n % 10 == 0 ? 1.f : 0.7f});
            if (n % 6 == 1)
                scene.movers.push_back(image);
            ++n;
        }
    }
    // Masked by a grey picture on whole pixels, and turned with its mask.
    for (int i = 0; i < 4; ++i) {
        auto* image = stage.add<Image>(noisy_raster(61, 45, 100 + i), 61, 45);
        image->set_position(60 + i * 70, 560);
        image->set_alpha(i % 2 ? 0.6 : 1);
        image->set_mask(Mask{grey_mask(23, 19), "mask"});
        image->set_mask_scale(2, 2);
        if (i == 3)
            image->set_rotation(30);
    }
    // A turned picture, prepared once it holds still.
    auto* turned = stage.add<Image>(noisy_raster(50, 40, 7), 80, 64);
    turned->set_position(200, 120);
    turned->set_rotation(21);
    // A faded group of pictures, a shape, a text and a faded group inside, and a masked group.
    scene.faded = stage.add<Group>();
    scene.faded->set_alpha(0.55);
    for (int i = 0; i < 6; ++i) {
        auto* image = scene.faded->add<Image>(noisy_raster(33, 29, 200 + i), 66, 58);
        image->set_position(40 + i * 50, 300 + i * 9);
    }
    auto* bar = scene.faded->add<Rect>(200, 20, 4);
    bar->set_position(180, 330);
    bar->set_fill_color({0.2f, 0.9f, 0.4f, 0.8f});
    auto* label = scene.faded->add<Text>("Straight and through cairo", Text::Style{});
    label->set_position(180, 360);
    auto* inner = scene.faded->add<Group>();
    inner->set_alpha(0.7);
    auto* deep = inner->add<Image>(noisy_raster(45, 31, 300), 90, 62);
    deep->set_position(150, 400);
    auto* masked = stage.add<Group>();
    masked->set_mask(Mask{grey_mask(40, 30), "group mask"});
    masked->set_mask_scale(3, 3);
    masked->set_mask_position(120, 200);
    auto* under = masked->add<Image>(noisy_raster(71, 53, 400), 142, 106);
    under->set_position(120, 200);
    auto* text = stage.add<Text>("Text copies too", Text::Style{});
    text->set_position(180, 620);
    text->set_alpha(0.8);
    auto* canvas = stage.add<Canvas>(100, 100);
    canvas->set_position(290, 480);
    auto* stamp = canvas->append(std::make_unique<Circle>(30));
    stamp->set_fill_color({1, 0, 0, 0.7f});
    canvas->request_append();
}

// Steps of the same scenes: whole frames, then damage of a few boxes across bands.
void step(Scene& scene, int frame) {
    if (frame < 2)
        return;
    for (size_t i = 0; i < scene.movers.size(); ++i) {
        DisplayObject* m = scene.movers[i];
        m->set_position(m->x() + 3 + int(i) % 5, m->y() + 13 * (frame % 2 ? 1 : -1));
    }
    scene.faded->set_alpha(0.3 + 0.1 * frame);
}

TEST(Painter, PicturesPutDownStraightComeOutAsThroughCairo) {
    // Odd sizes: bands of uneven heights, a letterbox, whole-pixel placement cut anywhere.
    const Screen screen{723, 1285, 360, 640};
    for (int threads : {1, 4}) {
        Scene straight_scene, cairo_scene;
        build(straight_scene);
        build(cairo_scene);
        Renderer straight(screen), through_cairo(screen);
        straight.set_band_threads(threads);
        through_cairo.set_band_threads(threads);
        through_cairo.set_straight_compositing(false);
        for (int frame = 0; frame < 6; ++frame) {
            step(straight_scene, frame);
            step(cairo_scene, frame);
            if (frame == 1) {
                straight.invalidate_all();
                through_cairo.invalidate_all();
            }
            straight.render(straight_scene.stage);
            through_cairo.render(cairo_scene.stage);
            const auto& s = straight.last_stats();
            ASSERT_EQ(s.damage.size(), through_cairo.last_stats().damage.size());
            EXPECT_GT(s.put_down_straight, frame < 2 ? 40 : 2) << frame;
            EXPECT_EQ(through_cairo.last_stats().put_down_straight, 0);
            int differing = 0;
            for (int y = 0; y < screen.pixel_height; ++y)
                differing +=
                    std::memcmp(&straight.frame().data()[y * straight.frame().stride() / 4],
                                &through_cairo.frame().data()[y * straight.frame().stride() / 4],
                                size_t(screen.pixel_width) * 4) != 0;
            EXPECT_EQ(differing, 0)
                << "rows differing, frame " << frame << ", " << threads << " threads";
        }
    }
}

}  // namespace
}  // namespace engine
