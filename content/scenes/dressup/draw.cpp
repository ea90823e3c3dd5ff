/*
 * Paints the small shapes that the dress-up pictures are built from, straight onto the caller's
 * cairo context. fill_item finishes a path that the caller has already laid down, while the other
 * functions build their own. scatter repeats motif over a jittered grid, and bow passes its parts
 * through fill_item so that they get the common outline.
 */
#include "content/scenes/dressup/draw.hpp"

#include <cmath>
#include <numbers>

namespace content::dressup {

using art::Rgb;

// The outline is derived from the bottom colour, not the top. y0 and y1 are positions in user
// space, so callers pass the top and bottom of their shape.
void fill_item(cairo_t* cr, Rgb top, Rgb bottom, double y0, double y1) {
    art::fill_gradient_and_outline(cr, top, bottom, y0, y1, art::darker(bottom, 0.32), kItemLine);
}

void motif(cairo_t* cr, Motif m, Rgb color, double cx, double cy, double size) {
    cairo_save(cr);
    cairo_new_path(cr);
    switch (m) {
        case Motif::none:
            break;
        case Motif::dots:
            art::ellipse_path(cr, cx, cy, size / 2, size / 2);
            art::set_color(cr, color, 0.9);
            cairo_fill(cr);
            break;
        case Motif::stars:
            art::star_path(cr, cx, cy, size / 2, size / 4.5, 5);
            art::set_color(cr, color, 0.95);
            cairo_fill(cr);
            break;
        case Motif::hearts:
            art::heart_path(cr, cx, cy, size);
            art::set_color(cr, color, 0.9);
            cairo_fill(cr);
            break;
        case Motif::sparkles:
            art::sparkle(cr, cx, cy, size / 2, color, 0.95);
            break;
        case Motif::snowflakes:
            art::set_color(cr, color, 0.9);
            cairo_set_line_width(cr, size * 0.12);
            cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
            for (int i = 0; i < 3; ++i) {
                // Three lines through the centre at 0, 60 and 120 degrees give the six arms.
                const double a = i * std::numbers::pi / 3;
                cairo_move_to(cr, cx - std::cos(a) * size / 2, cy - std::sin(a) * size / 2);
                cairo_line_to(cr, cx + std::cos(a) * size / 2, cy + std::sin(a) * size / 2);
            }
            cairo_stroke(cr);
            break;
    }
    cairo_restore(cr);
}

void scatter(cairo_t* cr, Motif m, Rgb color, double x, double y, double w, double h,
             double spacing, std::uint32_t seed) {
    if (m == Motif::none)
        return;
    art::Rng rng(seed);
    int row = 0;
    // Rows 0.87 of a spacing apart, with odd rows shifted by half, form a nearly triangular grid.
    // For spacing 30 the rows are 26.1 apart, the shift is 15 and the jitter at most 4.5. Motifs
    // near the border can spill over the box, so the caller's clip has to trim them.
    for (double py = y + spacing / 2; py < y + h; py += spacing * 0.87, ++row) {
        const double shift = (row % 2) * spacing / 2;
        for (double px = x + shift; px < x + w; px += spacing) {
            const double jx = rng.range(-spacing, spacing) * 0.15;
            const double jy = rng.range(-spacing, spacing) * 0.15;
            motif(cr, m, color, px + jx, py + jy, spacing * rng.range(0.32, 0.42));
        }
    }
}

// s is about half the full width. The knot comes last to cover the point where loops and ribbon
// ends meet.
void bow(cairo_t* cr, double cx, double cy, double s, Rgb color) {
    for (double side : {-1.0, 1.0}) {
        cairo_new_path(cr);
        cairo_move_to(cr, cx, cy);
        cairo_curve_to(cr, cx + side * s * 0.5, cy - s * 0.55, cx + side * s * 1.0, cy - s * 0.35,
                       cx + side * s * 0.95, cy);
        cairo_curve_to(cr, cx + side * s * 1.0, cy + s * 0.35, cx + side * s * 0.5, cy + s * 0.55,
                       cx, cy);
        cairo_close_path(cr);
        fill_item(cr, art::lighter(color, 0.25), color, cy - s * 0.5, cy + s * 0.5);
        cairo_new_path(cr);
        cairo_move_to(cr, cx + side * s * 0.1, cy + s * 0.1);
        cairo_line_to(cr, cx + side * s * 0.45, cy + s * 0.95);
        cairo_line_to(cr, cx + side * s * 0.2, cy + s * 0.85);
        cairo_close_path(cr);
        fill_item(cr, color, art::darker(color, 0.1), cy, cy + s);
    }
    cairo_new_path(cr);
    art::ellipse_path(cr, cx, cy, s * 0.2, s * 0.22);
    fill_item(cr, art::lighter(color, 0.2), color, cy - s * 0.2, cy + s * 0.2);
}

void gem(cairo_t* cr, double cx, double cy, double r, Rgb color) {
    cairo_new_path(cr);
    art::glossy_blob(cr, cx, cy, r, r, color, kItemLine * 0.7);
}

}  // namespace content::dressup
