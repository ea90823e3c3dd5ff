// The dress-up catalogue's parts. The girl stands at 0.55 units per head unit, from her crown
// (y about 95) to her feet (y about 570), centred on x 225.
#pragma once

#include <cairo.h>

#include <functional>
#include <string>

#include "content/art/model.hpp"
#include "content/catalogue.hpp"

namespace content::dressup {

inline constexpr model::HeadFrame dressup_head{170, 106, 0.55};

void add_model(Catalogue& c);       // background, bodies and the head records
void add_categories(Catalogue& c);  // category bar icons
void add_items(Catalogue& c);       // every series: menu tiles and the pictures put on
// Where the makeup scene's hair, necklaces, earrings and crowns sit on the smaller head.
void add_placements(Catalogue& c);

// A side-menu tile: a soft round plate with `draw` (head units) fitted inside, showing `region`.
Painter tile(std::function<void(cairo_t*)> draw, const model::Box& region);

// Backdrops.
void paint_dressup_background(cairo_t* cr, double w, double h);
// Velvet curtains gathered at both sides of the frame.
void draw_curtains(cairo_t* cr, double w, double h, art::Rgb color);

}  // namespace content::dressup
