// social/images/: the social panel's buttons, the e-mail and more-games dialog pictures and the
// more-games list mask. The game loads them by path.
#include <cairo.h>

#include <functional>
#include <string>

#include "content/art/drawing.hpp"
#include "content/art/icons.hpp"
#include "content/art/lettering.hpp"
#include "content/catalogue.hpp"
#include "content/scenes/writers.hpp"

namespace content {
namespace {

using art::Rgb;
using Glyph = void (*)(cairo_t*, double, double, double, Rgb);

// A candy pill button: glyph on the left, word on the right.
Painter pill(Rgb base, Glyph glyph, std::string word) {
    // The lambda copies the colour, glyph and word because the painter runs after pill() has
    // returned, when references to its parameters would dangle.
    return [base, glyph, word](cairo_t* cr, double w, double h) {
        const double line = art::outline_for(h);
        // Insetting by half the line keeps the outer half of the outline on the canvas, and a
        // radius of half the inset height turns both ends into full half-circles.
        art::rounded_rect_path(cr, line / 2, line / 2, w - line, h - line, (h - line) / 2);
        art::fill_gradient_and_outline(cr, art::lighter(base, 0.3), art::darker(base, 0.05), 0, h,
                                       art::darker(base, 0.3), line);
        // The gloss keeps h * 0.3 free at each side and its radius is half its own height, so on
        // an 85 x 35 button it is a smaller pill from x 10.5 to 74.5.
        art::rounded_rect_path(cr, h * 0.3, h * 0.1, w - h * 0.6, h * 0.34, h * 0.17);
        art::set_color(cr, art::white, 0.35);
        cairo_fill(cr);
        const Rgb ink = art::darker(base, 0.45);
        glyph(cr, h * 0.6, h / 2, h * 0.46, ink);
        // The word gets the room the glyph leaves over. On an 85 x 35 button the glyph is centred
        // at x 21 and the word's span runs from 35 to 73.8, so every label has to fit in 38.8
        // units.
        const double left = h * 1.0, right = w - h * 0.32;
        const double size = lettering::fitted_size(cr, word, h * 0.4, right - left);
        lettering::Style style{size, art::cream, ink, h * 0.06, false};
        lettering::centred_text(cr, word, (left + right) / 2, h / 2, style);
    };
}

// Has the Glyph signature so that pill() can take it like the icons. It trims the size it is
// given: a 35 high button passes 16.1 and the heart gets 14.49.
void share_glyph(cairo_t* cr, double cx, double cy, double s, Rgb ink) {
    icons::heart(cr, cx, cy, s * 0.9, ink);
}

// A dialog header: a ribbon banner with the title and a glyph at each end.
Painter header(std::string title, Glyph glyph) {
    return [title, glyph](cairo_t* cr, double w, double h) {
        const double line = art::outline_for(h);
        // The ribbon fills the height from 12% to 88%, y 7.2 to 52.8 on a 60 high header. The
        // gradient below gets the same two limits so that its whole colour range falls on the
        // ribbon.
        art::rounded_rect_path(cr, line, h * 0.12, w - 2 * line, h * 0.76, h * 0.3);
        art::fill_gradient_and_outline(cr, art::candy_pink, art::rose, h * 0.12, h * 0.88,
                                       art::darker(art::rose, 0.3), line);
        art::rounded_rect_path(cr, h * 0.4, h * 0.18, w - h * 0.8, h * 0.2, h * 0.1);
        art::set_color(cr, art::white, 0.3);
        cairo_fill(cr);
        glyph(cr, h * 0.55, h / 2, h * 0.42, art::darker(art::rose, 0.4));
        art::sparkle(cr, w - h * 0.42, h * 0.4, h * 0.2);
        art::sparkle(cr, w - h * 0.62, h * 0.68, h * 0.1);
        // The title's span leaves more room on the left, for the glyph, than on the right, for the
        // sparkles. At 225 x 60 it runs from 57 to 183, so the text is centred at 120 and not at
        // the canvas middle of 112.5.
        const double left = h * 0.95, right = w - h * 0.7;
        const double size = lettering::fitted_size(cr, title, h * 0.36, right - left);
        lettering::Style style{size, art::cream, art::darker(art::rose, 0.3), h * 0.05, true};
        lettering::centred_text(cr, title, (left + right) / 2, h / 2, style);
    };
}

void envelope_icon(cairo_t* cr, double w, double h) {
    const double line = art::outline_for(h);
    art::rounded_rect_path(cr, line, line, w - 2 * line, h - 2 * line, h * 0.15);
    art::fill_gradient_and_outline(cr, art::white, art::cream, 0, h, art::darker(art::lilac, 0.3),
                                   line);
    // The flap is one open line between the top corners, and the round join keeps its tip from
    // ending in a sharp spike.
    cairo_move_to(cr, line * 2, line * 2);
    cairo_line_to(cr, w / 2, h * 0.58);
    cairo_line_to(cr, w - line * 2, line * 2);
    art::set_color(cr, art::darker(art::lilac, 0.3));
    cairo_set_line_width(cr, line);
    cairo_set_line_join(cr, CAIRO_LINE_JOIN_ROUND);
    cairo_stroke(cr);
    // The heart comes after the flap so that it covers the tip like a seal: on a 30 high picture
    // the tip is at y 17.4 and the heart is placed at 18.6.
    art::heart_path(cr, w / 2, h * 0.62, h * 0.34);
    art::set_color(cr, art::rose);
    cairo_fill(cr);
}

void reload_games(cairo_t* cr, double w, double h) {
    icons::round_button(cr, w, h, art::mint);
    icons::reload(cr, w / 2, h / 2, w * 0.55, art::darker(art::mint, 0.5));
}

// The stand-in game icon: a rounded tile with a crown-topped star.
void default_icon(cairo_t* cr, double w, double h) {
    const double line = art::outline_for(w);
    art::rounded_rect_path(cr, line, line, w - 2 * line, h - 2 * line, w * 0.22);
    art::fill_gradient_and_outline(cr, art::lilac, art::darker(art::lilac, 0.15), 0, h,
                                   art::darker(art::lilac, 0.35), line);
    // The highlight comes before the star and the sparkles so that it brightens only the tile.
    art::radial_highlight(cr, w * 0.35, h * 0.3, w * 0.4, 0.35);
    art::star_shape(cr, w / 2, h * 0.55, w * 0.3, art::sunshine, line);
    art::sparkle(cr, w * 0.76, h * 0.24, w * 0.1);
    art::sparkle(cr, w * 0.22, h * 0.78, w * 0.07);
}

// White where the game list shows (the window below the header), black elsewhere, with soft
// edges; centred on the dialog window, which is 380 x 464.
void more_games_mask(cairo_t* cr, double w, double h) {
    cairo_set_source_rgb(cr, 0, 0, 0);
    cairo_paint(cr);
    // The top is measured from the middle and the bottom from the lower edge: at 464 high they are
    // 232 - 162 = 70 and 464 - 8 = 456.
    const double top = h / 2 - 162, bottom = h - 8, side = 4;
    constexpr double kSoft = 4;
    for (double inset = kSoft; inset >= 0; inset -= 1) {
        const double grey = 1 - inset / (kSoft + 1);
        art::rounded_rect_path(cr, side + inset, top + inset, w - 2 * (side + inset),
                               bottom - top - 2 * inset, 6);
        cairo_set_source_rgb(cr, grey, grey, grey);
        cairo_fill(cr);
    }
}

}  // namespace

void write_social(const Site& site) {
    const std::string dir = site.out_dir + "/social/images";
    constexpr double kButtonW = 85, kButtonH = 35;
    write_variants(site, dir, "icon_rate.png", kButtonW, kButtonH,
                   pill(art::sunshine, icons::star, "Rate"));
    write_variants(site, dir, "icon_take_picture.png", kButtonW, kButtonH,
                   pill(art::sky_blue, icons::camera, "Save"));
    write_variants(site, dir, "icon_send_email.png", kButtonW, kButtonH,
                   pill(art::candy_pink, icons::envelope, "E-mail"));
    write_variants(site, dir, "icon_facebook.png", kButtonW, kButtonH,
                   pill(art::lilac, share_glyph, "Share"));
    write_variants(site, dir, "icon_send_email_action.png", kButtonW, kButtonH,
                   pill(art::mint, icons::envelope, "Send"));
    write_variants(site, dir, "icon_cancel.png", kButtonW, kButtonH,
                   pill(art::silver, icons::cross, "Cancel"));
    write_variants(site, dir, "send_email.png", 225, 60, header("Tell a Friend", icons::envelope));
    write_variants(site, dir, "more_games.png", 225, 60, header("More Games", icons::games));
    write_variants(site, dir, "envelope_icon.png", 46, 30, envelope_icon);
    write_variants(site, dir, "icon_reload_games.png", 40, 40, reload_games);
    write_variants(site, dir, "default_icon.png", 60, 60, default_icon);
    // Masks get no variant lookup: one file at the content size.
    write_picture(site, dir + "/more_games_mask.png", 380, 464, 1, more_games_mask);
}

}  // namespace content
