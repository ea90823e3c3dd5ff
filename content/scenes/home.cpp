// json/home.json and images/home/: the three girls with their buttons, the title and the
// more-games badge over a starry castle landscape.
#include <cairo.h>

#include <algorithm>
#include <cmath>
#include <string>

#include "content/art/drawing.hpp"
#include "content/art/icons.hpp"
#include "content/art/lettering.hpp"
#include "content/art/model.hpp"
#include "content/catalogue.hpp"
#include "content/scenes/dressup/items.hpp"
#include "content/scenes/writers.hpp"

namespace content {
namespace {

using art::Rgb;

// What each girl wears on the home screen, and the colour and name of her button.
struct Outfit {
    // Looks up the girl's features through model::look and also forms the picture names, so "ivy"
    // gives model_ivy.png and button_ivy.png. Changing it renames both pictures.
    const char* model;
    // Style numbers, passed unchanged to draw_dress, draw_crown and draw_shoes; the series count
    // from 1, not 0.
    int dress, crown, shoes;
    Rgb plate;
    const char* label;
};

// The order here is the order in which write_home adds the records. Each label also takes part in
// the shared letter size, so a longer name can shrink the text on all the buttons.
constexpr Outfit kOutfits[] = {
    {"hazel", 2, 2, 2, art::sunshine, "Hazel"},
    {"ivy", 4, 3, 4, art::mint, "Ivy"},
    {"ruby", 1, 1, 1, art::candy_pink, "Ruby"},
};

// The part of the head-unit drawing each girl's picture shows, whatever its size in the layout.
constexpr model::Box kFigure{-75, -45, 350, 875};

// Painted from back to front: the dress covers the tops of the shoes and the body, and the crown
// goes on last so that the hair does not hide it. Changing the order changes what is hidden.
void draw_girl(cairo_t* cr, const Outfit& o) {
    const model::Look& look = model::look(o.model);
    model::draw_body(cr, look);
    dressup::draw_shoes(cr, o.shoes);
    dressup::draw_dress(cr, o.dress);
    model::draw_head(cr, look);
    model::draw_hair(cr, look.default_hair);
    model::draw_crown(cr, o.crown);
}

// The painter keeps its own copy of the outfit, and the inner lambda borrows that copy only while
// the painter runs.
Record girl(const Outfit& o) {
    return {std::string("model_") + o.model + ".png", [o](cairo_t* cr, double w, double h) {
                model::paint_region(cr, kFigure, w, h, [&o](cairo_t* c) { draw_girl(c, o); });
            }};
}

// A rounded name plate with a heart.
Record button(const Outfit& o) {
    return {std::string("button_") + o.model + ".png", [o](cairo_t* cr, double w, double h) {
                const double line = art::outline_for(h);
                // A stroke lies half on each side of its path, so the plate is inset by half the
                // line width. With a line of 3 the path starts at 1.5 and the outline's outer edge
                // falls on 0, inside the picture.
                art::rounded_rect_path(cr, line / 2, line / 2, w - line, h - line, h * 0.45);
                art::fill_gradient_and_outline(cr, art::lighter(o.plate, 0.3), o.plate, 0, h,
                                               art::darker(o.plate, 0.35), line);
                art::rounded_rect_path(cr, h * 0.4, h * 0.1, w - h * 0.8, h * 0.3, h * 0.15);
                art::set_color(cr, art::white, 0.35);
                cairo_fill(cr);
                icons::heart(cr, h * 0.5, h / 2, h * 0.42, art::darker(o.plate, 0.45));
                // One letter size for all three names, so the buttons match.
                double size = h * 0.5;
                // The size starts at half the height and can only shrink. If the three names
                // fitted at 30, 30 and 26, each button would use 26, whichever girl it belongs to.
                for (const Outfit& other : kOutfits)
                    size = std::min(size,
                                    lettering::fitted_size(cr, other.label, h * 0.5, w - h * 1.2));
                // The name is centred 0.2 h right of the middle, which leaves room for the heart
                // at the left end. The 1.2 h taken off the width above allows for the same thing.
                lettering::centred_text(
                    cr, o.label, w / 2 + h * 0.2, h / 2,
                    {size, art::cream, art::darker(o.plate, 0.45), h * 0.07, false});
            }};
}

// The game's name in two lines: its last word on a ribbon, the words before it large above.
struct TitleLines {
    // An empty ribbon means a one-line title; title_painter tests for it.
    std::string top, ribbon;
};
// Splits at the last space: "My Salon Day" gives "My Salon" and "Day". A name without a space, or
// an empty one, goes whole into the top line.
TitleLines title_lines(const std::string& name) {
    const size_t space = name.find_last_of(' ');
    if (space == std::string::npos)
        return {name, ""};
    return {name.substr(0, space), name.substr(space + 1)};
}

Painter title_painter(const std::string& name) {
    // The split is made once, when the painter is created, and stored in it, so the painter does
    // not need the caller's string afterwards.
    return [lines = title_lines(name)](cairo_t* cr, double w, double h) {
        if (!lines.ribbon.empty()) {
            // A ribbon behind the second line.
            cairo_new_path(cr);
            // Both long edges bow upward by the same amount. In the middle the upper one reaches
            // 0.56 h (a quarter of 0.62 plus three quarters of 0.54) and the lower one 0.88 h, so
            // the ribbon stays 0.32 h deep there, as at its ends.
            cairo_move_to(cr, w * 0.12, h * 0.62);
            cairo_curve_to(cr, w * 0.35, h * 0.54, w * 0.65, h * 0.54, w * 0.88, h * 0.62);
            cairo_line_to(cr, w * 0.86, h * 0.94);
            cairo_curve_to(cr, w * 0.65, h * 0.86, w * 0.35, h * 0.86, w * 0.14, h * 0.94);
            cairo_close_path(cr);
            art::fill_gradient_and_outline(cr, art::lilac, art::darker(art::lilac, 0.15), h * 0.54,
                                           h, art::darker(art::lilac, 0.4), 2.5);
            const double size = lettering::fitted_size(cr, lines.ribbon, h * 0.3, w * 0.62);
            lettering::centred_text(
                cr, lines.ribbon, w / 2, h * 0.75,
                {size, art::cream, art::darker(art::lilac, 0.45), h * 0.035, false});
        }
        // Without a ribbon the single line moves down to the middle of the picture.
        const double top_y = lines.ribbon.empty() ? h * 0.5 : h * 0.3;
        const double size = lettering::fitted_size(cr, lines.top, h * 0.5, w * 0.8);
        lettering::centred_text(cr, lines.top, w / 2, top_y,
                                {size, art::cream, art::rose, h * 0.045, true});
        // Sparkles around.
        art::sparkle(cr, w * 0.06, h * 0.22, h * 0.12);
        art::sparkle(cr, w * 0.94, h * 0.3, h * 0.1);
        art::sparkle(cr, w * 0.84, h * 0.06, h * 0.06);
        art::sparkle(cr, w * 0.2, h * 0.9, h * 0.05);
    };
}

void paint_more_games(cairo_t* cr, double w, double h) {
    icons::round_button(cr, w, h * 0.9, art::lilac);
    icons::games(cr, w / 2, h * 0.4, w * 0.42, art::darker(art::lilac, 0.45));
    // The label is painted over the lower part of the round button. It spans 0.66 h to 0.92 h, so
    // its middle is 0.79 h, the height given to the text below.
    art::rounded_box(cr, w * 0.08, h * 0.66, w * 0.84, h * 0.26, h * 0.12, art::rose, 1.5);
    lettering::centred_text(cr, "Games", w / 2, h * 0.79,
                            {h * 0.16, art::cream, art::darker(art::rose, 0.35), h * 0.02, false});
    art::sparkle(cr, w * 0.86, h * 0.12, w * 0.1);
}

// A fairy-tale castle on hills under the night sky.
void castle(cairo_t* cr) {
    // The castle uses fixed scene coordinates centred on x 225 and does not scale with the
    // picture's size.
    const Rgb wall = art::lighter(art::lilac, 0.2), roof = art::candy_pink;
    struct Tower {
        double x, top, width;
    };
    // Later towers cover earlier ones, so the tall middle tower comes last. For {225, 220, 46} the
    // wall runs from x 202 to 248, and the roof overhangs it by 6 on each side and peaks 59.8
    // above y 220.
    const Tower towers[] = {
        {150, 300, 34}, {300, 300, 34}, {190, 250, 40}, {260, 262, 38}, {225, 220, 46}};
    cairo_new_path(cr);
    art::rounded_rect_path(cr, 140, 340, 170, 150, 6);
    art::fill_and_outline(cr, wall, 2);
    for (const Tower& t : towers) {
        cairo_new_path(cr);
        // The height is measured back from y 490, so that towers with different tops share one
        // ground line.
        art::rounded_rect_path(cr, t.x - t.width / 2, t.top, t.width, 490 - t.top, 4);
        art::fill_and_outline(cr, wall, 2);
        cairo_new_path(cr);
        cairo_move_to(cr, t.x - t.width / 2 - 6, t.top + 2);
        cairo_line_to(cr, t.x, t.top - t.width * 1.3);
        cairo_line_to(cr, t.x + t.width / 2 + 6, t.top + 2);
        cairo_close_path(cr);
        art::fill_and_outline(cr, roof, 2);
        cairo_new_path(cr);
        art::rounded_rect_path(cr, t.x - 6, t.top + 22, 12, 20, 6);
        art::set_color(cr, art::sunshine, 0.9);
        cairo_fill(cr);
        art::sparkle(cr, t.x, t.top - t.width * 1.3 - 6, 5);
    }
    cairo_new_path(cr);
    cairo_move_to(cr, 208, 490);
    cairo_line_to(cr, 208, 440);
    // Cairo arcs run toward growing angles, so an end of 0 is taken as a full turn and the arc
    // passes over the top. It starts at x 208 and ends at x 242, exactly above the two sides of
    // the gate.
    cairo_arc(cr, 225, 440, 17, 3.14159265, 0);
    cairo_line_to(cr, 242, 490);
    cairo_close_path(cr);
    art::fill_and_outline(cr, art::darker(art::lilac, 0.35), 2);
}

void paint_background(cairo_t* cr, double w, double h) {
    art::starry_sky(cr, w, h, 1234);
    // Low enough to stay whole on a 3:4 tablet, which shows the frame from 56 units down.
    art::moon(cr, 414, 96, 22);
    // The castle has to come before the hills, which then hide its flat base.
    castle(cr);
    // Rolling hills, back to front.
    const Rgb greens[] = {art::darker(art::mint, 0.2), art::mint, art::lighter(art::mint, 0.2)};
    const double tops[] = {470, 505, 540};
    for (int i = 0; i < 3; ++i) {
        cairo_new_path(cr);
        cairo_move_to(cr, 0, tops[i] + 20);
        // For the first hill the ridge starts at y 490, ends at 460 and passes 475 halfway across,
        // above the castle's ground line at 490.
        cairo_curve_to(cr, w * 0.3, tops[i] - 30 + i * 10, w * 0.7, tops[i] + 40, w, tops[i] - 10);
        cairo_line_to(cr, w, h);
        cairo_line_to(cr, 0, h);
        cairo_close_path(cr);
        art::fill_gradient_and_outline(cr, greens[i], art::darker(greens[i], 0.15), tops[i] - 30, h,
                                       art::darker(greens[i], 0.3), 2);
    }
    // The seed is fixed, and each flower draws x and then y from the one generator. An extra draw
    // inside the loop would move the flowers after it.
    art::Rng rng(55);
    for (int i = 0; i < 26; ++i) {
        const double x = rng.range(10, w - 10), y = rng.range(560, h - 10);
        const Rgb petals[] = {art::candy_pink, art::sunshine, art::white, art::lilac};
        // Five petals sit 72 degrees apart, 3 units from the centre; the gold middle is painted
        // after them to cover the place where they meet.
        for (int p = 0; p < 5; ++p) {
            const double a = p * 2 * 3.14159265 / 5;
            cairo_new_path(cr);
            art::ellipse_path(cr, x + 3 * std::cos(a), y + 3 * std::sin(a), 2.6, 2.6);
            art::fill_and_outline(cr, petals[i % 4], 0.8);
        }
        cairo_new_path(cr);
        art::ellipse_path(cr, x, y, 1.6, 1.6);
        art::set_color(cr, art::gold);
        cairo_fill(cr);
    }
}

}  // namespace

// Each girl's figure is added just before her button, and write() comes after the last add.
void write_home(const Site& site) {
    Catalogue home(site, "home");
    home.add({"background.png", paint_background});
    for (const Outfit& o : kOutfits) {
        home.add(girl(o));
        home.add(button(o));
    }
    home.add({"title.png", title_painter(MAKEOVER_APP_NAME)});
    home.add({"more_games_zestwick.png", paint_more_games});
    home.write();
}

}  // namespace content
