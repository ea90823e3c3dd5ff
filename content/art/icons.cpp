/*
 * Paints a glossy button disc and the glyphs that go on it. A glyph traces its shape in fractions
 * of its size around the centre, then usually passes the path to ink_and_fill for closed shapes or
 * ink_stroke for lines; details such as a door or a lens are painted afterwards, on top. Several
 * glyphs start without clearing the path, so the caller should come with an empty one, or its
 * leftovers are painted too.
 */
#include "content/art/icons.hpp"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace content::icons {
namespace {

using art::Rgb;
constexpr double kPi = std::numbers::pi;

// Strokes the current path in the outline colour, then fills it cream.
void ink_and_fill(cairo_t* cr, double size, Rgb ink, Rgb fill = art::cream) {
    // The fill goes on last and hides the inner half of the stroke, so only the outer half shows:
    // size 40 strokes 4.8 wide and leaves a 2.4 rim. Below size 10 the 1.2 minimum applies.
    cairo_save(cr);
    art::set_color(cr, ink, 0.9);
    cairo_set_line_width(cr, std::max(1.2, size * 0.12));
    cairo_set_line_join(cr, CAIRO_LINE_JOIN_ROUND);
    cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
    cairo_stroke_preserve(cr);
    art::set_color(cr, fill);
    cairo_fill(cr);
    cairo_restore(cr);
}

// A thick rounded stroke of the current path: outline pass, then the cream core.
void ink_stroke(cairo_t* cr, double size, double width, Rgb ink) {
    cairo_save(cr);
    cairo_set_line_join(cr, CAIRO_LINE_JOIN_ROUND);
    cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
    art::set_color(cr, ink, 0.9);
    // The extra width is split between both sides, giving the same rim as ink_and_fill. Outlining
    // the whole path before the core keeps ink from cutting across places where lines cross.
    cairo_set_line_width(cr, width + std::max(1.2, size * 0.12));
    cairo_stroke_preserve(cr);
    art::set_color(cr, art::cream);
    cairo_set_line_width(cr, width);
    cairo_stroke(cr);
    cairo_restore(cr);
}

}  // namespace

void round_button(cairo_t* cr, double w, double h, Rgb base) {
    const double line = art::outline_for(std::min(w, h));
    // Insetting by a full line width keeps the centred stroke inside the picture: at 100 x 100 the
    // radius is 47.5 and the stroke ends at 48.75.
    const double rx = w / 2 - line, ry = h / 2 - line;
    art::ellipse_path(cr, w / 2, h / 2, rx, ry);
    art::fill_gradient_and_outline(cr, art::lighter(base, 0.3), art::darker(base, 0.08), line,
                                   h - line, art::darker(base, 0.3), line);
    // Glassy top: a pale crescent over the upper half.
    cairo_save(cr);
    art::ellipse_path(cr, w / 2, h * 0.36, rx * 0.72, ry * 0.42);
    // The gradient ends just below the gloss ellipse, so its lower edge is almost transparent and
    // shows no hard rim.
    cairo_pattern_t* gloss = cairo_pattern_create_linear(0, h * 0.1, 0, h * 0.6);
    cairo_pattern_add_color_stop_rgba(gloss, 0, 1, 1, 1, 0.55);
    cairo_pattern_add_color_stop_rgba(gloss, 1, 1, 1, 1, 0);
    cairo_set_source(cr, gloss);
    cairo_fill(cr);
    cairo_pattern_destroy(gloss);
    cairo_restore(cr);
}

void house(cairo_t* cr, double cx, double cy, double s, Rgb ink) {
    const double h = s / 2;
    cairo_move_to(cr, cx - h, cy - h * 0.05);
    cairo_line_to(cr, cx, cy - h * 0.85);
    cairo_line_to(cr, cx + h, cy - h * 0.05);
    cairo_line_to(cr, cx + h * 0.7, cy - h * 0.05);
    cairo_line_to(cr, cx + h * 0.7, cy + h * 0.8);
    cairo_line_to(cr, cx - h * 0.7, cy + h * 0.8);
    cairo_line_to(cr, cx - h * 0.7, cy - h * 0.05);
    cairo_close_path(cr);
    ink_and_fill(cr, s, ink);
    // The door's bottom, 0.25 h + 0.55 h, meets the wall's at 0.8 h.
    art::rounded_rect_path(cr, cx - h * 0.2, cy + h * 0.25, h * 0.4, h * 0.55, h * 0.12);
    art::set_color(cr, art::rose);
    cairo_fill(cr);
}

void star(cairo_t* cr, double cx, double cy, double s, Rgb ink) {
    // A five-pointed star reaches 0.5 s above its centre but only about 0.4 s below, so a small
    // downward shift balances it.
    art::star_path(cr, cx, cy + s * 0.04, s / 2, s * 0.21, 5);
    ink_and_fill(cr, s, ink, art::sunshine);
}

void camera(cairo_t* cr, double cx, double cy, double s, Rgb ink) {
    const double w = s, h = s * 0.66;
    cairo_new_path(cr);
    art::rounded_rect_path(cr, cx - w * 0.22, cy - h * 0.62, w * 0.44, h * 0.3, h * 0.08);
    // The body overlaps the bump by 0.1 h within one path. The fill then covers the edges inside
    // the overlap, leaving a single silhouette.
    art::rounded_rect_path(cr, cx - w / 2, cy - h * 0.42, w, h, h * 0.18);
    ink_and_fill(cr, s, ink);
    art::ellipse_path(cr, cx, cy + h * 0.08, h * 0.32, h * 0.32);
    ink_and_fill(cr, s * 0.7, ink, art::sky_blue);
    art::radial_highlight(cr, cx - h * 0.1, cy - h * 0.02, h * 0.16, 0.9);
}

void envelope(cairo_t* cr, double cx, double cy, double s, Rgb ink) {
    const double w = s, h = s * 0.68;
    art::rounded_rect_path(cr, cx - w / 2, cy - h / 2, w, h, h * 0.12);
    ink_and_fill(cr, s, ink);
    // The flap's ends are inset from the corners to keep the rounded caps on the envelope.
    cairo_move_to(cr, cx - w / 2 + w * 0.06, cy - h / 2 + h * 0.1);
    cairo_line_to(cr, cx, cy + h * 0.08);
    cairo_line_to(cr, cx + w / 2 - w * 0.06, cy - h / 2 + h * 0.1);
    cairo_save(cr);
    art::set_color(cr, ink, 0.9);
    cairo_set_line_width(cr, std::max(1.0, s * 0.08));
    cairo_set_line_join(cr, CAIRO_LINE_JOIN_ROUND);
    cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
    cairo_stroke(cr);
    cairo_restore(cr);
    art::heart_path(cr, cx, cy + h * 0.2, s * 0.22);
    art::set_color(cr, art::rose);
    cairo_fill(cr);
}

void reload(cairo_t* cr, double cx, double cy, double s, Rgb ink) {
    // Angles grow clockwise on screen, so the arc runs 252 degrees from the upper right through
    // the bottom to the upper left, leaving a gap at the top.
    const double r = s * 0.34, a0 = -0.15 * kPi, a1 = 1.25 * kPi;
    cairo_new_path(cr);
    cairo_arc(cr, cx, cy, r, a0, a1);
    ink_stroke(cr, s, s * 0.16, ink);
    // Arrow head at the end of the arc, pointing along its clockwise tangent.
    const double ex = cx + r * std::cos(a1), ey = cy + r * std::sin(a1);
    const double tx = -std::sin(a1), ty = std::cos(a1), nx = std::cos(a1), ny = std::sin(a1);
    // At s = 40 the arc ends 9.6 left of and 9.6 above the centre, and the tip lies about 7.4
    // further right and up.
    cairo_move_to(cr, ex + tx * s * 0.26, ey + ty * s * 0.26);
    cairo_line_to(cr, ex + nx * s * 0.2, ey + ny * s * 0.2);
    cairo_line_to(cr, ex - nx * s * 0.2, ey - ny * s * 0.2);
    cairo_close_path(cr);
    ink_and_fill(cr, s * 0.8, ink);
}

void games(cairo_t* cr, double cx, double cy, double s, Rgb ink) {
    const double cell = s * 0.42, gap = s * 0.1;
    const Rgb fills[] = {art::sunshine, art::mint, art::sky_blue, art::candy_pink};
    for (int i = 0; i < 4; ++i) {
        const double x = cx - gap / 2 - cell + (i % 2) * (cell + gap);
        const double y = cy - gap / 2 - cell + (i / 2) * (cell + gap);
        if (i == 3) {
            art::star_path(cr, x + cell / 2, y + cell / 2 + cell * 0.03, cell * 0.62, cell * 0.27,
                           5);
        } else {
            art::rounded_rect_path(cr, x, y, cell, cell, cell * 0.28);
        }
        // The reduced size keeps the rims apart: at s = 100 each is 3.6 wide in a gap of 10, while
        // the full size would give 6 and close it.
        ink_and_fill(cr, s * 0.6, ink, fills[i]);
    }
}

void arrow(cairo_t* cr, double cx, double cy, double s, Rgb ink, bool to_right) {
    // d mirrors x about cx: at s = 40 the tip is at +18 or -18.
    const double d = to_right ? 1 : -1, h = s / 2;
    cairo_move_to(cr, cx - d * h * 0.8, cy - h * 0.28);
    cairo_line_to(cr, cx + d * h * 0.05, cy - h * 0.28);
    cairo_line_to(cr, cx + d * h * 0.05, cy - h * 0.75);
    cairo_line_to(cr, cx + d * h * 0.9, cy);
    cairo_line_to(cr, cx + d * h * 0.05, cy + h * 0.75);
    cairo_line_to(cr, cx + d * h * 0.05, cy + h * 0.28);
    cairo_line_to(cr, cx - d * h * 0.8, cy + h * 0.28);
    cairo_close_path(cr);
    ink_and_fill(cr, s, ink);
}

void music_note(cairo_t* cr, double cx, double cy, double s, Rgb ink) {
    const double h = s / 2;
    cairo_new_path(cr);
    art::ellipse_path(cr, cx - h * 0.45, cy + h * 0.55, h * 0.3, h * 0.23);
    art::ellipse_path(cr, cx + h * 0.55, cy + h * 0.4, h * 0.3, h * 0.23);
    cairo_rectangle(cr, cx - h * 0.22, cy - h * 0.6, h * 0.14, h * 1.15);
    cairo_rectangle(cr, cx + h * 0.78, cy - h * 0.75, h * 0.14, h * 1.15);
    cairo_move_to(cr, cx - h * 0.22, cy - h * 0.6);
    cairo_line_to(cr, cx + h * 0.92, cy - h * 0.9);
    cairo_line_to(cr, cx + h * 0.92, cy - h * 0.55);
    cairo_line_to(cr, cx - h * 0.22, cy - h * 0.25);
    cairo_close_path(cr);
    // Heads, stems and beam overlap and all run clockwise, so the winding rule fills their union.
    // The even-odd rule would leave holes at the overlaps, and a part traced the other way could
    // cancel its neighbour.
    cairo_set_fill_rule(cr, CAIRO_FILL_RULE_WINDING);
    ink_and_fill(cr, s, ink);
}

void slash(cairo_t* cr, double cx, double cy, double s, Rgb ink) {
    const double h = s / 2;
    cairo_move_to(cr, cx - h * 0.8, cy - h * 0.8);
    cairo_line_to(cr, cx + h * 0.8, cy + h * 0.8);
    // Stroked here instead of through ink_stroke, whose core is always cream; this one is rose.
    cairo_save(cr);
    cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
    art::set_color(cr, ink, 0.95);
    cairo_set_line_width(cr, s * 0.24);
    cairo_stroke_preserve(cr);
    art::set_color(cr, art::rose);
    cairo_set_line_width(cr, s * 0.12);
    cairo_stroke(cr);
    cairo_restore(cr);
}

void cross(cairo_t* cr, double cx, double cy, double s, Rgb ink) {
    const double h = s * 0.36;
    cairo_move_to(cr, cx - h, cy - h);
    cairo_line_to(cr, cx + h, cy + h);
    cairo_move_to(cr, cx + h, cy - h);
    cairo_line_to(cr, cx - h, cy + h);
    ink_stroke(cr, s, s * 0.2, ink);
}

void menu_lines(cairo_t* cr, double cx, double cy, double s, Rgb ink) {
    const double h = s * 0.36;
    for (int i = -1; i <= 1; ++i) {
        cairo_move_to(cr, cx - h, cy + i * s * 0.3);
        cairo_line_to(cr, cx + h, cy + i * s * 0.3);
    }
    // Bars 0.3 s apart are 0.28 s wide with their outline, so from size 10 up a thin gap remains
    // between them.
    ink_stroke(cr, s, s * 0.16, ink);
}

void landscape(cairo_t* cr, double cx, double cy, double s, Rgb ink) {
    const double w = s, h = s * 0.78;
    art::rounded_rect_path(cr, cx - w / 2, cy - h / 2, w, h, h * 0.12);
    ink_and_fill(cr, s, ink);
    cairo_save(cr);
    art::rounded_rect_path(cr, cx - w * 0.4, cy - h * 0.36, w * 0.8, h * 0.72, h * 0.06);
    // A clip can only shrink, so the enclosing save and restore is what lifts it again.
    cairo_clip(cr);
    art::fill_vertical_gradient(cr, cx - w / 2, cy - h / 2, w, h, art::sky_night, art::lilac);
    // The hills' base lies at 0.4 h, below the clip's edge at 0.36 h, so it stays hidden.
    cairo_move_to(cr, cx - w / 2, cy + h * 0.4);
    cairo_line_to(cr, cx - w * 0.15, cy - h * 0.02);
    cairo_line_to(cr, cx + w * 0.05, cy + h * 0.18);
    cairo_line_to(cr, cx + w * 0.22, cy + h * 0.02);
    cairo_line_to(cr, cx + w / 2, cy + h * 0.4);
    cairo_close_path(cr);
    art::set_color(cr, art::mint);
    cairo_fill(cr);
    art::star_path(cr, cx + w * 0.2, cy - h * 0.16, s * 0.11, s * 0.045, 4);
    // Unqualified, star would name the glyph function above, not the colour.
    art::set_color(cr, art::star);
    cairo_fill(cr);
    cairo_restore(cr);
}

void heart(cairo_t* cr, double cx, double cy, double s, Rgb ink) {
    // The shift puts the bottom tip exactly s / 2 below cy: 0.45 s + 0.05 s.
    art::heart_path(cr, cx, cy + s * 0.05, s);
    ink_and_fill(cr, s, ink, art::candy_pink);
}

}  // namespace content::icons
