/*
 * Holds a picture as one block of 32-bit pixels and reads colours back from it. Small blocks come
 * from the heap and large ones from a mapping of their own; the deleter carries the byte count so
 * that it frees each block the way it was obtained.
 */
#include "engine/raster.hpp"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <new>

#include "pixel_memory.hpp"

namespace engine {

std::unique_ptr<uint32_t[], Raster::Release> Raster::allocate(size_t count) {
    // A count of 0 is raised to one pixel, 4 bytes, so an empty raster still owns a block.
    const size_t bytes = std::max<size_t>(count, 1) * sizeof(uint32_t);
    if (bytes < detail::own_mapping_bytes)
        return {new uint32_t[std::max<size_t>(count, 1)](), Release{bytes}};
    return {static_cast<uint32_t*>(detail::map_pixels(bytes)), Release{bytes}};
}

void Raster::Release::operator()(uint32_t* pixels) const {
    if (bytes < detail::own_mapping_bytes)
        delete[] pixels;
    else
        detail::unmap_pixels(pixels, bytes);
}

Raster::Raster(int width, int height)
    : width_(std::max(0, width)),
      height_(std::max(0, height)),
      pixels_(allocate(size_t(width_) * size_t(height_))) {}

Raster::Raster(const Raster& other)
    : width_(other.width_),
      height_(other.height_),
      pixels_(allocate(size_t(width_) * size_t(height_))) {
    std::memcpy(pixels_.get(), other.pixels_.get(), size_t(width_) * size_t(height_) * 4);
}

Raster::Rgba Raster::rgba(int x, int y) const {
    const uint32_t p = pixel(x, y);
    const uint8_t a = p >> 24;
    if (a == 0)
        return {0, 0, 0, 0};
    // Undoes premultiplied alpha with rounding: c = 64 at a = 128 gives (16320 + 64) / 128 = 128.
    // The cap handles a channel larger than its alpha.
    auto straight = [a](uint32_t c) { return uint8_t(std::min(255u, (c * 255 + a / 2) / a)); };
    return {straight((p >> 16) & 0xff), straight((p >> 8) & 0xff), straight(p & 0xff), a};
}

double Raster::mask_value(double x, double y) const {
    // Phrased as a negation so that NaN also answers 0, before the conversion to int.
    if (!(x >= 0 && y >= 0 && x < width_ && y < height_))
        return 0;
    const uint32_t p = pixel(int(x), int(y));
    const uint32_t sum = ((p >> 16) & 0xff) + ((p >> 8) & 0xff) + (p & 0xff);
    return sum / (3.0 * 255.0);
}

}  // namespace engine
