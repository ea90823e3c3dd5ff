// The makeup catalogue: background, the model (body and head), desk, colour pictures and side
// menu; its scene mask table.
#include <cmath>
#include <string>

#include "content/scenes/makeup/parts.hpp"
#include "content/scenes/writers.hpp"

namespace content {
namespace makeup {
namespace {

// Paints the scene's backdrop and gathers its pictures. write_makeup fills one Catalogue through
// add_model, add_desk, add_colours and add_menu and then writes it, so each add has to come before
// c.write(). write_masks takes the site rather than the catalogue and stands apart from that flow.
// Bodies and heads share the makeup_head frame and so one scale: this region of 280 x 270 head
// units comes to 336 x 324 at 1.2.
constexpr model::Box body_region{-40, 190, 280, 270};

// A vanity mirror ringed with bulbs stands behind the model under the night sky.
void makeup_background(cairo_t* cr, double w, double h) {
    art::starry_sky(cr, w, h, 3);
    art::moon(cr, 60, 150, 20);
    const double cx = 225, cy = 280, rx = 175, ry = 215;
    cairo_save(cr);
    cairo_new_path(cr);
    art::ellipse_path(cr, cx, cy, rx, ry);
    art::set_vertical_gradient(cr, cy - ry, cy + ry, art::hex(0x8A74D8), art::hex(0xC9B8F5));
    cairo_fill_preserve(cr);
    art::set_vertical_gradient(cr, cy - ry, cy + ry, art::lighter(art::gold, 0.3),
                               art::darker(art::gold, 0.15));
    cairo_set_line_width(cr, 16);
    cairo_stroke(cr);
    cairo_new_path(cr);
    // The 16-wide frame reaches 8 inside the ellipse, so this 2-wide line, set 10 in, lies on the
    // glass just clear of it.
    art::ellipse_path(cr, cx, cy, rx - 10, ry - 10);
    cairo_set_source_rgba(cr, 1, 1, 1, 0.35);
    cairo_set_line_width(cr, 2);
    cairo_stroke(cr);
    // Soft gleams across the glass.
    cairo_new_path(cr);
    cairo_move_to(cr, cx - rx * 0.7, cy - ry * 0.2);
    cairo_line_to(cr, cx - rx * 0.2, cy - ry * 0.75);
    cairo_set_source_rgba(cr, 1, 1, 1, 0.18);
    cairo_set_line_width(cr, 18);
    cairo_stroke(cr);
    for (int i = 0; i < 16; ++i) {
        // Bulbs run clockwise from the top, 22.5 degrees apart: i = 0 lands at (225, 65), i = 4 at
        // (400, 280).
        const double a = -M_PI / 2 + i * 2 * M_PI / 16;
        const double x = cx + rx * std::cos(a), y = cy + ry * std::sin(a);
        art::radial_highlight(cr, x, y, 14, 0.35);
        art::glossy_blob(cr, x, y, 6, 6, art::hex(0xFFF3B0), 1.2);
    }
    cairo_restore(cr);
}

}  // namespace

void add_model(Catalogue& c) {
    c.add({"background.png", makeup_background});
    // The painters hold a reference to look, so the looks must outlive them; a temporary list
    // would leave them dangling.
    for (const model::Look& look : model::looks())
        c.add(model::head_record("body_" + std::string(look.name) + ".png", makeup_head,
                                 body_region,
                                 [&look](cairo_t* cr) { model::draw_body(cr, look); }));
    for (const model::Look& look : model::looks())
        c.add(model::head_record("head_" + std::string(look.name) + ".png", makeup_head,
                                 model::head_box,
                                 [&look](cairo_t* cr) { model::draw_head(cr, look); }));
}

}  // namespace makeup

void write_makeup(const Site& site) {
    Catalogue c(site, "makeup");
    makeup::add_model(c);
    makeup::add_desk(c);
    makeup::add_colours(c);
    makeup::add_menu(c);
    c.write();
    makeup::write_masks(site);
}

}  // namespace content
