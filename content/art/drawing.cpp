/*
 * Draws colours, shapes and small scenes onto a cairo context: path builders append outlines, fill
 * helpers colour and stroke them, and larger figures combine both. The context carries the data
 * between them, so a builder must run before the helper that consumes its path. Painting helpers
 * restore the source and line settings through cairo_save and cairo_restore, but the path lies
 * outside that saved state, so many clear it explicitly.
 */
#include "content/art/drawing.hpp"

#include <algorithm>
#include <cmath>

namespace content::art {

Rgb darker(Rgb c, double amount) {
    const double k = 1.0 - amount;
    return {c.r * k, c.g * k, c.b * k};
}

Rgb lighter(Rgb c, double amount) {
    return mix(c, white, amount);
}

// t is not clamped, so values outside 0 to 1 overshoot. With white as b, a channel of 0.2 at t =
// 0.35 becomes 0.48.
Rgb mix(Rgb a, Rgb b, double t) {
    return {a.r + (b.r - a.r) * t, a.g + (b.g - a.g) * t, a.b + (b.b - a.b) * t};
}

void set_color(cairo_t* cr, Rgb c, double alpha) {
    cairo_set_source_rgba(cr, c.r, c.g, c.b, alpha);
}

double outline_for(double size) {
    // The floor applies below size 60; size 100 gives 2.5.
    return std::max(1.5, size * 0.025);
}

void rounded_rect_path(cairo_t* cr, double x, double y, double w, double h, double radius) {
    // Capping at half the shorter side keeps the corners from overlapping: 40 x 10 with radius 8
    // uses 5, giving semicircular ends.
    const double r = std::min({radius, w / 2, h / 2});
    // Without a fresh sub-path, the first arc would be joined by a line to the caller's current
    // point.
    cairo_new_sub_path(cr);
    cairo_arc(cr, x + w - r, y + r, r, -M_PI / 2, 0);
    cairo_arc(cr, x + w - r, y + h - r, r, 0, M_PI / 2);
    cairo_arc(cr, x + r, y + h - r, r, M_PI / 2, M_PI);
    cairo_arc(cr, x + r, y + r, r, M_PI, 3 * M_PI / 2);
    cairo_close_path(cr);
}

void ellipse_path(cairo_t* cr, double cx, double cy, double rx, double ry) {
    // A zero scale would make the matrix singular and put the context into an error state, so an
    // empty ellipse adds nothing.
    if (rx <= 0 || ry <= 0)
        return;
    cairo_save(cr);
    cairo_translate(cr, cx, cy);
    cairo_scale(cr, rx, ry);
    cairo_new_sub_path(cr);
    cairo_arc(cr, 0, 0, 1, 0, 2 * M_PI);
    cairo_close_path(cr);
    // Path points are stored already transformed, so the ellipse survives the restore, and a later
    // stroke gets a pen of even width.
    cairo_restore(cr);
}

void star_path(cairo_t* cr, double cx, double cy, double outer, double inner, int points,
               double rotation) {
    cairo_new_sub_path(cr);
    for (int i = 0; i < points * 2; ++i) {
        // Even i lies on the outer radius, odd i on the inner. With no rotation the first tip
        // points straight up; five points give ten vertices 36 degrees apart.
        const double a = rotation - M_PI / 2 + i * M_PI / points;
        const double r = (i % 2 == 0) ? outer : inner;
        cairo_line_to(cr, cx + r * std::cos(a), cy + r * std::sin(a));
    }
    cairo_close_path(cr);
}

void heart_path(cairo_t* cr, double cx, double cy, double size) {
    const double s = size / 2;
    cairo_new_sub_path(cr);
    cairo_move_to(cr, cx, cy + s * 0.9);
    cairo_curve_to(cr, cx - s * 1.3, cy + s * 0.1, cx - s * 0.9, cy - s * 1.0, cx, cy - s * 0.35);
    cairo_curve_to(cr, cx + s * 0.9, cy - s * 1.0, cx + s * 1.3, cy + s * 0.1, cx, cy + s * 0.9);
    cairo_close_path(cr);
}

void fill_and_outline(cairo_t* cr, Rgb fill, double line_width, double alpha) {
    cairo_save(cr);
    set_color(cr, fill, alpha);
    cairo_fill_preserve(cr);
    if (line_width > 0) {
        set_color(cr, darker(fill), alpha);
        cairo_set_line_width(cr, line_width);
        cairo_set_line_join(cr, CAIRO_LINE_JOIN_ROUND);
        cairo_stroke_preserve(cr);
    }
    cairo_new_path(cr);
    cairo_restore(cr);
}

void fill_gradient_and_outline(cairo_t* cr, Rgb top, Rgb bottom, double y0, double y1, Rgb outline,
                               double line_width) {
    cairo_save(cr);
    set_vertical_gradient(cr, y0, y1, top, bottom);
    cairo_fill_preserve(cr);
    if (line_width > 0) {
        set_color(cr, outline);
        cairo_set_line_width(cr, line_width);
        cairo_set_line_join(cr, CAIRO_LINE_JOIN_ROUND);
        cairo_stroke_preserve(cr);
    }
    cairo_new_path(cr);
    cairo_restore(cr);
}

void rounded_box(cairo_t* cr, double x, double y, double w, double h, double radius, Rgb fill,
                 double line_width) {
    cairo_new_path(cr);
    rounded_rect_path(cr, x, y, w, h, radius);
    fill_gradient_and_outline(cr, lighter(fill, 0.25), fill, y, y + h, darker(fill), line_width);
}

void glossy_blob(cairo_t* cr, double cx, double cy, double rx, double ry, Rgb fill,
                 double line_width) {
    cairo_save(cr);
    cairo_new_path(cr);
    ellipse_path(cr, cx, cy, rx, ry);
    // The off-centre inner circle moves the light to the upper left. The outer one is a true
    // circle, so on a wide ellipse the top and bottom edges stop short of the darkest stop.
    cairo_pattern_t* p =
        cairo_pattern_create_radial(cx - rx * 0.35, cy - ry * 0.4, 0, cx, cy, std::max(rx, ry));
    const Rgb hi = lighter(fill, 0.55);
    cairo_pattern_add_color_stop_rgb(p, 0, hi.r, hi.g, hi.b);
    cairo_pattern_add_color_stop_rgb(p, 0.7, fill.r, fill.g, fill.b);
    const Rgb lo = darker(fill, 0.12);
    cairo_pattern_add_color_stop_rgb(p, 1, lo.r, lo.g, lo.b);
    cairo_set_source(cr, p);
    cairo_fill_preserve(cr);
    cairo_pattern_destroy(p);
    if (line_width > 0) {
        set_color(cr, darker(fill));
        cairo_set_line_width(cr, line_width);
        cairo_stroke(cr);
    }
    // Without an outline the body is still the current path; left in place, it would be filled
    // white with the catch-light.
    cairo_new_path(cr);
    // A small bright catch-light.
    ellipse_path(cr, cx - rx * 0.38, cy - ry * 0.42, rx * 0.22, ry * 0.14);
    cairo_set_source_rgba(cr, 1, 1, 1, 0.75);
    cairo_fill(cr);
    cairo_restore(cr);
}

void radial_highlight(cairo_t* cr, double cx, double cy, double radius, double alpha) {
    cairo_save(cr);
    cairo_pattern_t* p = cairo_pattern_create_radial(cx, cy, 0, cx, cy, radius);
    cairo_pattern_add_color_stop_rgba(p, 0, 1, 1, 1, alpha);
    cairo_pattern_add_color_stop_rgba(p, 1, 1, 1, 1, 0);
    cairo_set_source(cr, p);
    cairo_new_path(cr);
    cairo_arc(cr, cx, cy, radius, 0, 2 * M_PI);
    cairo_fill(cr);
    cairo_pattern_destroy(p);
    cairo_restore(cr);
}

void drop_shadow(cairo_t* cr, double cx, double cy, double rx, double ry, double alpha) {
    cairo_save(cr);
    cairo_translate(cr, cx, cy);
    // Scaling before the pattern is set squashes the gradient along with the unit circle, so the
    // fade reaches zero all around the rim. Neither radius may be zero.
    cairo_scale(cr, rx, ry);
    cairo_pattern_t* p = cairo_pattern_create_radial(0, 0, 0, 0, 0, 1);
    cairo_pattern_add_color_stop_rgba(p, 0, 0.2, 0.1, 0.05, alpha);
    cairo_pattern_add_color_stop_rgba(p, 1, 0.2, 0.1, 0.05, 0);
    cairo_set_source(cr, p);
    cairo_new_path(cr);
    cairo_arc(cr, 0, 0, 1, 0, 2 * M_PI);
    cairo_fill(cr);
    cairo_pattern_destroy(p);
    cairo_restore(cr);
}

void sparkle(cairo_t* cr, double cx, double cy, double radius, Rgb color, double alpha) {
    cairo_save(cr);
    cairo_pattern_t* glow = cairo_pattern_create_radial(cx, cy, 0, cx, cy, radius * 0.9);
    cairo_pattern_add_color_stop_rgba(glow, 0, color.r, color.g, color.b, 0.55 * alpha);
    cairo_pattern_add_color_stop_rgba(glow, 1, color.r, color.g, color.b, 0);
    cairo_set_source(cr, glow);
    cairo_new_path(cr);
    cairo_arc(cr, cx, cy, radius * 0.9, 0, 2 * M_PI);
    cairo_fill(cr);
    cairo_pattern_destroy(glow);
    // Four slim points drawn as curved diamonds.
    const double t = radius * 0.18;
    cairo_new_path(cr);
    cairo_move_to(cr, cx, cy - radius);
    // Control points near the centre pull each side inward: at radius 10, t is 1.8 and this curve
    // bends toward (0.54, -1.8) and (1.8, -0.54).
    cairo_curve_to(cr, cx + t * 0.3, cy - t, cx + t, cy - t * 0.3, cx + radius, cy);
    cairo_curve_to(cr, cx + t, cy + t * 0.3, cx + t * 0.3, cy + t, cx, cy + radius);
    cairo_curve_to(cr, cx - t * 0.3, cy + t, cx - t, cy + t * 0.3, cx - radius, cy);
    cairo_curve_to(cr, cx - t, cy - t * 0.3, cx - t * 0.3, cy - t, cx, cy - radius);
    cairo_close_path(cr);
    set_color(cr, lighter(color, 0.5), alpha);
    cairo_fill(cr);
    cairo_restore(cr);
}

void star_shape(cairo_t* cr, double cx, double cy, double radius, Rgb fill, double line_width) {
    cairo_save(cr);
    cairo_new_path(cr);
    star_path(cr, cx, cy, radius, radius * 0.48, 5);
    fill_gradient_and_outline(cr, lighter(fill, 0.35), fill, cy - radius, cy + radius, darker(fill),
                              line_width);
    cairo_set_line_join(cr, CAIRO_LINE_JOIN_ROUND);
    cairo_restore(cr);
}

void set_vertical_gradient(cairo_t* cr, double y0, double y1, Rgb top, Rgb bottom, double alpha) {
    // Leaves the new source in the context, so callers save and restore around it.
    cairo_pattern_t* p = cairo_pattern_create_linear(0, y0, 0, y1);
    cairo_pattern_add_color_stop_rgba(p, 0, top.r, top.g, top.b, alpha);
    cairo_pattern_add_color_stop_rgba(p, 1, bottom.r, bottom.g, bottom.b, alpha);
    cairo_set_source(cr, p);
    cairo_pattern_destroy(p);
}

void fill_vertical_gradient(cairo_t* cr, double x, double y, double w, double h, Rgb top,
                            Rgb bottom) {
    cairo_save(cr);
    cairo_new_path(cr);
    cairo_rectangle(cr, x, y, w, h);
    set_vertical_gradient(cr, y, y + h, top, bottom);
    cairo_fill(cr);
    cairo_restore(cr);
}

void moon(cairo_t* cr, double cx, double cy, double radius) {
    cairo_save(cr);
    radial_highlight(cr, cx, cy, radius * 2.2, 0.18);
    // DEST_OUT erases whatever is beneath it, so the bite is cut inside a group; drawn directly,
    // it would remove the sky too. Popping the group also brings back the previous operator.
    cairo_push_group(cr);
    cairo_new_path(cr);
    cairo_arc(cr, cx, cy, radius, 0, 2 * M_PI);
    set_color(cr, star);
    cairo_fill(cr);
    cairo_set_operator(cr, CAIRO_OPERATOR_DEST_OUT);
    cairo_arc(cr, cx + radius * 0.45, cy - radius * 0.25, radius * 0.85, 0, 2 * M_PI);
    cairo_set_source_rgba(cr, 0, 0, 0, 1);
    cairo_fill(cr);
    cairo_pop_group_to_source(cr);
    cairo_paint(cr);
    cairo_restore(cr);
}

void starry_sky(cairo_t* cr, double w, double h, std::uint32_t seed) {
    cairo_save(cr);
    fill_vertical_gradient(cr, 0, 0, w, h, sky_night, sky_dusk);
    // A faint pink glow low on the horizon.
    cairo_pattern_t* glow = cairo_pattern_create_linear(0, h * 0.55, 0, h);
    cairo_pattern_add_color_stop_rgba(glow, 0, candy_pink.r, candy_pink.g, candy_pink.b, 0);
    cairo_pattern_add_color_stop_rgba(glow, 1, candy_pink.r, candy_pink.g, candy_pink.b, 0.25);
    cairo_set_source(cr, glow);
    cairo_rectangle(cr, 0, 0, w, h);
    cairo_fill(cr);
    cairo_pattern_destroy(glow);
    // The unsigned product wraps, setting neighbouring seeds far apart. Stars follow the order of
    // draws, so an added draw changes the later ones.
    Rng rng(seed * 2654435761u + 17u);
    // One dot per 900 square units: 600 x 300 gives 200 dots, and 15 sparkles below.
    const int dots = static_cast<int>(w * h / 900);
    for (int i = 0; i < dots; ++i) {
        const double x = rng.range(0, w), y = rng.range(0, h);
        const double r = rng.range(0.4, 1.3);
        cairo_arc(cr, x, y, r, 0, 2 * M_PI);
        set_color(cr, star, rng.range(0.35, 0.95) * (1.0 - 0.5 * y / h));
        cairo_fill(cr);
    }
    const int twinkles = static_cast<int>(w * h / 12000);
    for (int i = 0; i < twinkles; ++i) {
        const double x = rng.range(10, w - 10), y = rng.range(10, h * 0.7);
        sparkle(cr, x, y, rng.range(4, 9), star, rng.range(0.6, 1.0));
    }
    cairo_restore(cr);
}

void mirrored_reflection(cairo_t* cr, double w, double h,
                         const std::function<void(cairo_t*, double, double)>& paint,
                         double opacity) {
    cairo_save(cr);
    cairo_push_group(cr);
    // Maps y to h - y, so the item's bottom edge lands at the top of the box. Popping the group
    // ends the flip, leaving the fade in unflipped coordinates.
    cairo_translate(cr, 0, h);
    cairo_scale(cr, 1, -1);
    paint(cr, w, h);
    cairo_pop_group_to_source(cr);
    cairo_pattern_t* fade = cairo_pattern_create_linear(0, 0, 0, h);
    // Only alpha counts in a mask: full opacity at y = 0, half at 0.375 h, nothing from 0.75 h
    // down. The finished group fades as one picture.
    cairo_pattern_add_color_stop_rgba(fade, 0, 0, 0, 0, opacity);
    cairo_pattern_add_color_stop_rgba(fade, 0.75, 0, 0, 0, 0);
    cairo_mask(cr, fade);
    cairo_pattern_destroy(fade);
    cairo_restore(cr);
}

std::uint32_t Rng::next_u32() {
    // Zero would stay zero through every step, hence the constructor's substitute for a zero seed.
    // A non-zero state never becomes zero.
    state_ ^= state_ << 13;
    state_ ^= state_ >> 17;
    state_ ^= state_ << 5;
    return state_;
}

double Rng::next() {
    // Keeps the top 24 bits and divides by 2^24, so the largest result stays just below 1.
    return (next_u32() >> 8) / 16777216.0;
}

double Rng::range(double lo, double hi) {
    return lo + (hi - lo) * next();
}

}  // namespace content::art
