// Writing a scene catalogue: each record's picture is painted by a function at the variant's own
// resolution (scale 1, 2 and 4 pixels per base unit), never upscaled. Where a record stands and
// how large its picture is comes from the scene's layout file, never from the code.
#pragma once

#include <cairo.h>

#include <functional>
#include <map>
#include <string>
#include <vector>

#include "content/layout.hpp"

namespace content {

// Paints into a context already scaled so that one unit is one base pixel; (0,0) is the
// picture's top-left, (width, height) its bottom-right (the record's size in the layout).
using Painter = std::function<void(cairo_t* cr, double width, double height)>;

struct Record {
    std::string key;  // file name with extension: "background.png", "button_ruby.png"
    Painter paint;    // empty: a placement record, with no picture file
};

class Jobs;

// Where the generator reads the layouts and writes the resource directory.
struct Site {
    std::string out_dir;     // the resource directory
    std::string layout_dir;  // content/layout: one <scene>.json per catalogue
    // Where pictures go to be painted, once every writer is through (jobs.hpp); none: each is
    // painted at once.
    Jobs* jobs = nullptr;
};

class Catalogue {
  public:
    // Reads the scene's layout file (throws when it is missing or malformed).
    Catalogue(const Site& site, std::string scene);
    const std::string& scene() const { return scene_; }
    // A record with its picture, or (no painter) a placement record that only gives a place and
    // a size to a picture the game takes from elsewhere.
    void add(Record record);
    void place(const std::string& key) { add({key, nullptr}); }
    // The layout of a record; throws when the layout file lacks it.
    const Placement& placement(const std::string& key) const;
    // Writes json/<scene>.json (records in the layout file's order) and images/<scene>/<key> at
    // the three variants. Throws, writing nothing, unless the code's records and the layout
    // file's name the same keys.
    void write() const;

  private:
    Site site_;
    std::string layout_path_, scene_;
    Layout layout_;
    std::map<std::string, Painter> records_;
    std::vector<std::string> duplicates_;
};

// Hands `job` to the site's jobs, `size` telling roughly how much work it is (pixels to paint),
// or runs it at once when the site has none.
void run_job(const Site& site, double size, std::function<void()> job);

// One picture written at the three variants under `dir` ("name.png" -> name@2x.png, name@4x.png);
// `name` carries its extension (pictures are written as PNG).
void write_variants(const Site& site, const std::string& dir, const std::string& name, double width,
                    double height, const Painter& paint);
// One picture at exactly `scale` pixels per unit to `path`.
void write_picture(const Site& site, const std::string& path, double width, double height,
                   double scale, const Painter& paint);
std::string variant_name(const std::string& name, int scale);  // "a.png", 2 -> "a@2x.png"

// Writes a JSON document with a stable layout (same bytes every run).
void write_json_file(const std::string& path, const std::string& text);

}  // namespace content
