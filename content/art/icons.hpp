// Round glossy buttons and the glyphs on them: the top menu, the arrows, the side menu's stop
// item and the social buttons share these.
#pragma once

#include <cairo.h>

#include "content/art/drawing.hpp"

namespace content::icons {

// A glossy disc filling the picture (w x h), outlined one shade darker.
void round_button(cairo_t* cr, double w, double h, art::Rgb base);

// Glyphs, centred at (cx, cy) and about `size` across, cream with a soft darker outline
// (`ink` is the outline colour; pick the button's dark shade).
void house(cairo_t* cr, double cx, double cy, double size, art::Rgb ink);
void star(cairo_t* cr, double cx, double cy, double size, art::Rgb ink);
void camera(cairo_t* cr, double cx, double cy, double size, art::Rgb ink);
void envelope(cairo_t* cr, double cx, double cy, double size, art::Rgb ink);
void reload(cairo_t* cr, double cx, double cy, double size, art::Rgb ink);
void games(cairo_t* cr, double cx, double cy, double size, art::Rgb ink);
void arrow(cairo_t* cr, double cx, double cy, double size, art::Rgb ink, bool to_right);
void music_note(cairo_t* cr, double cx, double cy, double size, art::Rgb ink);
void slash(cairo_t* cr, double cx, double cy, double size, art::Rgb ink);
void cross(cairo_t* cr, double cx, double cy, double size, art::Rgb ink);
void menu_lines(cairo_t* cr, double cx, double cy, double size, art::Rgb ink);
void landscape(cairo_t* cr, double cx, double cy, double size, art::Rgb ink);
void heart(cairo_t* cr, double cx, double cy, double size, art::Rgb ink);

}  // namespace content::icons
