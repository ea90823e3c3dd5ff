// What the dress-up scene puts on the girls, drawn in head units on the body of draw_body
// (shoulders at y 266, waist at y 430, hips at y 486, hands at (14, 532) and (186, 532), feet at
// y 812). Each series is numbered from 1, as in the catalogue names "<category>_makeup_<n>".
#pragma once

#include <cairo.h>

#include "content/art/model.hpp"

namespace content::dressup {

inline constexpr int dress_count = 12;
inline constexpr int cape_count = 8;
inline constexpr int creature_count = 8;
inline constexpr int shoes_count = 9;
inline constexpr int wand_count = 8;
inline constexpr int power_count = 8;

// The head-unit region each picture covers.
inline constexpr model::Box dress_region{-30, 246, 260, 550};
inline constexpr model::Box cape_region{-70, 236, 340, 516};
inline constexpr model::Box shoes_region{40, 686, 120, 148};
inline constexpr model::Box wand_region{-86, 334, 124, 236};
inline constexpr model::Box power_region{118, 356, 164, 220};
model::Box creature_region(int style);

void draw_dress(cairo_t* cr, int style);
void draw_cape(cairo_t* cr, int style);
void draw_creature(cairo_t* cr, int style);
void draw_shoes(cairo_t* cr, int style);
void draw_wand(cairo_t* cr, int style);
void draw_power(cairo_t* cr, int style);

}  // namespace content::dressup
