// Small drawing helpers shared by the painter's source files.
#pragma once

#include <cairo.h>

#include <cmath>

#include "cairo_handles.hpp"
#include "engine/display.hpp"
#include "picture_cache.hpp"

namespace engine::detail {

inline constexpr double everywhere = 1e18;

inline cairo_operator_t operator_of(BlendMode mode) {
    switch (mode) {
        case BlendMode::clear:
            return CAIRO_OPERATOR_DEST_OUT;
        case BlendMode::additive:
            return CAIRO_OPERATOR_ADD;
        case BlendMode::normal:
            break;
    }
    return CAIRO_OPERATOR_OVER;
}

inline cairo_matrix_t to_cairo(const Affine& m) {
    return {m.a, m.b, m.c, m.d, m.tx, m.ty};
}

inline Bounds grown(const Bounds& b, double by) {
    return b.empty() ? b : Bounds::of(b.x_min - by, b.y_min - by, b.x_max + by, b.y_max + by);
}

// Whether cairo can draw through `m`: a matrix it cannot invert would stop the whole context
// drawing (the rest of the band). Objects shrunk to nothing are simply not drawn.
inline bool usable_transform(const Affine& m) {
    for (double v : {m.a, m.b, m.c, m.d, m.tx, m.ty})
        if (!std::isfinite(v))
            return false;
    const double det = m.a * m.d - m.b * m.c;
    return std::isfinite(det) && std::abs(det) > 1e-24;
}

inline bool draws(const DisplayObject& object) {
    return object.visible() && object.alpha() > 0;
}

// A surface pattern whose pixel (0, 0) lands on device pixel (x, y).
inline PatternPtr placed(cairo_surface_t* surface, double x, double y) {
    PatternPtr pattern(cairo_pattern_create_for_surface(surface));
    cairo_matrix_t m;
    cairo_matrix_init_translate(&m, -x, -y);
    cairo_pattern_set_matrix(pattern.get(), &m);
    cairo_pattern_set_filter(pattern.get(), CAIRO_FILTER_NEAREST);
    return pattern;
}

// A surface pattern drawn through `to_device` (surface pixels to device pixels). Pictures
// extend their edge pixels and are clipped to their outline (crisp edges, as when prepared);
// masks fade out past their edge.
inline PatternPtr transformed(cairo_surface_t* surface, const Affine& to_device,
                              cairo_extend_t extend = CAIRO_EXTEND_PAD) {
    const auto inverse = to_device.inverted();
    if (!inverse)
        return nullptr;
    PatternPtr pattern(cairo_pattern_create_for_surface(surface));
    const cairo_matrix_t m = to_cairo(*inverse);
    cairo_pattern_set_matrix(pattern.get(), &m);
    cairo_pattern_set_filter(pattern.get(), CAIRO_FILTER_BILINEAR);
    cairo_pattern_set_extend(pattern.get(), extend);
    return pattern;
}

inline void clip_to_outline(cairo_t* cr, const Affine& to_device, int w, int h) {
    const cairo_matrix_t m = to_cairo(to_device);
    cairo_save(cr);
    cairo_set_matrix(cr, &m);
    cairo_rectangle(cr, 0, 0, w, h);
    cairo_restore(cr);
    cairo_clip(cr);
}

// An edge on a whole pixel is solid; one between pixels is soft for a pixel.
inline bool covers_edge(double edge, double limit, int outwards) {
    const bool whole = std::abs(edge - std::round(edge)) < 1e-6;
    return whole ? (edge - limit) * outwards >= -1e-6 : (edge - limit) * outwards >= 1;
}

// Where a prepared copy is put down. Unrotated pictures go to the nearest whole pixel; rotated
// ones are prepared with their fraction of a pixel, so that they land exactly (their soft
// edges would show the shift).
inline Point whole_pixels(const Affine& to_device) {
    if (is_axis_aligned(to_device))
        return {std::round(to_device.tx), std::round(to_device.ty)};
    return {std::floor(to_device.tx), std::floor(to_device.ty)};
}

// Prepared copies (pictures, masks, text) are made only up to this many pixels a side: a picture
// blown up past any screen is drawn straight from its source through its transform.
inline constexpr double max_prepared_side = 16384;

inline bool fits_prepared(const Bounds& device_box) {
    return std::isfinite(device_box.x_min) && std::isfinite(device_box.y_min) &&
           std::isfinite(device_box.x_max) && std::isfinite(device_box.y_max) &&
           device_box.width() <= max_prepared_side && device_box.height() <= max_prepared_side;
}

inline bool fits_prepared(const Affine& linear, int width, int height) {
    return fits_prepared(linear.map_bounds(Bounds::of(0, 0, width, height)));
}

inline bool is_white(Color c) {
    return c.r == 1 && c.g == 1 && c.b == 1 && c.a == 1;
}

inline Affine raster_to_device(const DisplayObject& object, const Affine& device, int pw, int ph) {
    const Bounds lb = object.local_bounds();
    return device * Affine::translation(lb.x_min, lb.y_min) *
           Affine::scaling(lb.width() / pw, lb.height() / ph);
}

}  // namespace engine::detail
