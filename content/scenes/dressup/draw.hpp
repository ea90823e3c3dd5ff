// Drawing helpers shared by the dress-up items (head units).
#pragma once

#include <cairo.h>

#include <cstdint>

#include "content/art/drawing.hpp"

namespace content::dressup {

inline constexpr double kItemLine = 2.6;  // outline width in head units

enum class Motif { none, dots, stars, hearts, sparkles, snowflakes };

// Fills the current path with a vertical gradient and outlines it one shade darker.
void fill_item(cairo_t* cr, art::Rgb top, art::Rgb bottom, double y0, double y1);
// Scatters `motif` over the current clip, inside (x, y, w, h), deterministically from `seed`.
void scatter(cairo_t* cr, Motif motif, art::Rgb color, double x, double y, double w, double h,
             double spacing, std::uint32_t seed);
// One motif at (cx, cy), about `size` across.
void motif(cairo_t* cr, Motif motif, art::Rgb color, double cx, double cy, double size);
// A bow of two loops and a knot.
void bow(cairo_t* cr, double cx, double cy, double size, art::Rgb color);
// A glossy round gem.
void gem(cairo_t* cr, double cx, double cy, double r, art::Rgb color);

}  // namespace content::dressup
