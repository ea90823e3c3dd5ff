/*
 * Checks how Render::from_web_color turns optional text into four float channels: each pair of
 * hexadecimal digits is divided by 255, and absent, short or non-hexadecimal text gives opaque
 * white.
 */
#include <gtest/gtest.h>

#include "game/lib/render.hpp"

using makeover::Render;

namespace {

// The text is optional so that having no colour at all can be tested apart from an empty one.
struct ColorCase {
    std::optional<std::string> text;
    float r, g, b, a;
};

TEST(FromWebColor, ReadsHexadecimalPairs) {
    const ColorCase cases[] = {
        {"FF0000", 1, 0, 0, 1},  {"55AAFFCE", 0x55 / 255.f, 0xAA / 255.f, 1, 0xCE / 255.f},
        {"00ff00A", 0, 1, 0, 1},  // seven characters: alpha stays 1
        {"", 1, 1, 1, 1},        {std::nullopt, 1, 1, 1, 1},
        {"FFF", 1, 1, 1, 1},     {"zz0000", 1, 1, 1, 1},  // not a colour: white, like a short text
        {"0000ff", 0, 0, 1, 1},
    };
    for (const auto& c : cases) {
        const auto color = Render::from_web_color(c.text);
        const std::string label = c.text.value_or("<none>");
        EXPECT_FLOAT_EQ(color.r, c.r) << label;
        EXPECT_FLOAT_EQ(color.g, c.g) << label;
        EXPECT_FLOAT_EQ(color.b, c.b) << label;
        EXPECT_FLOAT_EQ(color.a, c.a) << label;
    }
}

TEST(FromWebColor, MatchesTheDocumentedExample) {
    // The expected values are rounded to three places, hence the tolerance: CE is 206, and 206 /
    // 255 is about 0.8078.
    const auto c = Render::from_web_color("55AAFFCE");
    EXPECT_NEAR(c.r, 0.333, 0.001);
    EXPECT_NEAR(c.g, 0.667, 0.001);
    EXPECT_NEAR(c.b, 1.0, 0.001);
    EXPECT_NEAR(c.a, 0.808, 0.001);
}

}  // namespace
