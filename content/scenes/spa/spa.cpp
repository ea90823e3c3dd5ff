// The spa catalogue: background, model, face issues and desk; its paint masks.
#include <cmath>
#include <nlohmann/json.hpp>

#include "content/art/drawing.hpp"
#include "content/scenes/spa/parts.hpp"
#include "content/scenes/writers.hpp"

namespace content {
namespace {

// Bubbles drifting up the sky, and a soft arch of fairy lights.
void spa_background(cairo_t* cr, double w, double h) {
    art::starry_sky(cr, w, h, 2);
    art::moon(cr, 398, 196, 22);
    cairo_save(cr);
    // Garland.
    cairo_new_path(cr);
    cairo_move_to(cr, -10, 96);
    cairo_curve_to(cr, 120, 150, 330, 150, 460, 96);
    cairo_set_source_rgba(cr, 0.95, 0.85, 1, 0.45);
    cairo_set_line_width(cr, 1.5);
    cairo_stroke(cr);
    const art::Rgb bulbs[] = {art::candy_pink, art::sunshine, art::mint, art::sky_blue, art::lilac};
    for (int i = 0; i < 13; ++i) {
        // Dividing by 12 puts the first and last of the 13 bulbs at the garland's ends, and the .0
        // keeps the division from being done in integers.
        const double t = i / 12.0;
        const double x = -10 + 470 * t;
        // The garland's own height, 96 + 3 * 54 * t * (1 - t), plus 6 so that the bulbs hang below
        // the string. The middle bulb, t = 0.5, is at y 96 + 40.5 + 6 = 142.5. A change to the
        // curve above has to be repeated here.
        const double y = 96 + 162 * t * (1 - t) + 6;
        art::radial_highlight(cr, x, y, 11, 0.25);
        art::glossy_blob(cr, x, y, 4.2, 5.2, bulbs[i % 5], 1.2);
    }
    art::Rng rng(12);
    for (int i = 0; i < 16; ++i) {
        const double x = rng.range(10, w - 10), y = rng.range(200, 520);
        const double r = rng.range(5, 16);
        cairo_new_path(cr);
        cairo_arc(cr, x, y, r, 0, 2 * M_PI);
        cairo_set_source_rgba(cr, 0.85, 0.95, 1, 0.12);
        cairo_fill_preserve(cr);
        cairo_set_source_rgba(cr, 0.9, 0.97, 1, 0.5);
        cairo_set_line_width(cr, 1.2);
        cairo_stroke(cr);
        cairo_arc(cr, x - r * 0.4, y - r * 0.4, r * 0.22, 0, 2 * M_PI);
        cairo_set_source_rgba(cr, 1, 1, 1, 0.7);
        cairo_fill(cr);
    }
    cairo_restore(cr);
}

// Greyscale: white where the face shows (below the fringe), black elsewhere.
void face_paint_mask(cairo_t* cr, double w, double h) {
    cairo_set_source_rgb(cr, 0, 0, 0);
    cairo_rectangle(cr, 0, 0, w, h);
    cairo_fill(cr);
    // The same head frame and region as the face-mask pictures, so the mask lines up with them.
    // The paint call floods whatever the clip leaves open.
    model::head_painter(spa::spa_head, spa::face_mask_region, [](cairo_t* c) {
        spa::clip_to_open_face(c);
        cairo_set_source_rgb(c, 1, 1, 1);
        cairo_paint(c);
    })(cr, w, h);
}

}  // namespace

namespace spa {

// A paint mask covers its colour picture's canvas, so it takes the picture's size in the layout.
void write_paint_masks(const Catalogue& c, const Site& site) {
    const std::string& out_dir = site.out_dir;
    nlohmann::ordered_json table = nlohmann::ordered_json::object();
    for (const char* name : face_mask_pictures) {
        // The pictures must already be in the catalogue, so this runs after add_face_issues().
        const Placement& picture = c.placement(std::string(name) + ".png");
        // The table needs an entry for each variant. A picture 200 wide gets mask widths of 200,
        // 400 and 800, and the key doubles as the mask's file name.
        for (int scale : {1, 2, 4}) {
            const std::string key = variant_name(std::string(name) + ".png", scale);
            table[key] = {{"mask_filename", key},
                          {"mask_width", picture.width * scale},
                          {"mask_height", picture.height * scale}};
        }
        write_variants(site, out_dir + "/images/spa_paint_mask", std::string(name) + ".png",
                       picture.width, picture.height, face_paint_mask);
    }
    write_json_file(out_dir + "/json/spa_paint_mask.json", table.dump(2));
}

}  // namespace spa

void write_spa(const Site& site) {
    Catalogue c(site, "spa");
    c.add({"background.png", spa_background});
    spa::add_models(c);
    spa::add_face_issues(c);
    spa::add_desk(c);
    c.write();
    // Comes last because it reads the placements of pictures added above.
    spa::write_paint_masks(c, site);
}

}  // namespace content
