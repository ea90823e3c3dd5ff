#include "particle_texture.hpp"

#include <algorithm>
#include <cmath>

namespace engine {
namespace {

constexpr int tint_levels = 32;
constexpr size_t max_tinted_copies = 256;

bool all_white(const Raster& raster) {
    const uint32_t* px = raster.data();
    const size_t count = size_t(raster.width()) * size_t(raster.height());
    return std::all_of(px, px + count, [](uint32_t v) {
        const uint32_t a = v >> 24;
        return ((v >> 16) & 0xff) == a && ((v >> 8) & 0xff) == a && (v & 0xff) == a;
    });
}

int level(double c) {
    return int(std::lround(std::clamp(c, 0.0, 1.0) * (tint_levels - 1)));
}

}  // namespace

ParticleTexture::ParticleTexture(std::shared_ptr<const Raster> raster)
    : raster_(std::move(raster)), white_(all_white(*raster_)) {
    // cairo only reads this surface: it serves as a source, never as a target.
    cairo_surface_t* surface = cairo_image_surface_create_for_data(
        reinterpret_cast<unsigned char*>(const_cast<uint32_t*>(raster_->data())),
        CAIRO_FORMAT_ARGB32, raster_->width(), raster_->height(), raster_->stride());
    pattern_ = make_pattern(surface);
    cairo_surface_destroy(surface);
}

ParticleTexture::Pattern ParticleTexture::make_pattern(cairo_surface_t* surface) const {
    Pattern pattern(cairo_pattern_create_for_surface(surface));
    cairo_pattern_set_filter(pattern.get(), CAIRO_FILTER_BILINEAR);
    return pattern;
}

void ParticleTexture::paint(cairo_t* cr, double r, double g, double b, double alpha) const {
    const bool untinted =
        level(r) == tint_levels - 1 && level(g) == tint_levels - 1 && level(b) == tint_levels - 1;
    if (white_ && !untinted) {
        cairo_set_source_rgba(cr, r, g, b, alpha);
        cairo_mask(cr, pattern_.get());
        return;
    }
    cairo_set_source(cr, untinted ? pattern_.get() : tinted(r, g, b));
    cairo_paint_with_alpha(cr, alpha);
}

cairo_pattern_t* ParticleTexture::tinted(double r, double g, double b) const {
    const uint32_t key = uint32_t(level(r) << 10 | level(g) << 5 | level(b));
    if (auto it = tinted_.find(key); it != tinted_.end())
        return it->second.get();
    if (tinted_.size() >= max_tinted_copies)
        tinted_.clear();
    const int w = raster_->width(), h = raster_->height();
    cairo_surface_t* surface = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, w, h);
    cairo_surface_flush(surface);
    auto* out = reinterpret_cast<uint32_t*>(cairo_image_surface_get_data(surface));
    const int out_stride = cairo_image_surface_get_stride(surface) / 4;
    const uint32_t factor[3] = {uint32_t(level(r) * 255 / (tint_levels - 1)),
                                uint32_t(level(g) * 255 / (tint_levels - 1)),
                                uint32_t(level(b) * 255 / (tint_levels - 1))};
    for (int y = 0; y < h; ++y) {
        for (int x = 0; x < w; ++x) {
            const uint32_t v = raster_->pixel(x, y);
            const uint32_t cr = ((v >> 16) & 0xff) * factor[0] / 255;
            const uint32_t cg = ((v >> 8) & 0xff) * factor[1] / 255;
            const uint32_t cb = (v & 0xff) * factor[2] / 255;
            out[y * out_stride + x] = (v & 0xff000000u) | cr << 16 | cg << 8 | cb;
        }
    }
    cairo_surface_mark_dirty(surface);
    Pattern pattern = make_pattern(surface);
    cairo_surface_destroy(surface);
    return tinted_.emplace(key, std::move(pattern)).first->second.get();
}

}  // namespace engine
