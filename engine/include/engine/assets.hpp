// Loading pictures by path with image variants ("x.png" from "x@2x.png" when that variant is
// active and exists) and a raster cache that never serves a file rewritten since it was read.
#pragma once

#include <functional>
#include <memory>
#include <optional>
#include <string>

#include "engine/display.hpp"
#include "engine/raster.hpp"
#include "engine/screen.hpp"

namespace engine {

class Assets {
  public:
    Assets(const Screen& screen, std::string resource_dir, std::string temp_dir);

    const std::string& resource_dir() const { return resource_dir_; }
    const std::string& temp_dir() const { return temp_dir_; }
    // Console line for failures (missing or corrupt file); set by the runtime.
    std::function<void(const std::string&)> on_log;

    enum class Dir { resource, temp };
    std::string full_path(const std::string& relative, Dir dir) const;

    // Raster of a picture file, its variant chosen by the screen; null with a log line when
    // missing or corrupt.
    std::shared_ptr<const Raster> load_raster(const std::string& relative, Dir dir = Dir::resource);
    // A new image shown at width x height content units; null when the file cannot be read. A
    // file at least twice that size on the device is decoded reduced (see DecodeFit).
    std::unique_ptr<Image> new_image(const std::string& relative, double width, double height,
                                     Dir dir = Dir::resource);
    // A mask from exactly that file (no variant lookup: the caller picks the variant).
    std::optional<Mask> new_mask(const std::string& relative, Dir dir = Dir::resource);

  private:
    struct Cache;
    std::shared_ptr<const Raster> read_file(const std::string& path, const char* what,
                                            DecodeFit fit);
    // The variant's path when that file exists, else the plain path.
    std::string variant_path(const std::string& relative, Dir dir) const;
    const Screen& screen_;
    std::string resource_dir_, temp_dir_;
    std::shared_ptr<Cache> cache_;
};

}  // namespace engine
