// The dress-up series (menu tile and the picture put on, for every item) and the category bar.
#include <algorithm>
#include <string>

#include "content/art/drawing.hpp"
#include "content/scenes/dressup/items.hpp"
#include "content/scenes/dressup/parts.hpp"

namespace content::dressup {
namespace {

using DrawItem = void (*)(cairo_t*, int);

// One row drives a whole series. The category text serves both as file-name prefix and as the key
// tile_view compares, so a renamed category also needs its branch there. count is the highest
// style number, counted from 1. region is a function because the creature's box depends on the
// style; the small wrappers below give the fixed boxes the same signature and ignore their
// argument.
struct Series {
    const char* category;
    int count;
    DrawItem draw;
    model::Box (*region)(int style);
};

model::Box dress_box(int) {
    return dress_region;
}
model::Box cape_box(int) {
    return cape_region;
}
model::Box shoes_box(int) {
    return shoes_region;
}
model::Box wand_box(int) {
    return wand_region;
}
model::Box power_box(int) {
    return power_region;
}

constexpr Series kSeries[] = {
    {"dress", dress_count, draw_dress, dress_box},
    {"cape", cape_count, draw_cape, cape_box},
    {"creature", creature_count, draw_creature, creature_region},
    {"shoes", shoes_count, draw_shoes, shoes_box},
    {"wand", wand_count, draw_wand, wand_box},
    {"power", power_count, draw_power, power_box},
};

// The part of a region that holds the drawing, for a snug fit in the small tiles.
model::Box tile_view(const std::string& category, const model::Box& region) {
    // These crops are in head units, like the regions they replace. They affect the menu tiles and
    // some category icons, while the picture put on keeps its full region. Creature and wand have
    // no branch and fall through to the region as given.
    if (category == "dress")
        return {-34, 256, 268, 566};
    if (category == "cape")
        return {-70, 236, 340, 500};
    if (category == "shoes")
        return {40, 700, 120, 134};
    if (category == "power")
        return {140, 376, 128, 128};
    return region;
}

// Maps head-unit region `view` into (x, y, w, h) keeping its aspect, centred.
void fit(cairo_t* cr, const model::Box& view, double x, double y, double w, double h) {
    // The smaller ratio wins, so the view fits in both directions and the spare space is split
    // evenly. A 268 x 566 view in an 80 x 84 area gives min(0.299, 0.148) = 0.148; the drawing is
    // then about 40 wide, with about 20 free at each side.
    const double s = std::min(w / view.w, h / view.h);
    // Cairo applies the last transform to a point first: the view's corner moves to the origin, is
    // scaled, and is then placed. Reordering these calls would scale the offsets wrongly. The
    // transform stays on the context, so callers wrap this in save and restore.
    cairo_translate(cr, x + (w - view.w * s) / 2, y + (h - view.h * s) / 2);
    cairo_scale(cr, s, s);
    cairo_translate(cr, -view.x, -view.y);
}

// A category icon: a rounded candy plate with the category's picture on it.
Painter category_icon(art::Rgb plate, std::function<void(cairo_t*)> draw, model::Box view) {
    return [plate, draw = std::move(draw), view](cairo_t* cr, double w, double h) {
        const double line = art::outline_for(w);
        // A stroke is centred on its path, so the box is inset by half the line width to keep the
        // outline from being cut at the picture's edge.
        art::rounded_box(cr, line / 2, line / 2, w - line, h - line, w * 0.28, plate, line);
        art::rounded_rect_path(cr, w * 0.16, h * 0.07, w * 0.68, h * 0.16, h * 0.08);
        art::set_color(cr, art::white, 0.35);
        cairo_fill(cr);
        cairo_save(cr);
        fit(cr, view, w * 0.1, h * 0.1, w * 0.8, h * 0.8);
        draw(cr);
        cairo_restore(cr);
    };
}

}  // namespace

Painter tile(std::function<void(cairo_t*)> draw, const model::Box& view) {
    return [draw = std::move(draw), view](cairo_t* cr, double w, double h) {
        const double line = art::outline_for(std::min(w, h));
        // Taking a full line width off the radius leaves room for the outer half of the outline
        // and a small gap before the edge.
        const double r = std::min(w, h) / 2 - line;
        cairo_new_path(cr);
        art::ellipse_path(cr, w / 2, h / 2, r, r);
        art::fill_gradient_and_outline(cr, art::white, art::lighter(art::lilac, 0.6), 0, h,
                                       art::lighter(art::lilac, 0.1), line);
        art::radial_highlight(cr, w * 0.38, h * 0.32, r * 0.7, 0.5);
        cairo_save(cr);
        fit(cr, view, w * 0.1, h * 0.08, w * 0.8, h * 0.84);
        draw(cr);
        cairo_restore(cr);
    };
}

void add_items(Catalogue& c) {
    for (const Series& s : kSeries) {
        // Styles run from 1 to count inclusive, and the same number goes into the file name and
        // the draw call: dress 1 gives dress_accessory_1.png and dress_makeup_1.png.
        for (int n = 1; n <= s.count; ++n) {
            const std::string number = std::to_string(n);
            const model::Box region = s.region(n);
            const DrawItem draw = s.draw;
            // The draw function and number are captured by value because the painters outlive this
            // loop pass. Both records share this painter, so tile and worn picture cannot drift
            // apart; they differ only in framing.
            const auto paint = [draw, n](cairo_t* cr) { draw(cr, n); };
            c.add({std::string(s.category) + "_accessory_" + number + ".png",
                   tile(paint, tile_view(s.category, region))});
            c.add(model::head_record(std::string(s.category) + "_makeup_" + number + ".png",
                                     dressup_head, region, paint));
        }
    }
}

void add_categories(Catalogue& c) {
    struct Icon {
        const char* key;
        art::Rgb plate;
        std::function<void(cairo_t*)> draw;
        model::Box view;
    };
    // Some views are tighter than the tile crops, since a small plate needs a closer look: shoes
    // show a 112 x 70 box here against 120 x 134 in a tile. The style numbers are fixed picks, so
    // each must exist in its series.
    const Icon icons[] = {
        {"icon_dresses", art::lilac, [](cairo_t* cr) { draw_dress(cr, 1); },
         tile_view("dress", dress_region)},
        {"icon_capes", art::candy_pink, [](cairo_t* cr) { draw_cape(cr, 2); },
         tile_view("cape", cape_region)},
        {"icon_creature",
         art::mint,
         [](cairo_t* cr) { draw_creature(cr, 1); },
         {200, 150, 134, 190}},
        {"icon_shoes", art::sunshine, [](cairo_t* cr) { draw_shoes(cr, 1); }, {44, 760, 112, 70}},
        {"icon_wands", art::sky_blue, [](cairo_t* cr) { draw_wand(cr, 1); }, wand_region},
        {"icon_powers",
         art::sky_dusk,
         [](cairo_t* cr) { draw_power(cr, 4); },
         {124, 366, 160, 170}},
        {"icon_crowns", art::rose, [](cairo_t* cr) { model::draw_crown(cr, 1); }, model::crown_box},
    };
    // The layout lines the icons up along the bottom; the game places them itself.
    for (const Icon& icon : icons)
        c.add({std::string(icon.key) + ".png", category_icon(icon.plate, icon.draw, icon.view)});
}

}  // namespace content::dressup
