// Lettering for pictures: bold rounded text with a coloured outline (titles, headers, buttons).
#pragma once

#include <cairo.h>

#include <string>

#include "content/art/drawing.hpp"

namespace content::lettering {

struct Style {
    double size = 20;  // font size in picture units
    art::Rgb fill = art::cream;
    art::Rgb outline = art::rose;
    double outline_width = 3;
    bool shadow = true;
};

// Draws `text` centred at (cx, cy). Hinting is off, so every variant has the same shapes.
void centred_text(cairo_t* cr, const std::string& text, double cx, double cy, const Style& style);
// The width of `text` at `size`, in picture units.
double text_width(cairo_t* cr, const std::string& text, double size);
// The largest size up to `max_size` at which `text` is at most `max_width` wide.
double fitted_size(cairo_t* cr, const std::string& text, double max_size, double max_width);

}  // namespace content::lettering
