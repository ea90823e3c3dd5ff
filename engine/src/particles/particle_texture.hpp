// A particle's picture, painted tinted by a colour (multiplied per channel). Particles are drawn
// from sprites pre-scaled to their device size and put down at whole device pixels, which is many
// times faster than resampling every particle; only sheared or mirrored ones are resampled.
#pragma once

#include <cairo.h>

#include <cstdint>
#include <memory>
#include <unordered_map>

#include "engine/geometry.hpp"
#include "engine/raster.hpp"

namespace engine {

// What a look over a texture's pixels finds: one scan per picture, however many emitters use it.
struct TextureLook {
    bool white = true;  // every pixel is white at some alpha: a tint is a plain colour mask
    bool round = true;  // looks the same at every rotation
};
TextureLook look_at(const Raster& raster);

// One is shared by every emitter drawing the same picture (drawables draw one at a time), so
// their sprites are made once.
class ParticleTexture {
  public:
    ParticleTexture(std::shared_ptr<const Raster> raster, TextureLook look);
    explicit ParticleTexture(std::shared_ptr<const Raster> raster)
        : ParticleTexture(raster, look_at(*raster)) {}
    const std::shared_ptr<const Raster>& raster() const { return raster_; }
    TextureLook look() const { return {white_, round_}; }
    int width() const { return raster_->width(); }
    int height() const { return raster_->height(); }
    // Paints the texture with `to_device` taking its pixels to the device's.
    void paint(cairo_t* cr, const Affine& to_device, double r, double g, double b,
               double alpha) const;

  private:
    struct PatternFree {
        void operator()(cairo_pattern_t* p) const { cairo_pattern_destroy(p); }
    };
    struct SurfaceFree {
        void operator()(cairo_surface_t* s) const { cairo_surface_destroy(s); }
    };
    using Pattern = std::unique_ptr<cairo_pattern_t, PatternFree>;
    using Surface = std::unique_ptr<cairo_surface_t, SurfaceFree>;

    static Pattern make_pattern(cairo_surface_t* surface);
    bool paint_sprite(cairo_t* cr, const Affine& to_device, double r, double g, double b,
                      double alpha) const;
    void paint_resampled(cairo_t* cr, const Affine& to_device, double r, double g, double b,
                         double alpha) const;
    // A sprite and the pattern it is put down through, moved to where each particle goes.
    struct Sprite {
        Surface surface;
        Pattern pattern;
    };
    const Sprite& sprite(int diameter, int turn, uint32_t tint, double r, double g, double b) const;
    cairo_pattern_t* tinted(double r, double g, double b) const;

    std::shared_ptr<const Raster> raster_;
    Pattern pattern_;
    bool white_ = true;  // see TextureLook
    bool round_ = true;
    // Sprites by tint (coloured textures only), device diameter and rotation step, made on
    // first use: alpha only for white textures, tinted colour for the others.
    mutable std::unordered_map<uint64_t, Sprite> sprites_;
    mutable size_t sprite_bytes_ = 0;
    // Coloured textures under a coloured tint: copies tinted to 32 levels per channel.
    mutable std::unordered_map<uint32_t, Pattern> tinted_;
};

}  // namespace engine
