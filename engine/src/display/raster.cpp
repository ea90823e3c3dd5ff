/*
 * Stores 32-bit premultiplied ARGB pixels and reads them back as straight colour or as mask
 * brightness.
 */
#include "engine/raster.hpp"

#include <algorithm>
#include <cmath>

namespace engine {

Raster::Raster(int width, int height)
    : width_(std::max(0, width)), height_(std::max(0, height)), pixels_(size_t(width_) * height_) {}

Raster::Rgba Raster::rgba(int x, int y) const {
    const uint32_t p = pixel(x, y);
    const uint8_t a = p >> 24;
    if (a == 0)
        return {0, 0, 0, 0};
    // Undoes the premultiplication, rounding to nearest: c = 64 at a = 128 gives (16320 + 64) /
    // 128 = 128. The cap covers a channel larger than its alpha.
    auto straight = [a](uint32_t c) { return uint8_t(std::min(255u, (c * 255 + a / 2) / a)); };
    return {straight((p >> 16) & 0xff), straight((p >> 8) & 0xff), straight(p & 0xff), a};
}

double Raster::mask_value(double x, double y) const {
    // The test is negated so that NaN coordinates also give 0.
    if (!(x >= 0 && y >= 0 && x < width_ && y < height_))
        return 0;
    const uint32_t p = pixel(int(x), int(y));
    const uint32_t sum = ((p >> 16) & 0xff) + ((p >> 8) & 0xff) + (p & 0xff);
    return sum / (3.0 * 255.0);
}

}  // namespace engine
