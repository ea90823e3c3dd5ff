#include "content/catalogue.hpp"

#include <cairo.h>

#include <cmath>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <nlohmann/json.hpp>
#include <stdexcept>

namespace content {
namespace fs = std::filesystem;

Catalogue::Catalogue(std::string out_dir, std::string scene)
    : out_dir_(std::move(out_dir)), scene_(std::move(scene)) {}

Record& Catalogue::add(Record record) {
    records_.push_back(std::move(record));
    return records_.back();
}

static double round4(double v) {
    return std::round(v * 10000.0) / 10000.0;
}

void Catalogue::write() const {
    nlohmann::ordered_json table = nlohmann::ordered_json::object();
    const std::string image_dir = out_dir_ + "/images/" + scene_;
    for (const Record& r : records_) {
        table[r.key] = {{"img_width_px", r.width},
                        {"img_height_px", r.height},
                        {"center_x_perc", round4(r.center_x / 4.5)},
                        {"center_y_perc", round4(r.center_y / 7.125)}};
        if (r.paint)
            write_variants(image_dir, r.key, r.width, r.height, r.paint);
    }
    write_json_file(out_dir_ + "/json/" + scene_ + ".json", table.dump(2));
}

std::string variant_name(const std::string& name, int scale) {
    if (scale == 1)
        return name;
    const auto dot = name.rfind('.');
    const std::string suffix = "@" + std::to_string(scale) + "x";
    return dot == std::string::npos ? name + suffix
                                    : name.substr(0, dot) + suffix + name.substr(dot);
}

void write_variants(const std::string& dir, const std::string& name, double width, double height,
                    const Painter& paint) {
    for (int scale : {1, 2, 4})
        write_picture(dir + "/" + variant_name(name, scale), width, height, scale, paint);
}

void write_picture(const std::string& path, double width, double height, double scale,
                   const Painter& paint) {
    fs::create_directories(fs::path(path).parent_path());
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

void write_json_file(const std::string& path, const std::string& text) {
    fs::create_directories(fs::path(path).parent_path());
    const std::string tmp = path + ".tmp";
    {
        std::ofstream out(tmp, std::ios::binary);
        out << text << "\n";
        if (!out)
            throw std::runtime_error("cannot write " + path);
    }
    fs::rename(tmp, path);
}

}  // namespace content
