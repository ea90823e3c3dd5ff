// The dressing room under the stars, and the velvet curtains the show stage shares.
#include <cmath>

#include "content/art/drawing.hpp"
#include "content/scenes/dressup/parts.hpp"

namespace content::dressup {
namespace {

using art::Rgb;

// Paints the room from back to front and finishes with the curtains, which overlap the edges of
// what lies behind. One curtain shape serves both sides: it is described for the left, and the
// right one is mirrored by moving the origin to w and flipping x, so 118 lands on w - 118. Heights
// such as the tie-back's and the rug's are fixed numbers, while w and h stretch the outer edges.
void curtain_side(cairo_t* cr, double w, double h, Rgb color, bool left) {
    cairo_save(cr);
    if (!left) {
        cairo_translate(cr, w, 0);
        cairo_scale(cr, -1, 1);
    }
    cairo_new_path(cr);
    cairo_move_to(cr, -4, -4);
    cairo_line_to(cr, 118, -4);
    cairo_curve_to(cr, 100, 120, 60, 260, 46, 380);
    cairo_curve_to(cr, 60, 470, 80, 600, 92, h + 4);
    cairo_line_to(cr, -4, h + 4);
    cairo_close_path(cr);
    cairo_pattern_t* velvet = cairo_pattern_create_linear(0, 0, 118, 0);
    const Rgb dark = art::darker(color, 0.35), light = art::lighter(color, 0.15);
    // Seven stops alternate dark and light, starting and ending dark, to suggest folds across the
    // curtain's 118 units of width.
    for (int i = 0; i <= 6; ++i) {
        const Rgb c = i % 2 == 0 ? dark : light;
        cairo_pattern_add_color_stop_rgb(velvet, i / 6.0, c.r, c.g, c.b);
    }
    cairo_set_source(cr, velvet);
    // The path is kept for the outline stroke that follows. The pattern can be released at once,
    // as the context holds its own reference.
    cairo_fill_preserve(cr);
    cairo_pattern_destroy(velvet);
    art::set_color(cr, art::darker(color, 0.45));
    cairo_set_line_width(cr, 2.5);
    cairo_stroke(cr);
    // Golden tie-back with a tassel.
    cairo_new_path(cr);
    art::ellipse_path(cr, 40, 384, 30, 9);
    art::fill_and_outline(cr, art::gold, 2);
    cairo_new_path(cr);
    art::ellipse_path(cr, 62, 402, 7, 14);
    art::fill_and_outline(cr, art::sunshine, 1.5);
    cairo_restore(cr);
}

}  // namespace

// The valance comes after both sides so that it hides their upper ends.
void draw_curtains(cairo_t* cr, double w, double h, Rgb color) {
    curtain_side(cr, w, h, color, true);
    curtain_side(cr, w, h, color, false);
    // The valance: a scalloped band across the top.
    cairo_new_path(cr);
    cairo_move_to(cr, -4, -4);
    cairo_line_to(cr, w + 4, -4);
    cairo_line_to(cr, w + 4, 40);
    const int swags = 6;
    for (int i = 0; i < swags; ++i) {
        // The scallops run from right to left, continuing from the corner just drawn. With w = 450
        // the first goes from 450 to 375. Their control points are at 74, but the curve dips only
        // to 65.5, within the gradient's range of 0 to 70.
        const double x0 = w - i * w / swags, x1 = x0 - w / swags;
        cairo_curve_to(cr, x0 - 12, 74, x1 + 12, 74, x1, 40);
    }
    cairo_close_path(cr);
    art::fill_gradient_and_outline(cr, art::lighter(color, 0.1), art::darker(color, 0.15), 0, 70,
                                   art::darker(color, 0.45), 2.5);
    cairo_save(cr);
    art::set_color(cr, art::gold);
    cairo_set_line_width(cr, 3);
    cairo_move_to(cr, 0, 38);
    cairo_line_to(cr, w, 38);
    cairo_stroke(cr);
    cairo_restore(cr);
}

void paint_dressup_background(cairo_t* cr, double w, double h) {
    art::starry_sky(cr, w, h, 4242);
    art::moon(cr, 330, 150, 34);
    // The floor, lighter towards the back.
    cairo_new_path(cr);
    cairo_move_to(cr, 0, 470);
    // The back edge bows upwards from 470 to about 459 in the middle, and the gradient starts a
    // little above it at 455.
    cairo_curve_to(cr, 120, 455, 330, 455, w, 470);
    cairo_line_to(cr, w, h);
    cairo_line_to(cr, 0, h);
    cairo_close_path(cr);
    art::set_vertical_gradient(cr, 455, h, art::lighter(art::lilac, 0.35),
                               art::darker(art::lilac, 0.25));
    cairo_fill(cr);
    // A round stage rug under the girl's feet.
    cairo_new_path(cr);
    art::ellipse_path(cr, 225, 558, 150, 36);
    art::fill_gradient_and_outline(cr, art::candy_pink, art::rose, 522, 594, art::gold, 4);
    cairo_new_path(cr);
    art::ellipse_path(cr, 225, 554, 118, 24);
    art::set_color(cr, art::lighter(art::candy_pink, 0.35), 0.7);
    cairo_fill(cr);
    art::Rng rng(77);
    for (int i = 0; i < 14; ++i) {
        // Even angles at radii 134 and 30 place the sparkles on the rug's rim, between the inner
        // oval (118 by 24) and the outer one (150 by 36). Randomness affects just their size.
        const double a = i * 2 * 3.14159265 / 14;
        art::sparkle(cr, 225 + 134 * std::cos(a), 558 + 30 * std::sin(a), 4 + 2 * rng.next());
    }
    draw_curtains(cr, w, h, art::hex(0x8A63D2));
}

}  // namespace content::dressup
