// A particle's picture as a cairo pattern, painted tinted by a colour (multiplied per channel).
#pragma once

#include <cairo.h>

#include <cstdint>
#include <memory>
#include <unordered_map>

#include "engine/geometry.hpp"
#include "engine/raster.hpp"

namespace engine {

class ParticleTexture {
  public:
    explicit ParticleTexture(std::shared_ptr<const Raster> raster);
    int width() const { return raster_->width(); }
    int height() const { return raster_->height(); }
    // Paints the texture at (0, 0)..(width, height) of the current user space.
    void paint(cairo_t* cr, double r, double g, double b, double alpha) const;

  private:
    struct PatternFree {
        void operator()(cairo_pattern_t* p) const { cairo_pattern_destroy(p); }
    };
    using Pattern = std::unique_ptr<cairo_pattern_t, PatternFree>;
    Pattern make_pattern(cairo_surface_t* surface) const;
    cairo_pattern_t* tinted(double r, double g, double b) const;

    std::shared_ptr<const Raster> raster_;
    Pattern pattern_;
    bool white_ = true;  // every pixel is white at some alpha: a tint is a plain colour mask
    // Coloured textures under a coloured tint: copies tinted to 32 levels per channel.
    mutable std::unordered_map<uint32_t, Pattern> tinted_;
};

}  // namespace engine
