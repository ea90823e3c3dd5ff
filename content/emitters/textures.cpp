/*
 * Paints the four particle textures with cairo and writes each as one PNG. All four painters build
 * on one helper, a white radial glow that fades to nothing at its edge, and the star and the drop
 * combine it with shapes of their own. Measures are fractions of the picture's size, apart from a
 * few constants of one unit.
 */
#include "content/emitters/textures.hpp"

#include <cairo.h>

#include <cmath>
#include <numbers>

#include "content/catalogue.hpp"

namespace content {
namespace {

constexpr double kSize = 64;

// Expects an empty current path, since cairo_arc would join on to an open one. It leaves the glow
// as the source, so a caller must set its own before filling another shape.
void radial_white(cairo_t* cr, double cx, double cy, double radius, double core_alpha) {
    cairo_pattern_t* glow = cairo_pattern_create_radial(cx, cy, 0, cx, cy, radius);
    cairo_pattern_add_color_stop_rgba(glow, 0, 1, 1, 1, core_alpha);
    // Drops faster than a straight fade: with a core of 0.8, alpha here is 0.36 instead of 0.44.
    cairo_pattern_add_color_stop_rgba(glow, 0.45, 1, 1, 1, core_alpha * 0.45);
    cairo_pattern_add_color_stop_rgba(glow, 1, 1, 1, 1, 0);
    cairo_set_source(cr, glow);
    cairo_arc(cr, cx, cy, radius, 0, 2 * std::numbers::pi);
    cairo_fill(cr);
    cairo_pattern_destroy(glow);
}

// A four-pointed twinkle with a soft halo.
void paint_star(cairo_t* cr, double w, double h) {
    const double cx = w / 2, cy = h / 2;
    radial_white(cr, cx, cy, w * 0.32, 0.8);
    cairo_move_to(cr, cx, 1);
    for (int i = 1; i <= 8; ++i) {
        const double a = -std::numbers::pi / 2 + i * std::numbers::pi / 4;
        // Even steps are the tips and odd ones the narrow waist between them: at width 64 the
        // radii are 31 and 4.48. Step 8 comes back to the starting tip.
        const double r = i % 2 == 0 ? w / 2 - 1 : w * 0.07;
        cairo_line_to(cr, cx + r * std::cos(a), cy + r * std::sin(a));
    }
    cairo_close_path(cr);
    cairo_set_source_rgba(cr, 1, 1, 1, 1);
    cairo_fill(cr);
    radial_white(cr, cx, cy, w * 0.12, 1);
}

void paint_dot(cairo_t* cr, double w, double h) {
    radial_white(cr, w / 2, h / 2, w / 2, 1);
}

// A round water bead with a bright rim and highlight: it reads as a drop whichever way it flies.
void paint_drop(cairo_t* cr, double w, double h) {
    const double cx = w / 2, cy = h / 2, r = w * 0.36;
    cairo_pattern_t* body = cairo_pattern_create_radial(cx - r * 0.3, cy - r * 0.3, 1, cx, cy, r);
    cairo_pattern_add_color_stop_rgba(body, 0, 1, 1, 1, 0.95);
    // Alpha dips to 0.75 here and rises again to 0.95 at the edge, which makes the rim stand out.
    cairo_pattern_add_color_stop_rgba(body, 0.7, 0.8, 0.92, 1, 0.75);
    cairo_pattern_add_color_stop_rgba(body, 1, 0.9, 0.97, 1, 0.95);
    cairo_set_source(cr, body);
    cairo_arc(cr, cx, cy, r, 0, 2 * std::numbers::pi);
    cairo_fill(cr);
    cairo_pattern_destroy(body);
    radial_white(cr, cx - r * 0.35, cy - r * 0.35, r * 0.4, 1);
}

// A soft, lumpy puff: a few overlapping glows.
void paint_cloud(cairo_t* cr, double w, double h) {
    // Centre x, centre y and radius, as fractions of the size. Each glow ends inside the picture,
    // so none is cut off at the border.
    const double lumps[][3] = {{0.5, 0.5, 0.42},
                               {0.34, 0.56, 0.26},
                               {0.66, 0.55, 0.27},
                               {0.45, 0.4, 0.24},
                               {0.6, 0.38, 0.22}};
    for (const auto& l : lumps)
        radial_white(cr, l[0] * w, l[1] * h, l[2] * w, 0.55);
}

}  // namespace

void write_particle_textures(const Site& site, const std::string& dir) {
    write_picture(site, dir + "/" + kStarTexture, kSize, kSize, 1, paint_star);
    write_picture(site, dir + "/" + kDotTexture, kSize, kSize, 1, paint_dot);
    write_picture(site, dir + "/" + kDropTexture, kSize, kSize, 1, paint_drop);
    write_picture(site, dir + "/" + kCloudTexture, kSize, kSize, 1, paint_cloud);
}

}  // namespace content
