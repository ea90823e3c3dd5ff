// What the scene previews show: each a list of catalogue pictures in drawing order.
#pragma once

#include <string>
#include <vector>

namespace content {

struct Layer {
    std::string scene, image;  // catalogue and picture name (with or without extension)
    double alpha = 1, dx = 0, dy = 0, rotation = 0;
    // When set, the picture is drawn at this record's centre and size instead of its own.
    std::string place_scene = {}, place_image = {};
};

struct Composition {
    std::string name;  // file name under previews/, without extension
    std::vector<Layer> layers;
};

// Every preview, built from the catalogues written under `out_dir`.
std::vector<Composition> preview_compositions(const std::string& out_dir);

}  // namespace content
