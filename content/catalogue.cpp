/*
 * Checks one scene's generated records against its layout file, then writes the scene's JSON table
 * and sends its pictures off to be painted. Records collect under their keys until write(), which
 * compares both sets of keys before it touches the disk. From there each picture passes through
 * write_variants, write_picture and run_job to paint_picture, at once or later on the site's jobs.
 * Files are written under a temporary name and renamed into place.
 */
#include "content/catalogue.hpp"

#include "content/jobs.hpp"

#include <cairo.h>

#include <cmath>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <nlohmann/json.hpp>
#include <stdexcept>

namespace content {
namespace fs = std::filesystem;

// Members initialise in the order the header declares them, and this depends on it: layout_path_
// reads `scene` before scene_ moves from it, and layout_ is read from the finished path.
Catalogue::Catalogue(const Site& site, std::string scene)
    : site_(site),
      layout_path_(layout_file(site.layout_dir, scene)),
      scene_(std::move(scene)),
      layout_(Layout::read(layout_path_)) {}

void Catalogue::add(Record record) {
    // The key is copied, not moved, because a repeat still needs it below. The first painter for a
    // key stays; the repeat is only noted for write() to report.
    if (!records_.emplace(record.key, std::move(record.paint)).second)
        duplicates_.push_back(record.key);
}

const Placement& Catalogue::placement(const std::string& key) const {
    if (const Placement* p = layout_.find(key))
        return *p;
    throw std::runtime_error(layout_path_ + " has no record " + key);
}

void Catalogue::write() const {
    // Every mismatch is gathered before throwing, so one run shows them all.
    std::string errors;
    for (const std::string& key : duplicates_)
        errors += "\n  " + key + " is made twice";
    for (const auto& [key, paint] : records_)
        if (!layout_.find(key))
            errors += "\n  " + key + " has no place in the layout";
    for (const auto& [key, placement] : layout_.records())
        if (!records_.count(key))
            errors += "\n  " + key + " is in the layout but the generator makes no such record";
    if (!errors.empty())
        throw std::runtime_error("catalogue " + scene_ + " and " + layout_path_ + errors);

    nlohmann::ordered_json table = nlohmann::ordered_json::object();
    const std::string image_dir = site_.out_dir + "/images/" + scene_;
    for (const auto& [key, p] : layout_.records()) {
        table[key] = placement_json(p);
        // An empty painter tests false: the record gets its table entry but no picture. The checks
        // above guarantee that at() finds the key.
        if (const Painter& paint = records_.at(key))
            write_variants(site_, image_dir, key, p.width, p.height, paint);
    }
    write_json_file(site_.out_dir + "/json/" + scene_ + ".json", table.dump(2));
}

std::string variant_name(const std::string& name, int scale) {
    if (scale == 1)
        return name;
    const auto dot = name.rfind('.');
    const std::string suffix = "@" + std::to_string(scale) + "x";
    return dot == std::string::npos ? name + suffix
                                    : name.substr(0, dot) + suffix + name.substr(dot);
}

void write_variants(const Site& site, const std::string& dir, const std::string& name, double width,
                    double height, const Painter& paint) {
    for (int scale : {1, 2, 4})
        write_picture(site, dir + "/" + variant_name(name, scale), width, height, scale, paint);
}

namespace {

void paint_picture(const std::string& path, double width, double height, double scale,
                   const Painter& paint) {
    // Each variant rounds its own pixel size, halves away from zero: a width of 12.5 gives 13, 25
    // and 50 pixels at scales 1, 2 and 4.
    const int w = static_cast<int>(std::lround(width * scale));
    const int h = static_cast<int>(std::lround(height * scale));
    cairo_surface_t* surface = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, w, h);
    cairo_t* cr = cairo_create(surface);
    cairo_scale(cr, scale, scale);
    paint(cr, width, height);
    cairo_destroy(cr);
    cairo_surface_flush(surface);
    const std::string tmp = path + ".tmp";
    const bool ok = cairo_surface_write_to_png(surface, tmp.c_str()) == CAIRO_STATUS_SUCCESS;
    cairo_surface_destroy(surface);
    if (!ok)
        throw std::runtime_error("cannot write " + path);
    fs::rename(tmp, path);
}

}  // namespace

void write_picture(const Site& site, const std::string& path, double width, double height,
                   double scale, const Painter& paint) {
    fs::create_directories(fs::path(path).parent_path());
    // The job may run after this call has returned, so it captures copies. Whatever a painter
    // itself refers to must live until the jobs have run.
    run_job(site, width * height * scale * scale, [path, width, height, scale, paint] {
        paint_picture(path, width, height, scale, paint);
    });
}

void run_job(const Site& site, double size, std::function<void()> job) {
    if (site.jobs)
        site.jobs->add(size, std::move(job));
    else
        job();
}

void write_json_file(const std::string& path, const std::string& text) {
    fs::create_directories(fs::path(path).parent_path());
    const std::string tmp = path + ".tmp";
    {
        // Binary mode keeps the newline a single byte on every platform. The block closes the
        // stream before the rename.
        std::ofstream out(tmp, std::ios::binary);
        out << text << "\n";
        if (!out)
            throw std::runtime_error("cannot write " + path);
    }
    fs::rename(tmp, path);
}

}  // namespace content
