// Small builders shared by the display tests.
#pragma once

#include <memory>
#include <string>

#include "engine/display.hpp"
#include "engine/raster.hpp"
#include "engine/renderer.hpp"
#include "engine/screen.hpp"

namespace engine::testing {

// Builds a raster of one colour, premultiplied and packed as ARGB: red at alpha 0.5 becomes
// 0x80800000. Components must lie in 0..1, as a larger one would spill into the neighbouring
// channel.
inline std::shared_ptr<Raster> solid_raster(int w, int h, Color c) {
    auto r = std::make_shared<Raster>(w, h);
    const auto ch = [&](float v) { return uint32_t(v * c.a * 255 + 0.5f); };
    const uint32_t p = uint32_t(c.a * 255 + 0.5f) << 24 | ch(c.r) << 16 | ch(c.g) << 8 | ch(c.b);
    for (int i = 0; i < w * h; ++i)
        r->data()[i] = p;
    return r;
}

// Equal sides on both axes leave no letterbox bars; 100 pixels for 100 units makes units and
// pixels coincide.
inline Screen square_screen(int pixels, double content) {
    Screen s;
    s.pixel_width = s.pixel_height = pixels;
    s.content_width = s.content_height = content;
    return s;
}

// Straight RGBA of a frame pixel, for readable expectations.
struct Px {
    int r, g, b, a;
    friend bool operator==(const Px&, const Px&) = default;
};

inline Px px(const Raster& r, int x, int y) {
    const auto v = r.rgba(x, y);
    return {v.r, v.g, v.b, v.a};
}

// Lets GoogleTest print the channels when an expectation fails.
inline std::ostream& operator<<(std::ostream& os, const Px& p) {
    return os << "(" << p.r << "," << p.g << "," << p.b << "," << p.a << ")";
}

// The tolerance holds for each channel separately, alpha included; differences are not added up.
inline bool near(const Px& p, const Px& q, int tolerance = 2) {
    return std::abs(p.r - q.r) <= tolerance && std::abs(p.g - q.g) <= tolerance &&
           std::abs(p.b - q.b) <= tolerance && std::abs(p.a - q.a) <= tolerance;
}

constexpr Px black{0, 0, 0, 255}, red{255, 0, 0, 255}, green{0, 255, 0, 255}, blue{0, 0, 255, 255},
    white{255, 255, 255, 255};

}  // namespace engine::testing
