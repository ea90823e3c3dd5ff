/*
 * Checks how a screen's pixel size becomes the content area, both through the two RenderSetup
 * functions and through Config::make_screen, which has to agree with them.
 */
#include <gtest/gtest.h>

#include "game/config.hpp"
#include "game/lib/render_setup.hpp"

using makeover::RenderSetup;

namespace {

struct AreaCase {
    int pixel_width, pixel_height;
    int width, height;
};

TEST(ContentArea, FromTheScreensAspectRatio) {
    // The 4:3 screens get a width of 450, the narrower ones 400. The height keeps the aspect ratio
    // and rounds up: 1920 / 1080 x 400 = 711.1 becomes 712, and 2436 / 1125 x 400 = 866.1 becomes
    // 867.
    const AreaCase cases[] = {
        {1080, 1920, 400, 712}, {1536, 2048, 450, 600}, {640, 960, 400, 600},
        {1200, 1920, 400, 640}, {1125, 2436, 400, 867}, {768, 1024, 450, 600},
        {720, 1280, 400, 712},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(RenderSetup::compute_content_width(c.pixel_width, c.pixel_height), c.width)
            << c.pixel_width << "x" << c.pixel_height;
        EXPECT_EQ(RenderSetup::compute_content_height(c.pixel_width, c.pixel_height), c.height)
            << c.pixel_width << "x" << c.pixel_height;
        const auto screen = makeover::Config::make_screen(c.pixel_width, c.pixel_height);
        EXPECT_EQ(screen.content_width, c.width);
        EXPECT_EQ(screen.content_height, c.height);
    }
}

}  // namespace
