// json/show.json and images/show/: the stage backdrop and the place the dressed girl stands.
#include <cmath>

#include "content/art/drawing.hpp"
#include "content/catalogue.hpp"
#include "content/scenes/dressup/parts.hpp"
#include "content/scenes/writers.hpp"

namespace content {
namespace {

void spotlight(cairo_t* cr, double from_x, double to_x, double to_y) {
    cairo_save(cr);
    cairo_move_to(cr, from_x - 10, 0);
    cairo_line_to(cr, from_x + 10, 0);
    cairo_line_to(cr, to_x + 90, to_y);
    cairo_line_to(cr, to_x - 90, to_y);
    cairo_close_path(cr);
    cairo_pattern_t* beam = cairo_pattern_create_linear(0, 0, 0, to_y);
    cairo_pattern_add_color_stop_rgba(beam, 0, 1, 0.97, 0.85, 0.22);
    cairo_pattern_add_color_stop_rgba(beam, 1, 1, 0.97, 0.85, 0.04);
    cairo_set_source(cr, beam);
    cairo_fill(cr);
    cairo_pattern_destroy(beam);
    cairo_restore(cr);
}

// Golden stars hanging on threads from the valance.
void hanging_stars(cairo_t* cr) {
    const double strings[][2] = {{130, 150}, {180, 110}, {270, 125}, {320, 165}, {225, 90}};
    for (const auto& s : strings) {
        cairo_save(cr);
        art::set_color(cr, art::gold, 0.8);
        cairo_set_line_width(cr, 1.2);
        cairo_move_to(cr, s[0], 40);
        cairo_line_to(cr, s[0], s[1] - 10);
        cairo_stroke(cr);
        cairo_restore(cr);
        art::star_shape(cr, s[0], s[1], 11, art::sunshine, 1.6);
    }
}

void paint_stage(cairo_t* cr, double w, double h) {
    art::starry_sky(cr, w, h, 9001);
    art::moon(cr, 92, 240, 26);
    // The stage floor with a golden front edge and footlights.
    cairo_new_path(cr);
    cairo_move_to(cr, 0, 500);
    cairo_curve_to(cr, 140, 486, 310, 486, w, 500);
    cairo_line_to(cr, w, h);
    cairo_line_to(cr, 0, h);
    cairo_close_path(cr);
    art::set_vertical_gradient(cr, 486, h, art::wood, art::wood_shadow);
    cairo_fill(cr);
    cairo_save(cr);
    art::set_color(cr, art::wood_shadow, 0.5);
    cairo_set_line_width(cr, 1.5);
    for (int i = 1; i < 6; ++i) {
        const double y = 500 + i * i * 6.0;
        cairo_move_to(cr, 0, y);
        cairo_line_to(cr, w, y);
    }
    cairo_stroke(cr);
    cairo_restore(cr);
    cairo_new_path(cr);
    art::ellipse_path(cr, 225, 568, 140, 30);
    art::set_color(cr, art::white, 0.25);
    cairo_fill(cr);
    art::rounded_box(cr, -10, 628, w + 20, 20, 6, art::gold, 2);
    for (int i = 0; i < 9; ++i)
        art::sparkle(cr, 25 + i * 50, 638, 7, art::star);
    spotlight(cr, 60, 190, 600);
    spotlight(cr, w - 60, 260, 600);
    dressup::draw_curtains(cr, w, h, art::rose);
    hanging_stars(cr);
}

}  // namespace

void write_show(const Site& site) {
    Catalogue show(site, "show");
    show.add({"background.png", paint_stage});
    // Where the dressed girl captured in dress-up stands: the middle of the stage, just as she
    // stood in the dressing room.
    show.place("girl.png");
    show.write();
}

}  // namespace content
