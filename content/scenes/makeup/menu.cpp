// The side menu: its frame and window mask, the item tiles of every makeup category, and the
// pictures those items put on the model.
#include <cmath>
#include <nlohmann/json.hpp>
#include <string>

#include "content/scenes/makeup/parts.hpp"

namespace content::makeup {
using art::darker;
using art::lighter;
using art::Rgb;
using art::set_color;
using model::Box;

namespace {

// Builds the side menu from small painters: fit scales a model drawing into a tile, tiled puts the
// round tile behind it and clips it, and add_tile registers the result. add_menu only adds records
// to the catalogue, while write_masks writes its masks and JSON table straight to the site. The
// two meet through file names alone, category + "_accessory_" + number, and share the same counts,
// so a new tiled category needs both its add_tile loop and an add_series call. Hair, necklaces,
// earrings and crowns also get a picture for the model, numbered like their tile.
constexpr int hair_count = model::hair_style_count;

// A soft round tile behind each item (the scene mask trims the picture to its circle).
void tile(cairo_t* cr, double w, double h) {
    // The margin of 2 leaves room for the rim, which reaches 1.1 outside the radius: on a 70-wide
    // tile the radius is 33 and the rim ends at 34.1.
    const double r = std::min(w, h) / 2 - 2;
    cairo_new_path(cr);
    cairo_arc(cr, w / 2, h / 2, r, 0, 2 * M_PI);
    cairo_pattern_t* p = cairo_pattern_create_radial(w * 0.4, h * 0.35, 2, w / 2, h / 2, r);
    cairo_pattern_add_color_stop_rgb(p, 0, 1, 0.98, 1);
    cairo_pattern_add_color_stop_rgb(p, 1, 0.88, 0.82, 0.98);
    cairo_set_source(cr, p);
    cairo_fill_preserve(cr);
    // The context keeps its own reference to the source, so ours can be dropped here; without this
    // call the pattern would leak.
    cairo_pattern_destroy(p);
    set_color(cr, art::lilac);
    cairo_set_line_width(cr, 2.2);
    cairo_stroke(cr);
}

// Draws head-unit region `region` fitted into a square of side `size` centred at (cx, cy).
void fit(cairo_t* cr, const Box& region, double cx, double cy, double size,
         const std::function<void(cairo_t*)>& draw) {
    // The longer side decides the scale, so the whole region fits and keeps its proportions: 80 x
    // 84 into 60.2 gives 60.2 / 84, about 0.717. Both sides of the region must not be zero.
    // Nothing is clipped here, so whatever draw paints outside the region still shows unless the
    // caller clips it.
    const double k = size / std::max(region.w, region.h);
    cairo_save(cr);
    // Cairo applies these to the drawing in reverse order: the region's centre moves to the
    // origin, is scaled there, then goes to (cx, cy). Another order would shift the picture off
    // centre.
    cairo_translate(cr, cx, cy);
    cairo_scale(cr, k, k);
    cairo_translate(cr, -region.center_x(), -region.center_y());
    draw(cr);
    cairo_restore(cr);
}

// The returned painter owns inside, so it stays usable after the caller's function object is gone.
Painter tiled(std::function<void(cairo_t*, double, double)> inside) {
    return [inside = std::move(inside)](cairo_t* cr, double w, double h) {
        tile(cr, w, h);
        cairo_save(cr);
        cairo_new_path(cr);
        // The clip is 3 short of the edge, 32 on a 70-wide tile, where the rim's inner edge is at
        // 31.9, so the item can't paint over the rim. The save and restore around it keep the clip
        // from leaking into later drawing.
        cairo_arc(cr, w / 2, h / 2, std::min(w, h) / 2 - 3, 0, 2 * M_PI);
        cairo_clip(cr);
        inside(cr, w, h);
        cairo_restore(cr);
    };
}

// The key carries no extension; write_masks builds the same names again, so a change to the
// pattern must be made in both places.
void add_tile(Catalogue& c, const std::string& key,
              std::function<void(cairo_t*, double, double)> inside) {
    c.add({key + ".png", tiled(std::move(inside))});
}

// The colour fills 0.82 of the radius, which leaves a silver ring around it.
void pan(cairo_t* cr, double cx, double cy, double r, Rgb color, bool heart) {
    cairo_new_path(cr);
    cairo_arc(cr, cx, cy, r, 0, 2 * M_PI);
    art::fill_and_outline(cr, art::silver, 1.6);
    art::glossy_blob(cr, cx, cy, r * 0.82, r * 0.82, color, 1.2);
    if (heart) {
        cairo_new_path(cr);
        art::heart_path(cr, cx, cy + 1, r * 0.7);
        set_color(cr, lighter(color, 0.3));
        cairo_fill(cr);
    }
    // The seed comes from the colour, not from a clock, so a given colour gets the same grains in
    // each run. Blue plays no part: 0xFF8FA8 gives 255 + 3.9, cut to 258.
    art::Rng rng(static_cast<std::uint32_t>(color.r * 255 + color.g * 7));
    for (int i = 0; i < 8; ++i) {
        // Offsets of at most half the radius on each axis keep a grain within about 0.71 r of the
        // centre, inside the coloured part. Each fill empties the path, so the next dot isn't
        // joined to the last.
        cairo_arc(cr, cx + rng.range(-r * 0.5, r * 0.5), cy + rng.range(-r * 0.5, r * 0.5), 0.7, 0,
                  2 * M_PI);
        cairo_set_source_rgba(cr, 1, 1, 1, 0.8);
        cairo_fill(cr);
    }
}

// Colours repeat after 8 and shapes after 6, so a pair comes back only after 24 and the 12 gems
// all differ. Gem 7 is a heart again but in the seventh colour; gem 9 is a diamond in the first. n
// must be at least 1, as 0 would index before the array.
void gem(cairo_t* cr, double w, double h, int n) {
    const Rgb colors[] = {art::rose,  art::sky_blue,   art::mint,          art::sunshine,
                          art::lilac, art::candy_pink, art::hex(0xFF5A5A), art::hex(0x5AD0FF)};
    const Rgb c = colors[(n - 1) % 8];
    const double cx = w / 2, cy = h / 2, r = w * 0.42, lw = 1.2;
    cairo_new_path(cr);
    switch ((n - 1) % 6) {
        case 0:
            art::heart_path(cr, cx, cy + 1, r * 2);
            art::fill_gradient_and_outline(cr, lighter(c, 0.4), c, cy - r, cy + r, darker(c), lw);
            break;
        case 1:
            art::star_shape(cr, cx, cy, r, c, lw);
            break;
        case 2:  // a cut diamond
            cairo_move_to(cr, cx - r, cy - r * 0.3);
            cairo_line_to(cr, cx - r * 0.5, cy - r * 0.8);
            cairo_line_to(cr, cx + r * 0.5, cy - r * 0.8);
            cairo_line_to(cr, cx + r, cy - r * 0.3);
            cairo_line_to(cr, cx, cy + r);
            cairo_close_path(cr);
            art::fill_gradient_and_outline(cr, lighter(c, 0.5), c, cy - r, cy + r, darker(c), lw);
            // The facets are a line across the widest part and two lines from it to the bottom
            // tip, stroked after the fill so that they stay visible.
            cairo_move_to(cr, cx - r, cy - r * 0.3);
            cairo_line_to(cr, cx + r, cy - r * 0.3);
            cairo_move_to(cr, cx - r * 0.3, cy - r * 0.3);
            cairo_line_to(cr, cx, cy + r);
            cairo_line_to(cr, cx + r * 0.3, cy - r * 0.3);
            set_color(cr, darker(c, 0.2), 0.7);
            cairo_set_line_width(cr, 0.7);
            cairo_stroke(cr);
            break;
        case 3:
            art::glossy_blob(cr, cx, cy, r, r, c, lw);
            break;
        case 4:  // a flower of five petals
            for (int i = 0; i < 5; ++i) {
                // The first petal points up and the rest follow at 72 degrees. Their centres lie
                // about 0.59 r apart with a radius of 0.45 r, so neighbours overlap; the yellow
                // centre is drawn last to cover the place where they meet.
                const double a = i * 2 * M_PI / 5 - M_PI / 2;
                art::glossy_blob(cr, cx + r * 0.5 * std::cos(a), cy + r * 0.5 * std::sin(a),
                                 r * 0.45, r * 0.45, c, lw * 0.8);
            }
            art::glossy_blob(cr, cx, cy, r * 0.32, r * 0.32, art::sunshine, lw * 0.8);
            break;
        default:  // a drop
            // Two mirrored curves run from the top point to the bottom; they bulge to 0.75 r on
            // each side, so the drop is 1.5 r wide and 2 r high.
            cairo_move_to(cr, cx, cy - r);
            cairo_curve_to(cr, cx + r, cy, cx + r, cy + r, cx, cy + r);
            cairo_curve_to(cr, cx - r, cy + r, cx - r, cy, cx, cy - r);
            cairo_close_path(cr);
            art::fill_gradient_and_outline(cr, lighter(c, 0.5), c, cy - r, cy + r, darker(c), lw);
            break;
    }
    art::sparkle(cr, cx + r * 0.45, cy - r * 0.45, r * 0.4, art::white, 0.95);
}

void add_hair(Catalogue& c) {
    // The tile painters keep a reference to this look, so it must refer to storage that outlives
    // them, not to a temporary.
    const model::Look& face = model::look("ruby");
    for (int n = 1; n <= hair_count; ++n) {
        add_tile(c, "hair_accessory_" + std::to_string(n),
                 [n, &face](cairo_t* cr, double w, double h) {
                     // The region is 290 head units square, so a 70-wide tile draws it at about
                     // 0.24, moved down by 6. The head goes first so that the hair lies over it.
                     fit(cr, {-45, -30, 290, 290}, w / 2, h / 2 + 6, w * 1.0, [&](cairo_t* cr2) {
                         model::draw_head(cr2, face);
                         model::draw_hair(cr2, n);
                     });
                 });
        // The picture for the model holds the hair alone, since the head is a picture of its own.
        c.add(model::head_record("hair_makeup_" + std::to_string(n) + ".png", makeup_head,
                                 model::hair_box, [n](cairo_t* cr) { model::draw_hair(cr, n); }));
    }
}

void add_contacts(Catalogue& c) {
    // File numbers start at 1 and the array at 0, hence the n - 1 below. The colour is copied into
    // the painter.
    for (int n = 1; n <= static_cast<int>(contact_colors.size()); ++n) {
        const Rgb iris = contact_colors[static_cast<std::size_t>(n - 1)];
        add_tile(c, "contacts_accessory_" + std::to_string(n),
                 [iris](cairo_t* cr, double w, double h) {
                     const double cx = w / 2, cy = h / 2;
                     cairo_new_path(cr);
                     cairo_arc(cr, cx, cy, w * 0.3, 0, 2 * M_PI);
                     art::fill_and_outline(cr, art::hex(0xEAF6FF), 1.5);
                     // On a 70-wide tile the circles have radii of 21 for the white, 15.4 for the
                     // iris, 6.3 for the pupil and 3.5 for the glint. They are painted from the
                     // largest to the smallest, each over the one before.
                     cairo_pattern_t* p = cairo_pattern_create_radial(cx, cy, 2, cx, cy, w * 0.22);
                     const Rgb in = lighter(iris, 0.4), out = darker(iris, 0.3);
                     cairo_pattern_add_color_stop_rgb(p, 0, in.r, in.g, in.b);
                     cairo_pattern_add_color_stop_rgb(p, 1, out.r, out.g, out.b);
                     cairo_set_source(cr, p);
                     cairo_arc(cr, cx, cy, w * 0.22, 0, 2 * M_PI);
                     cairo_fill(cr);
                     cairo_pattern_destroy(p);
                     cairo_arc(cr, cx, cy, w * 0.09, 0, 2 * M_PI);
                     cairo_set_source_rgb(cr, 0.13, 0.09, 0.1);
                     cairo_fill(cr);
                     cairo_arc(cr, cx - w * 0.07, cy - w * 0.07, w * 0.05, 0, 2 * M_PI);
                     cairo_set_source_rgba(cr, 1, 1, 1, 0.95);
                     cairo_fill(cr);
                 });
    }
}

// Only the tiles are made here, straight from the shared colour arrays, so adding a colour adds a
// tile and its mask rows without further edits.
void add_colour_pans(Catalogue& c) {
    for (int n = 1; n <= static_cast<int>(eye_shadow_colors.size()); ++n) {
        const Rgb col = eye_shadow_colors[static_cast<std::size_t>(n - 1)];
        add_tile(
            c, "eye_shadow_accessory_" + std::to_string(n),
            [col](cairo_t* cr, double w, double h) { pan(cr, w / 2, h / 2, w * 0.3, col, false); });
    }
    for (int n = 1; n <= static_cast<int>(blush_colors.size()); ++n) {
        const Rgb col = blush_colors[static_cast<std::size_t>(n - 1)];
        add_tile(c, "blush_accessory_" + std::to_string(n), [col](cairo_t* cr, double w, double h) {
            cairo_new_path(cr);
            // The gold disc is wider than the pan, 0.36 against 0.29 of the width, so a rim of
            // about 5 shows on a 70-wide tile. The rim and the heart set blush apart from eye
            // shadow.
            cairo_arc(cr, w / 2, h / 2, w * 0.36, 0, 2 * M_PI);
            art::fill_and_outline(cr, art::gold, 1.6);
            pan(cr, w / 2, h / 2, w * 0.29, col, true);
        });
    }
}

void add_jewellery(Catalogue& c) {
    for (int n = 1; n <= model::necklace_style_count; ++n) {
        add_tile(c, "necklace_accessory_" + std::to_string(n),
                 [n](cairo_t* cr, double w, double h) {
                     // This window frames the tile only; the picture for the model uses
                     // necklace_box, so either can change without moving the other.
                     fit(cr, {60, 208, 80, 84}, w / 2, h / 2, w * 0.86,
                         [n](cairo_t* cr2) { model::draw_necklace(cr2, n); });
                 });
        c.add(model::head_record("necklace_makeup_" + std::to_string(n) + ".png", makeup_head,
                                 model::necklace_box,
                                 [n](cairo_t* cr) { model::draw_necklace(cr, n); }));
    }
    for (int n = 1; n <= model::earrings_style_count; ++n) {
        add_tile(c, "earrings_accessory_" + std::to_string(n),
                 [n](cairo_t* cr, double w, double h) {
                     // The same window is drawn twice, side by side, to make a pair: on a 70-wide
                     // tile the centres fall at x = 23.1 and 46.9, and each copy is 35 high.
                     for (double dx : {-0.17, 0.17})
                         fit(cr, {6, 148, 36, 44}, w * (0.5 + dx), h / 2, w * 0.5,
                             [n](cairo_t* cr2) { model::draw_earrings(cr2, n); });
                 });
        c.add(model::head_record("earrings_makeup_" + std::to_string(n) + ".png", makeup_head,
                                 model::earrings_box,
                                 [n](cairo_t* cr) { model::draw_earrings(cr, n); }));
    }
    // Gems skip add_tile: they have no round tile or clip behind them, and write_masks gives them
    // no rows.
    for (int n = 1; n <= gem_count; ++n)
        c.add({"gem_accessory_" + std::to_string(n) + ".png",
               [n](cairo_t* cr, double w, double h) { gem(cr, w, h, n); }});
    for (int n = 1; n <= model::crown_style_count; ++n) {
        add_tile(c, "crown_accessory_" + std::to_string(n), [n](cairo_t* cr, double w, double h) {
            // Here the tile and the picture for the model share crown_box, so changing that box
            // affects both.
            fit(cr, model::crown_box, w / 2, h / 2, w * 0.8,
                [n](cairo_t* cr2) { model::draw_crown(cr2, n); });
        });
        c.add(model::head_record("crown_makeup_" + std::to_string(n) + ".png", makeup_head,
                                 model::crown_box, [n](cairo_t* cr) { model::draw_crown(cr, n); }));
    }
}

// The frame: a tall rounded panel with gold studs down both sides and a jewelled top; the layout
// stands it wholly on screen near the right edge.
void menu_frame(cairo_t* cr, double w, double h) {
    const double b = 10;
    cairo_new_path(cr);
    // The panel starts 8 below the top to leave room for the jewel, whose circle of radius 9
    // around y = 9 just touches the picture's edge.
    art::rounded_rect_path(cr, 2, 8, w - 4, h - 16, 26);
    art::fill_gradient_and_outline(cr, art::lighter(art::lilac, 0.2), art::lilac, 0, h,
                                   darker(art::lilac, 0.35), 3);
    cairo_new_path(cr);
    art::rounded_rect_path(cr, 2 + b, 8 + b, w - 4 - 2 * b, h - 16 - 2 * b, 18);
    cairo_set_source_rgba(cr, 1, 0.97, 1, 0.82);
    cairo_fill_preserve(cr);
    set_color(cr, darker(art::lilac, 0.2));
    cairo_set_line_width(cr, 1.5);
    cairo_stroke(cr);
    // Seven studs span six equal gaps, from y = 50 to h - 50. At x = 7 they sit midway across the
    // border, which runs from 2 to 12, and the right side mirrors this.
    for (int i = 0; i < 7; ++i)
        for (const double x : {7.0, w - 7})
            art::glossy_blob(cr, x, 50 + i * (h - 100) / 6.0, 3.2, 3.2, art::gold, 1);
    art::glossy_blob(cr, w / 2, 9, 9, 9, art::candy_pink, 1.5);
    art::sparkle(cr, w / 2, 9, 7, art::white, 0.9);
}

// The list window: white inside (items show), black around; soft at the ends.
void frame_mask(cairo_t* cr, double w, double h) {
    // Everything is blackened first, so the corners and the 2-wide strips at the sides, which the
    // rounded shape leaves out, stay hidden.
    cairo_set_source_rgb(cr, 0, 0, 0);
    cairo_paint(cr);
    cairo_pattern_t* p = cairo_pattern_create_linear(0, 0, 0, h);
    cairo_pattern_add_color_stop_rgb(p, 0, 0, 0, 0);
    // The fade takes 4 percent of the height at each end, about 16 of the 404, so items dim
    // gradually as they near the ends of the list.
    cairo_pattern_add_color_stop_rgb(p, 0.04, 1, 1, 1);
    cairo_pattern_add_color_stop_rgb(p, 0.96, 1, 1, 1);
    cairo_pattern_add_color_stop_rgb(p, 1, 0, 0, 0);
    cairo_set_source(cr, p);
    cairo_new_path(cr);
    art::rounded_rect_path(cr, 2, 0, w - 4, h, 14);
    cairo_fill(cr);
    cairo_pattern_destroy(p);
}

void tile_mask(cairo_t* cr, double w, double h) {
    cairo_set_source_rgb(cr, 0, 0, 0);
    cairo_paint(cr);
    // The radius is 34 on a 70-wide tile, 1 more than the tile's disc, so the rim is kept except
    // for its outermost 0.1.
    cairo_arc(cr, w / 2, h / 2, std::min(w, h) / 2 - 1, 0, 2 * M_PI);
    cairo_set_source_rgb(cr, 1, 1, 1);
    cairo_fill(cr);
}

}  // namespace

// This registers the frame picture but not its mask, which write_masks writes.
void add_menu(Catalogue& c) {
    c.add({"accessory_menu_frame.png", menu_frame});
    add_hair(c);
    add_contacts(c);
    add_colour_pans(c);
    add_jewellery(c);
}

void write_masks(const Site& site) {
    const std::string& out_dir = site.out_dir;
    write_picture(site, out_dir + "/images/makeup/accessory_menu_frame_mask.png", 100, 404, 1,
                  frame_mask);
    // Every tiled side-menu picture is trimmed to its round tile.
    const std::string tile_name = "accessory_tile.png";
    // One mask serves all tiles; the table below names its variants at scales 1, 2 and 4, so the
    // files written here have to cover those scales.
    write_variants(site, out_dir + "/images/makeup_mask", tile_name, tile_size, tile_size,
                   tile_mask);
    // The ordered type keeps rows in the order they are added; a sorted object would put
    // hair_accessory_10 before hair_accessory_2.
    nlohmann::ordered_json table = nlohmann::ordered_json::object();
    // Each item gets three rows, one per scale, and the mask grows with it: the scale 2 row of a
    // tile points at a mask 140 by 140. As tile_size is a double, the sizes are written as 140.0.
    auto add_series = [&](const std::string& category, int count) {
        for (int n = 1; n <= count; ++n)
            for (int scale : {1, 2, 4})
                table[variant_name(category + "_accessory_" + std::to_string(n) + ".png", scale)] =
                    {{"mask_filename", variant_name(tile_name, scale)},
                     {"mask_width", tile_size * scale},
                     {"mask_height", tile_size * scale},
                     {"adjust_x", 0},
                     {"adjust_y", 0}};
    };
    // These counts must match the add_tile loops: too low leaves tiles without a row, too high
    // names pictures that were not made.
    add_series("hair", hair_count);
    add_series("contacts", static_cast<int>(contact_colors.size()));
    add_series("eye_shadow", static_cast<int>(eye_shadow_colors.size()));
    add_series("blush", static_cast<int>(blush_colors.size()));
    add_series("necklace", model::necklace_style_count);
    add_series("earrings", model::earrings_style_count);
    add_series("crown", model::crown_style_count);
    write_json_file(out_dir + "/json/makeup_mask.json", table.dump(2));
}

}  // namespace content::makeup
