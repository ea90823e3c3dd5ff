// Contact sheets of every catalogue and scene previews composed from catalogue records, at 1x:
// the quickest way to check that pictures line up.
#include <cairo.h>

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <map>
#include <nlohmann/json.hpp>
#include <string>
#include <utility>
#include <vector>

#include "content/generators.hpp"
#include "content/previews/compositions.hpp"

namespace content {
namespace fs = std::filesystem;

namespace {

// The layout frame in units; at 1x one unit is one pixel.
constexpr double frame_w = 450, frame_h = 712.5;

// Reads each scene's catalogue on first use and keeps it, so many layers of one scene cost a
// single parse.
class Catalogues {
  public:
    explicit Catalogues(std::string out) : out_(std::move(out)) {}

    // Returns null when the file is missing or is not a JSON object. That result is stored too, so
    // the file is not tried again. Returned pointers stay valid while other scenes load, since a
    // std::map does not move its elements.
    const nlohmann::ordered_json* table(const std::string& scene) {
        auto it = tables_.find(scene);
        if (it == tables_.end()) {
            nlohmann::ordered_json t;
            std::ifstream in(out_ + "/json/" + scene + ".json");
            if (in)
                t = nlohmann::ordered_json::parse(in, nullptr, false);
            it = tables_.emplace(scene, std::move(t)).first;
        }
        return it->second.is_object() ? &it->second : nullptr;
    }

    const std::string& out() const { return out_; }

  private:
    std::string out_;
    std::map<std::string, nlohmann::ordered_json> tables_;
};

// Owns one cairo surface loaded from a PNG. On failure cairo returns a surface in an error state
// and not null, so callers must check ok() before using the size, and the destructor can release
// it either way. Copies are barred because two owners would release the same reference.
struct Surface {
    cairo_surface_t* s = nullptr;
    explicit Surface(const std::string& path)
        : s(cairo_image_surface_create_from_png(path.c_str())) {}
    ~Surface() { cairo_surface_destroy(s); }
    Surface(const Surface&) = delete;
    Surface& operator=(const Surface&) = delete;
    bool ok() const { return cairo_surface_status(s) == CAIRO_STATUS_SUCCESS; }
    int width() const { return cairo_image_surface_get_width(s); }
    int height() const { return cairo_image_surface_get_height(s); }
};

// Lets compositions name a picture without its extension. "table" becomes "table.jpg" if that
// record exists, else "table.png"; a name that matches neither, such as one already complete,
// comes back unchanged.
std::string record_key(const nlohmann::ordered_json& table, const std::string& name) {
    for (const char* ext : {".jpg", ".png"})
        if (table.contains(name + ext))
            return name + ext;
    return name;
}

// Returns a pointer into the cached table, or null. A missing record is reported to stderr, a
// missing catalogue is not. key_out is set only on success and receives the full name, which is
// also the picture's file name.
const nlohmann::ordered_json* find_record(Catalogues& cats, const std::string& scene,
                                          const std::string& image, std::string* key_out) {
    const nlohmann::ordered_json* table = cats.table(scene);
    if (!table)
        return nullptr;
    const std::string key = record_key(*table, image);
    if (!table->contains(key)) {
        std::cerr << "preview: no record " << scene << "/" << image << "\n";
        return nullptr;
    }
    if (key_out)
        *key_out = key;
    return &(*table)[key];
}

// Draws the layer's picture at its record's centre and size (or at the placing record's), plus
// the layer's offset and rotation.
void draw_layer(cairo_t* cr, Catalogues& cats, const Layer& layer) {
    std::string key;
    // The layer's own record is needed even when another one places it, since its key names the
    // picture file.
    const nlohmann::ordered_json* own = find_record(cats, layer.scene, layer.image, &key);
    const nlohmann::ordered_json* r =
        layer.place_scene.empty()
            ? own
            : find_record(cats, layer.place_scene, layer.place_image, nullptr);
    if (!own || !r)
        return;
    Surface img(cats.out() + "/images/" + layer.scene + "/" + key);
    if (!img.ok()) {
        std::cerr << "preview: no picture " << layer.scene << "/" << key << "\n";
        return;
    }
    const double w = r->value("img_width_px", 0.0), h = r->value("img_height_px", 0.0);
    // Percentages become frame units: 4.5 is 450 / 100 and 7.125 is 712.5 / 100, so a centre of 50
    // % by 50 % lands at (225, 356.25) before the offset.
    const double x = r->value("center_x_perc", 0.0) * 4.5 + layer.dx;
    const double y = r->value("center_y_perc", 0.0) * 7.125 + layer.dy;
    cairo_save(cr);
    // Cairo applies these to the picture in reverse: it is centred on the origin, scaled to the
    // record's size, turned about its centre and then moved into place. Scaling before the
    // rotation call would skew a picture whose two scales differ. A 200 pixel wide picture for a
    // 100 unit record is scaled by 0.5.
    cairo_translate(cr, x, y);
    cairo_rotate(cr, layer.rotation * M_PI / 180);
    cairo_scale(cr, w / img.width(), h / img.height());
    cairo_set_source_surface(cr, img.s, -img.width() / 2.0, -img.height() / 2.0);
    cairo_paint_with_alpha(cr, layer.alpha);
    cairo_restore(cr);
}

// Creates the target directory first, as cairo does not make missing directories itself.
void save(cairo_surface_t* s, const std::string& path) {
    fs::create_directories(fs::path(path).parent_path());
    cairo_surface_write_to_png(s, path.c_str());
}

// Renders one composition to <dir>/<name>.png. The height is rounded up from 712.5 to 713 so that
// the last half row is kept. A layer that cannot be drawn is skipped and the rest still appear.
void compose(Catalogues& cats, const Composition& c, const std::string& dir) {
    const int w = static_cast<int>(frame_w), h = static_cast<int>(std::ceil(frame_h));
    cairo_surface_t* s = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, w, h);
    cairo_t* cr = cairo_create(s);
    cairo_set_source_rgb(cr, 0.2, 0.2, 0.2);
    cairo_paint(cr);
    for (const Layer& layer : c.layers)
        draw_layer(cr, cats, layer);
    // Phone (x 25-425) and tablet (y 56-656) edges.
    cairo_set_source_rgba(cr, 1, 1, 1, 0.35);
    // Lines one unit wide centred on half coordinates cover exactly one pixel row or column, which
    // keeps the edges crisp.
    cairo_set_line_width(cr, 1);
    cairo_rectangle(cr, 25.5, 0.5, 400, h - 1);
    cairo_rectangle(cr, 0.5, 56.5, w - 1, 600);
    cairo_stroke(cr);
    cairo_destroy(cr);
    save(s, dir + "/" + c.name + ".png");
    cairo_surface_destroy(s);
}

// A placement record has no picture of its own (the game puts another picture there, and the
// generator writes every painted record's picture or fails): its cell shows the record's shape,
// dashed, labelled as a placement.
void placement_cell(cairo_t* cr, const nlohmann::ordered_json& record, double cx, double cy,
                    double room) {
    const double w = record.value("img_width_px", 0.0), h = record.value("img_height_px", 0.0);
    if (w > 0 && h > 0) {
        // Shrinks to fit but never enlarges. With room 112, a 224 x 56 record gets min(1, 0.5, 2)
        // = 0.5 and is drawn as 112 x 28.
        const double k = std::min({1.0, room / w, room / h});
        const double dash[] = {4, 3};
        cairo_save(cr);
        cairo_set_dash(cr, dash, 2, 0);
        cairo_set_line_width(cr, 1);
        cairo_set_source_rgb(cr, 0.85, 0.82, 0.95);
        cairo_rectangle(cr, std::round(cx - w * k / 2) + 0.5, std::round(cy - h * k / 2) + 0.5,
                        std::round(w * k) - 1, std::round(h * k) - 1);
        cairo_stroke(cr);
        cairo_restore(cr);
    }
    cairo_set_source_rgb(cr, 1, 0.9, 0.6);
    // Two centred lines of text: half the advance width is taken off cx, and the second value is
    // the baseline's offset from the cell's middle.
    for (const auto& [line, dy] : {std::pair{"placement", -2.0}, {"record", 9.0}}) {
        cairo_text_extents_t extents;
        cairo_text_extents(cr, line, &extents);
        cairo_move_to(cr, cx - extents.x_advance / 2, cy + dy);
        cairo_show_text(cr, line);
    }
}

// Draws a grid with one cell per record, in catalogue order, ten to a row. A missing or empty
// catalogue produces no sheet.
void contact_sheet(Catalogues& cats, const std::string& scene, const std::string& dir) {
    const nlohmann::ordered_json* table = cats.table(scene);
    if (!table || table->empty())
        return;
    constexpr int cell = 120, cols = 10, label = 14;
    const int n = static_cast<int>(table->size());
    // Integer division rounded up: 23 records give 32 / 10 = 3 rows.
    const int rows = (n + cols - 1) / cols;
    cairo_surface_t* s =
        cairo_image_surface_create(CAIRO_FORMAT_ARGB32, cols * cell, rows * (cell + label));
    cairo_t* cr = cairo_create(s);
    cairo_set_source_rgb(cr, 0.36, 0.34, 0.42);
    cairo_paint(cr);
    cairo_select_font_face(cr, "sans", CAIRO_FONT_SLANT_NORMAL, CAIRO_FONT_WEIGHT_NORMAL);
    cairo_set_font_size(cr, 9);
    int i = 0;
    for (const auto& [key, record] : table->items()) {
        // Column from the remainder, row from the integer quotient: i = 12 gives column 2, row 1,
        // so (240, 134), as a row is 120 for the picture plus 14 for the label.
        const double x0 = (i % cols) * cell, y0 = (i / cols) * (cell + label);
        ++i;
        Surface img(cats.out() + "/images/" + scene + "/" + key);
        if (img.ok()) {
            // Leaves a margin of 4 on each side and never enlarges small pictures.
            const double k =
                std::min({1.0, (cell - 8.0) / img.width(), (cell - 8.0) / img.height()});
            cairo_save(cr);
            cairo_translate(cr, x0 + cell / 2.0, y0 + cell / 2.0);
            cairo_scale(cr, k, k);
            cairo_set_source_surface(cr, img.s, -img.width() / 2.0, -img.height() / 2.0);
            cairo_paint(cr);
            cairo_restore(cr);
        } else {
            placement_cell(cr, record, x0 + cell / 2.0, y0 + cell / 2.0, cell - 8.0);
        }
        cairo_set_source_rgb(cr, 1, 1, 1);
        // The baseline lies 10 below the picture area, inside the label strip. Names are cut to 24
        // bytes to limit how far they run into the next cell.
        cairo_move_to(cr, x0 + 3, y0 + cell + 10);
        cairo_show_text(cr, key.substr(0, 24).c_str());
    }
    cairo_destroy(cr);
    save(s, dir + "/" + scene + "_sheet.png");
    cairo_surface_destroy(s);
}

}  // namespace

// Must run after the pictures and catalogues have been written to out_dir. One Catalogues serves
// both loops, so the compositions reuse the tables that the contact sheets have loaded.
void generate_previews(const std::string& out_dir) {
    Catalogues cats(out_dir);
    const std::string dir = out_dir + "/previews";
    for (const char* scene : {"home", "spa", "makeup", "dressup", "misc", "show", "brushes"})
        contact_sheet(cats, scene, dir);
    for (const Composition& c : preview_compositions(out_dir))
        compose(cats, c, dir);
}

}  // namespace content
