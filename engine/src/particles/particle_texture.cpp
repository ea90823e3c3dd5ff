/*
 * Paints one picture many times over, tinted, by keeping ready-made sprites. A paint first looks
 * for a sprite at a rounded diameter, rotation step and tint and puts it down at whole pixels; a
 * matrix that shears, mirrors or enlarges too far sends it to resampling instead. An all-white
 * picture serves as a mask for a plain colour, while a coloured one needs a multiplied copy per
 * tint. Const methods fill these caches without a lock, so one texture must not be painted from
 * two threads at once.
 */
#include "particle_texture.hpp"

#include <algorithm>
#include <cmath>
#include <vector>

namespace engine {
namespace {

// tint_key gives each channel five bits, so more than 32 levels would make keys collide.
constexpr int tint_levels = 32;
constexpr size_t max_tinted_copies = 256;
// One step is 5.625 degrees. The sprite key keeps the step in its low 8 bits, so this must not
// exceed 256.
constexpr int rotation_steps = 64;
constexpr int max_sprite_diameter = 512;
// 16 MiB. A coloured square sprite of the largest diameter, with room to turn, has a side of 727
// and takes about 2 MB.
constexpr size_t max_sprite_bytes = size_t(16) << 20;

bool all_white(const Raster& raster) {
    const uint32_t* px = raster.data();
    const size_t count = size_t(raster.width()) * size_t(raster.height());
    // Pixels are premultiplied, so white at alpha a has every channel equal to a: 0x80808080
    // passes, 0xff808080 does not, and a fully clear pixel passes.
    return std::all_of(px, px + count, [](uint32_t v) {
        const uint32_t a = v >> 24;
        return ((v >> 16) & 0xff) == a && ((v >> 8) & 0xff) == a && (v & 0xff) == a;
    });
}

// Whether every pixel's alpha is close to the mean alpha of its ring about the centre.
bool rotationally_even(const Raster& raster) {
    const int w = raster.width(), h = raster.height();
    if (w != h)
        return false;
    const double c = (w - 1) / 2.0;
    const auto ring = [&](int x, int y) { return size_t(std::lround(std::hypot(x - c, y - c))); };
    // The farthest ring is a corner, at about 0.71 of the width, so w + 2 slots are enough.
    std::vector<double> sum(size_t(w) + 2, 0), count(size_t(w) + 2, 0);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            sum[ring(x, y)] += raster.pixel(x, y) >> 24;
            count[ring(x, y)] += 1;
        }
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            const size_t r = ring(x, y);
            const double a = raster.pixel(x, y) >> 24;
            // Outside the inscribed circle a turn would move the corners: they must be clear.
            const double expected = std::hypot(x - c, y - c) > w / 2.0 ? 0 : sum[r] / count[r];
            if (std::abs(a - expected) > 24)
                return false;
        }
    return true;
}

int level(double c) {
    // 0.5 gives 15.5, which rounds to level 16.
    return int(std::lround(std::clamp(c, 0.0, 1.0) * (tint_levels - 1)));
}

// Compares levels, not exact values: 0.99 gives 30.69, rounds to 31 and counts as full.
bool untinted(double r, double g, double b) {
    return level(r) == tint_levels - 1 && level(g) == tint_levels - 1 &&
           level(b) == tint_levels - 1;
}

// The tint rounded to the levels kept, never 0 (0 marks sprites that take no baked tint).
uint32_t tint_key(double r, double g, double b) {
    return uint32_t(level(r) << 10 | level(g) << 5 | level(b)) + 1;
}

cairo_matrix_t to_cairo(const Affine& m) {
    return {m.a, m.b, m.c, m.d, m.tx, m.ty};
}

}  // namespace

TextureLook look_at(const Raster& raster) {
    return {all_white(raster), rotationally_even(raster)};
}

ParticleTexture::ParticleTexture(std::shared_ptr<const Raster> raster, TextureLook look)
    : raster_(std::move(raster)), white_(look.white), round_(look.round) {
    // cairo only reads this surface: it serves as a source, never as a target.
    cairo_surface_t* surface = cairo_image_surface_create_for_data(
        reinterpret_cast<unsigned char*>(const_cast<uint32_t*>(raster_->data())),
        CAIRO_FORMAT_ARGB32, raster_->width(), raster_->height(), raster_->stride());
    // The pattern holds its own reference to the surface, so ours can be dropped. The pixels are
    // not copied: they belong to raster_, which is declared before pattern_ and therefore
    // destroyed after it.
    pattern_ = make_pattern(surface);
    cairo_surface_destroy(surface);
}

ParticleTexture::Pattern ParticleTexture::make_pattern(cairo_surface_t* surface) {
    Pattern pattern(cairo_pattern_create_for_surface(surface));
    cairo_pattern_set_filter(pattern.get(), CAIRO_FILTER_BILINEAR);
    return pattern;
}

void ParticleTexture::paint(cairo_t* cr, const Affine& to_device, double r, double g, double b,
                            double alpha) const {
    if (!paint_sprite(cr, to_device, r, g, b, alpha))
        paint_resampled(cr, to_device, r, g, b, alpha);
}

// Only for a rotation with one scale on both axes (no shear, no mirror); answers false else.
bool ParticleTexture::paint_sprite(cairo_t* cr, const Affine& m, double r, double g, double b,
                                   double alpha) const {
    const double sx = std::hypot(m.a, m.b), sy = std::hypot(m.c, m.d);
    const double det = m.a * m.d - m.b * m.c;
    // A determinant of zero or less means flat or mirrored; the other two tests reject axes whose
    // lengths differ by more than 0.1% or that are not at right angles.
    if (det <= 0 || std::abs(sx - sy) > 1e-3 * sx || std::abs(m.a * m.c + m.b * m.d) > 1e-3 * det)
        return false;
    const int diameter = int(std::lround(sx * width()));
    if (diameter > max_sprite_diameter)
        return false;
    // Answers true with nothing drawn, so that paint does not resample a particle that rounds to
    // no pixels.
    if (diameter < 1)
        return true;
    int turn = 0;
    if (!round_) {
        const double turns = std::atan2(m.b, m.a) / (2 * M_PI);
        // A quarter turn backwards is -0.25 turns, or step -16. The remainder keeps its sign, so
        // the next line adds 64 to reach 48.
        turn = int(std::lround(turns * rotation_steps)) % rotation_steps;
        turn = (turn + rotation_steps) % rotation_steps;
    }
    // White textures take the tint at drawing time; coloured ones have it baked into the sprite.
    const uint32_t tint = white_ ? 0 : tint_key(r, g, b);
    const Sprite& s = sprite(diameter, turn, tint, r, g, b);
    const Point centre = m.apply({width() / 2.0, height() / 2.0});
    const int side = cairo_image_surface_get_width(s.surface.get());
    // Whole pixels let the sprite be copied without resampling: a centre at 100.3 with side 34
    // starts at 83.3 and goes to 83.
    const double x = std::lround(centre.x - side / 2.0), y = std::lround(centre.y - side / 2.0);
    // What cairo_mask_surface and cairo_set_source_surface would make anew for every particle.
    cairo_matrix_t at;
    // A pattern's matrix leads from the context to the pattern, hence the minus signs. The cached
    // pattern is shared, so its matrix is set anew for each particle.
    cairo_matrix_init_translate(&at, -x, -y);
    cairo_pattern_set_matrix(s.pattern.get(), &at);
    cairo_save(cr);
    // The sprite already has its device size and rotation, so the context's own transform must not
    // apply again.
    cairo_identity_matrix(cr);
    if (white_) {
        cairo_set_source_rgba(cr, r, g, b, alpha);
        cairo_mask(cr, s.pattern.get());
    } else {
        cairo_set_source(cr, s.pattern.get());
        cairo_paint_with_alpha(cr, alpha);
    }
    cairo_restore(cr);
    return true;
}

const ParticleTexture::Sprite& ParticleTexture::sprite(int diameter, int turn, uint32_t tint,
                                                       double r, double g, double b) const {
    // Tint in the high 32 bits, diameter from bit 8, rotation step below: a white texture with
    // diameter 33 and step 48 has key 8496.
    const uint64_t key = uint64_t(tint) << 32 | uint64_t(diameter) << 8 | uint64_t(turn);
    if (auto it = sprites_.find(key); it != sprites_.end())
        return it->second;
    const double aspect = double(height()) / width();
    // Room for every rotation, except for round textures which are only drawn unturned.
    const double reach = round_ ? std::max(1.0, aspect) : std::hypot(1.0, aspect);
    // A square picture of diameter 32 that is not round needs 45.25, so 46, and the 2 spare pixels
    // make 48; a round one needs 34.
    const int side = int(std::ceil(diameter * reach)) + 2;
    const size_t bytes = size_t(side) * size_t(side) * (white_ ? 1 : 4);
    // Clearing ends every reference handed out before. paint_sprite is done with its sprite before
    // it asks for another, and plain insertion leaves references to map elements valid.
    if (sprite_bytes_ + bytes > max_sprite_bytes) {
        sprites_.clear();
        sprite_bytes_ = 0;
    }
    Surface surface(
        cairo_image_surface_create(white_ ? CAIRO_FORMAT_A8 : CAIRO_FORMAT_ARGB32, side, side));
    cairo_t* cr = cairo_create(surface.get());
    // Cairo applies these calls to the picture in reverse: centre it on the origin, scale, turn,
    // then move it to the middle of the sprite.
    cairo_translate(cr, side / 2.0, side / 2.0);
    cairo_rotate(cr, turn * 2 * M_PI / rotation_steps);
    const double scale = double(diameter) / width();
    cairo_scale(cr, scale, scale);
    cairo_translate(cr, -width() / 2.0, -height() / 2.0);
    // The tinted copy depends only on the rounded levels in the key, so the sprite is the same
    // whichever exact colour asked first. An A8 surface keeps just the alpha, so white textures
    // need no tint here.
    cairo_set_source(cr, white_ || untinted(r, g, b) ? pattern_.get() : tinted(r, g, b));
    cairo_paint(cr);
    cairo_destroy(cr);
    sprite_bytes_ += bytes;
    // The default filter and extend, as cairo's own surface patterns have.
    Pattern pattern(cairo_pattern_create_for_surface(surface.get()));
    return sprites_.emplace(key, Sprite{std::move(surface), std::move(pattern)}).first->second;
}

void ParticleTexture::paint_resampled(cairo_t* cr, const Affine& to_device, double r, double g,
                                      double b, double alpha) const {
    cairo_save(cr);
    const cairo_matrix_t m = to_cairo(to_device);
    cairo_set_matrix(cr, &m);
    if (white_ && !untinted(r, g, b)) {
        cairo_set_source_rgba(cr, r, g, b, alpha);
        cairo_mask(cr, pattern_.get());
    } else {
        // A white texture gets here only when untinted, so tinted copies are made for coloured
        // ones alone.
        cairo_set_source(cr, untinted(r, g, b) ? pattern_.get() : tinted(r, g, b));
        cairo_paint_with_alpha(cr, alpha);
    }
    cairo_restore(cr);
}

cairo_pattern_t* ParticleTexture::tinted(double r, double g, double b) const {
    const uint32_t key = tint_key(r, g, b);
    if (auto it = tinted_.find(key); it != tinted_.end())
        return it->second.get();
    // Copies have the picture's full size: 256 of a 64 x 64 picture take 4 MiB. The returned
    // pattern is owned by the map and is good until it is cleared; cairo_set_source takes its own
    // reference.
    if (tinted_.size() >= max_tinted_copies)
        tinted_.clear();
    const int w = width(), h = height();
    cairo_surface_t* surface = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, w, h);
    // Cairo asks for a flush before its pixels are touched directly and for mark_dirty afterwards.
    cairo_surface_flush(surface);
    auto* out = reinterpret_cast<uint32_t*>(cairo_image_surface_get_data(surface));
    // The stride is in bytes and may be wider than the row, so it is turned into a count of
    // pixels.
    const int out_stride = cairo_image_surface_get_stride(surface) / 4;
    // Spreads the level back over 0 to 255: level 16 gives 131 and level 31 gives 255.
    const uint32_t factor[3] = {uint32_t(level(r) * 255 / (tint_levels - 1)),
                                uint32_t(level(g) * 255 / (tint_levels - 1)),
                                uint32_t(level(b) * 255 / (tint_levels - 1))};
    for (int y = 0; y < h; ++y) {
        for (int x = 0; x < w; ++x) {
            const uint32_t v = raster_->pixel(x, y);
            // A factor never exceeds 255, so a channel can only shrink and stays within the
            // unchanged alpha, as premultiplied colour requires: 200 with factor 131 gives 102.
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
