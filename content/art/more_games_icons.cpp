/*
 * Draws four square icons with cairo and writes each as a single PNG into the given directory.
 * Each icon's painter first lays the shared tile ground, then draws its motif over it in fixed
 * coordinates, ignoring the width and height it is handed. The entry point hands the painters to
 * write_picture with a Site that has no jobs, so each picture is painted before the next begins.
 */
#include "content/art/more_games_icons.hpp"

#include <cmath>
#include <functional>

#include "content/art/drawing.hpp"
#include "content/catalogue.hpp"

namespace content {

namespace {

using art::Rgb;

// The motifs use literal coordinates that fit this size, so changing it alone would resize the
// tile and leave them behind.
constexpr double icon_size = 128;
constexpr double pi = 3.14159265358979323846;

// A rounded tile with a vertical gradient, a soft glow and a few twinkles: every icon's ground.
void tile(cairo_t* cr, Rgb top, Rgb bottom, std::uint32_t seed) {
    const double s = icon_size, line = art::outline_for(s);
    art::rounded_rect_path(cr, line, line, s - 2 * line, s - 2 * line, 24);
    art::fill_gradient_and_outline(cr, top, bottom, 0, s, art::darker(bottom), line);
    art::radial_highlight(cr, s * 0.32, s * 0.28, s * 0.45, 0.35);
    art::Rng rng(seed);
    for (int i = 0; i < 4; ++i)
        art::sparkle(cr, rng.range(16, s - 16), rng.range(14, s * 0.45), rng.range(3, 6));
}

void mermaid(cairo_t* cr, double, double) {
    tile(cr, art::sky_blue, art::hex(0x2E7FC9), 11);
    const double line = art::outline_for(icon_size);
    // A scallop shell: fanned ribs over a rounded base.
    cairo_move_to(cr, 24, 86);
    cairo_curve_to(cr, 24, 36, 104, 36, 104, 86);
    cairo_close_path(cr);
    art::fill_gradient_and_outline(cr, art::cream, art::candy_pink, 40, 90, art::rose, line);
    art::set_color(cr, art::rose, 0.8);
    cairo_set_line_width(cr, line);
    for (int i = 1; i < 6; ++i) {
        // Runs from 210 to 330 degrees in steps of 30. Cairo's y axis points down, so these angles
        // fan upwards; i = 3 gives the middle rib, ending at (64, 52).
        const double a = pi + pi * i / 6;
        cairo_move_to(cr, 64, 92);
        cairo_line_to(cr, 64 + 40 * std::cos(a), 92 + 40 * std::sin(a));
    }
    // One stroke for all five ribs: the colour is translucent, and separate strokes would add up
    // where the ribs meet.
    cairo_stroke(cr);
    art::glossy_blob(cr, 64, 94, 12, 10, art::white, line);
    // Waves below.
    cairo_move_to(cr, 14, 110);
    for (int i = 0; i < 4; ++i)
        cairo_rel_curve_to(cr, 8, -8, 17, -8, 25, 0);
    art::set_color(cr, art::white, 0.8);
    cairo_stroke(cr);
}

void pony(cairo_t* cr, double, double) {
    tile(cr, art::lilac, art::hex(0x7A56C9), 23);
    const double line = art::outline_for(icon_size);
    // A horseshoe of gold with a heart in its arms.
    cairo_set_line_width(cr, 16);
    cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
    // From 144 to 396 degrees over the top, which leaves a gap of 108 degrees at the bottom.
    cairo_arc(cr, 64, 62, 30, pi * 0.8, pi * 2.2);
    art::set_color(cr, art::darker(art::gold));
    // The path is kept for a second, narrower stroke: 16 units against 11 leaves a darker rim of
    // 2.5 on each side.
    cairo_stroke_preserve(cr);
    cairo_set_line_width(cr, 11);
    art::set_color(cr, art::sunshine);
    cairo_stroke(cr);
    cairo_set_line_cap(cr, CAIRO_LINE_CAP_BUTT);
    art::heart_path(cr, 64, 78, 34);
    art::fill_and_outline(cr, art::candy_pink, line);
    art::star_shape(cr, 98, 100, 11, art::sunshine, line);
}

void castle(cairo_t* cr, double, double) {
    tile(cr, art::candy_pink, art::rose, 37);
    const double line = art::outline_for(icon_size);
    // Three towers with pointed roofs and a door.
    const double towers[][3] = {{26, 58, 22}, {53, 40, 24}, {82, 58, 22}};
    for (const auto& t : towers) {
        const double x = t[0], y = t[1], w = t[2];
        // The height 108 - y stands every tower on the same ground line: 50 units for the outer
        // two, 68 for the middle one.
        art::rounded_rect_path(cr, x, y, w, 108 - y, 3);
        art::fill_and_outline(cr, art::cream, line);
        cairo_move_to(cr, x - 4, y);
        cairo_line_to(cr, x + w / 2, y - 26);
        cairo_line_to(cr, x + w + 4, y);
        cairo_close_path(cr);
        art::fill_and_outline(cr, art::lilac, line);
    }
    art::rounded_rect_path(cr, 57, 82, 16, 26, 8);
    art::fill_and_outline(cr, art::wood, line);
    art::star_shape(cr, 65, 14, 7, art::sunshine, line);
}

void garden(cairo_t* cr, double, double) {
    tile(cr, art::mint, art::hex(0x3FAE8C), 41);
    const double line = art::outline_for(icon_size);
    // A flower of five petals on a stem, a small wing beside it.
    cairo_set_line_width(cr, 6);
    art::set_color(cr, art::hex(0x2F8F55));
    cairo_move_to(cr, 64, 70);
    cairo_curve_to(cr, 60, 90, 70, 100, 64, 116);
    cairo_stroke(cr);
    for (int i = 0; i < 5; ++i) {
        // Starts straight up and steps by 72 degrees, so the first petal's centre is (64, 34).
        const double a = -pi / 2 + 2 * pi * i / 5;
        art::glossy_blob(cr, 64 + 18 * std::cos(a), 52 + 18 * std::sin(a), 13, 13, art::sunshine,
                         line);
    }
    art::glossy_blob(cr, 64, 52, 11, 11, art::rose, line);
    art::ellipse_path(cr, 100, 88, 12, 7);
    art::fill_and_outline(cr, art::sky_blue, line, 0.85);
    art::ellipse_path(cr, 98, 100, 9, 5);
    art::fill_and_outline(cr, art::sky_blue, line, 0.85);
}

}  // namespace

// A missing out_dir is created by write_picture. Scale 1 gives one 128 x 128 file per icon,
// without the @2x and @4x variants.
void generate_more_games_icons(const std::string& out_dir) {
    const std::pair<const char*, Painter> icons[] = {
        {"more_game_mermaid.png", mermaid},
        {"more_game_pony.png", pony},
        {"more_game_castle.png", castle},
        {"more_game_garden.png", garden},
    };
    for (const auto& [name, paint] : icons)
        write_picture(Site{out_dir, ""}, out_dir + "/" + name, icon_size, icon_size, 1, paint);
}

}  // namespace content
