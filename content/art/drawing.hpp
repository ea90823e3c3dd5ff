// Drawing helpers shared by every picture of the game: the palette, outlined rounded shapes,
// highlights, sparkles, the starry sky and reflections.
//
// Coordinates are the picture's own units (one unit = one base pixel; the catalogue writer scales
// the context for the @2x and @4x variants), (0,0) at the picture's top-left, y growing downward.
// Every helper leaves the context's state (source, line width, path, clip) as it found it, except
// the *_path helpers, which only append to the current path.
#pragma once

#include <cairo.h>

#include <cstdint>
#include <functional>

namespace content::art {

struct Rgb {
    double r = 0, g = 0, b = 0;
};

constexpr Rgb hex(std::uint32_t v) {
    return {((v >> 16) & 0xff) / 255.0, ((v >> 8) & 0xff) / 255.0, (v & 0xff) / 255.0};
}

// Palette.
inline constexpr Rgb sky_night = hex(0x2B1E5C);
inline constexpr Rgb sky_dusk = hex(0x6A4FB3);
inline constexpr Rgb star = hex(0xFFF6C8);
inline constexpr Rgb candy_pink = hex(0xFF7EB6);
inline constexpr Rgb rose = hex(0xE94E8A);
inline constexpr Rgb lilac = hex(0xB48CF2);
inline constexpr Rgb mint = hex(0x7FE0C4);
inline constexpr Rgb sky_blue = hex(0x7CC6FF);
inline constexpr Rgb sunshine = hex(0xFFD45C);
inline constexpr Rgb gold = hex(0xF2B632);
inline constexpr Rgb cream = hex(0xFFF3E2);
inline constexpr Rgb wood = hex(0xD9A066);
inline constexpr Rgb wood_shadow = hex(0xA86F3C);
inline constexpr Rgb white = hex(0xFFFFFF);
inline constexpr Rgb silver = hex(0xD8DCE8);

Rgb darker(Rgb c, double amount = 0.28);   // towards black, keeping the hue
Rgb lighter(Rgb c, double amount = 0.35);  // towards white
Rgb mix(Rgb a, Rgb b, double t);           // a at t = 0, b at t = 1

void set_color(cairo_t* cr, Rgb c, double alpha = 1.0);

// Outline width for a picture whose smaller side is `size`: 2.5 % of it, at least 1.5 units.
double outline_for(double size);

// Path builders (append to the current path).
void rounded_rect_path(cairo_t* cr, double x, double y, double w, double h, double radius);
void ellipse_path(cairo_t* cr, double cx, double cy, double rx, double ry);
void star_path(cairo_t* cr, double cx, double cy, double outer, double inner, int points,
               double rotation = 0);
void heart_path(cairo_t* cr, double cx, double cy, double size);

// Fills the current path with `fill` and strokes it one shade darker; clears the path.
void fill_and_outline(cairo_t* cr, Rgb fill, double line_width, double alpha = 1.0);
// Fills the current path with a vertical gradient top -> bottom over [y0, y1], then outlines it
// with `outline`; clears the path.
void fill_gradient_and_outline(cairo_t* cr, Rgb top, Rgb bottom, double y0, double y1, Rgb outline,
                               double line_width);

void rounded_box(cairo_t* cr, double x, double y, double w, double h, double radius, Rgb fill,
                 double line_width);
// An outlined ellipse with a soft highlight in its upper left: a bead, a gem, a button.
void glossy_blob(cairo_t* cr, double cx, double cy, double rx, double ry, Rgb fill,
                 double line_width);
// A white radial glow at (cx, cy) fading out at `radius`.
void radial_highlight(cairo_t* cr, double cx, double cy, double radius, double alpha = 0.6);
// A soft shadow ellipse (for desk items).
void drop_shadow(cairo_t* cr, double cx, double cy, double rx, double ry, double alpha = 0.25);

// A four-pointed twinkle with a glow.
void sparkle(cairo_t* cr, double cx, double cy, double radius, Rgb color = star,
             double alpha = 1.0);
// A five-pointed star, outlined.
void star_shape(cairo_t* cr, double cx, double cy, double radius, Rgb fill, double line_width);

// Source helpers.
void set_vertical_gradient(cairo_t* cr, double y0, double y1, Rgb top, Rgb bottom,
                           double alpha = 1.0);
void fill_vertical_gradient(cairo_t* cr, double x, double y, double w, double h, Rgb top,
                            Rgb bottom);

// The night sky (night at the top, dusk below) with deterministic stars and a few sparkles,
// covering (0,0)-(w,h). `seed` varies the star field between scenes.
void starry_sky(cairo_t* cr, double w, double h, std::uint32_t seed);
// A soft crescent moon.
void moon(cairo_t* cr, double cx, double cy, double radius);

// Draws `paint` (a picture of size w x h) mirrored vertically, at 35 % opacity fading out toward
// the bottom: the reflection of a desk item on the glossy table, drawn into the same w x h box.
void mirrored_reflection(cairo_t* cr, double w, double h,
                         const std::function<void(cairo_t*, double, double)>& paint,
                         double opacity = 0.35);

// Deterministic pseudo-random numbers (xorshift32).
class Rng {
  public:
    explicit Rng(std::uint32_t seed) : state_(seed ? seed : 0x9E3779B9u) {}
    std::uint32_t next_u32();
    double next();                       // [0, 1)
    double range(double lo, double hi);  // [lo, hi)

  private:
    std::uint32_t state_;
};

}  // namespace content::art
