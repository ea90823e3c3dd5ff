// Writing a scene catalogue: each record's picture is painted by a function at the variant's own
// resolution (scale 1, 2 and 4 pixels per base unit), never upscaled.
#pragma once

#include <cairo.h>

#include <functional>
#include <string>
#include <vector>

namespace content {

// Paints into a context already scaled so that one unit is one base pixel; (0,0) is the
// picture's top-left, (width, height) its bottom-right.
using Painter = std::function<void(cairo_t* cr, double width, double height)>;

struct Record {
    std::string key;               // file name with extension: "background.png", "button_ruby.png"
    double width = 0, height = 0;  // base pixels = content units
    double center_x = 0, center_y = 0;  // layout-frame units (frame 450 x 712.5)
    Painter paint;                      // empty: record only, no picture file
};

class Catalogue {
  public:
    Catalogue(std::string out_dir, std::string scene);
    const std::string& scene() const { return scene_; }
    Record& add(Record record);
    const std::vector<Record>& records() const { return records_; }
    // Writes json/<scene>.json (records in insertion order) and images/<scene>/<key> at the
    // three variants.
    void write() const;

  private:
    std::string out_dir_, scene_;
    std::vector<Record> records_;
};

// One picture written at the three variants under `dir` ("name.png" -> name@2x.png, name@4x.png);
// `name` carries its extension (pictures are written as PNG).
void write_variants(const std::string& dir, const std::string& name, double width, double height,
                    const Painter& paint);
// One picture at exactly `scale` pixels per unit to `path`.
void write_picture(const std::string& path, double width, double height, double scale,
                   const Painter& paint);
std::string variant_name(const std::string& name, int scale);  // "a.png", 2 -> "a@2x.png"

// Writes a JSON document with a stable layout (same bytes every run).
void write_json_file(const std::string& path, const std::string& text);

}  // namespace content
