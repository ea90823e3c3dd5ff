// The paint brushes: soft round greyscale masks, white at the centre fading to black.
#include <cmath>

#include "content/catalogue.hpp"
#include "content/scenes/writers.hpp"

namespace content {
namespace {

void soft_round(cairo_t* cr, double w, double h) {
    cairo_set_source_rgb(cr, 0, 0, 0);
    cairo_paint(cr);
    const double r = std::min(w, h) / 2;
    cairo_pattern_t* p = cairo_pattern_create_radial(w / 2, h / 2, 0, w / 2, h / 2, r);
    cairo_pattern_add_color_stop_rgb(p, 0, 1, 1, 1);
    cairo_pattern_add_color_stop_rgb(p, 0.45, 1, 1, 1);
    cairo_pattern_add_color_stop_rgb(p, 0.75, 0.55, 0.55, 0.55);
    cairo_pattern_add_color_stop_rgb(p, 1, 0, 0, 0);
    cairo_set_source(cr, p);
    cairo_arc(cr, w / 2, h / 2, r, 0, 2 * M_PI);
    cairo_fill(cr);
    cairo_pattern_destroy(p);
}

}  // namespace

// The brushes' sizes in their layout are their reach in content units: a stamp reveals the colour
// picture within it.
void write_brushes(const Site& site) {
    Catalogue c(site, "brushes");
    c.add({"white_brush_120.png", soft_round});
    c.add({"white_brush_200.png", soft_round});
    c.write();
}

}  // namespace content
