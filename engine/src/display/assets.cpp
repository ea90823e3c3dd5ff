#include "engine/assets.hpp"

#include <sys/stat.h>

#include <algorithm>
#include <cmath>
#include <unordered_map>

namespace engine {

namespace {

struct FileStamp {
    int64_t mtime_ns = 0;
    int64_t size = -1;
    uint64_t inode = 0;
    friend bool operator==(const FileStamp&, const FileStamp&) = default;
};

std::optional<FileStamp> stamp_of(const std::string& path) {
    struct stat st {};
    if (::stat(path.c_str(), &st) != 0 || !S_ISREG(st.st_mode))
        return std::nullopt;
    return FileStamp{int64_t(st.st_mtim.tv_sec) * 1000000000 + st.st_mtim.tv_nsec,
                     int64_t(st.st_size), uint64_t(st.st_ino)};
}

// "dir/x.png" with suffix "@2x" -> "dir/x@2x.png".
std::string with_suffix(const std::string& path, const std::string& suffix) {
    const size_t slash = path.find_last_of('/');
    const size_t dot = path.find_last_of('.');
    if (dot == std::string::npos || (slash != std::string::npos && dot < slash))
        return path + suffix;
    return path.substr(0, dot) + suffix + path.substr(dot);
}

}  // namespace

// Rasters are held weakly: a picture nobody shows any more is freed, and read again when needed.
// Each remembers the file's own size, since the raster may have been decoded reduced.
struct Assets::Cache {
    struct Entry {
        FileStamp stamp;
        std::weak_ptr<const Raster> raster;
        int file_width = 0, file_height = 0;
        // Whether the raster holds at least the detail a decode for `fit` would give.
        bool serves(const Raster& raster, DecodeFit fit) const {
            const int k = decode_factor(file_width, file_height, fit);
            return raster.width() >= (file_width + k - 1) / k &&
                   raster.height() >= (file_height + k - 1) / k;
        }
    };
    std::unordered_map<std::string, Entry> entries;
};

namespace {

// Device pixels of `units` content units, kept within what a picture may have.
int device_pixels(double units, double scale) {
    const double pixels = std::ceil(units * scale);
    if (!(pixels >= 1))
        return 0;
    return int(std::min(pixels, double(max_picture_side)));
}

}  // namespace

Assets::Assets(const Screen& screen, std::string resource_dir, std::string temp_dir)
    : screen_(screen),
      resource_dir_(std::move(resource_dir)),
      temp_dir_(std::move(temp_dir)),
      cache_(std::make_shared<Cache>()) {}

std::string Assets::full_path(const std::string& relative, Dir dir) const {
    const std::string& base = dir == Dir::resource ? resource_dir_ : temp_dir_;
    if (base.empty() || (!relative.empty() && relative.front() == '/'))
        return relative;
    return base.back() == '/' ? base + relative : base + "/" + relative;
}

// Serves the cached raster only while the file is unchanged since it was read, and only when it
// is at least as detailed as `fit` asks.
std::shared_ptr<const Raster> Assets::read_file(const std::string& path, const char* what,
                                                DecodeFit fit) {
    const auto stamp = stamp_of(path);
    if (!stamp) {
        if (on_log)
            on_log(std::string("Missing ") + what + " file: " + path);
        return nullptr;
    }
    auto& entry = cache_->entries[path];
    if (entry.stamp == *stamp)
        if (auto raster = entry.raster.lock(); raster && entry.serves(*raster, fit))
            return raster;
    DecodeResult decoded = decode_image_file(path, fit);
    if (!decoded.raster) {
        cache_->entries.erase(path);
        if (on_log)
            on_log(std::string("Unable to read ") + what + ": " + decoded.error);
        return nullptr;
    }
    entry = {*stamp, decoded.raster, decoded.file_width, decoded.file_height};
    return decoded.raster;
}

std::string Assets::variant_path(const std::string& relative, Dir dir) const {
    const std::string plain = full_path(relative, dir);
    if (const std::string suffix = screen_.image_suffix(); !suffix.empty()) {
        std::string variant = with_suffix(plain, suffix);
        if (stamp_of(variant))
            return variant;
    }
    return plain;
}

std::shared_ptr<const Raster> Assets::load_raster(const std::string& relative, Dir dir) {
    return read_file(variant_path(relative, dir), "picture", {});
}

std::unique_ptr<Image> Assets::new_image(const std::string& relative, double width, double height,
                                         Dir dir) {
    const double scale = screen_.pixel_scale();
    const DecodeFit fit{device_pixels(width, scale), device_pixels(height, scale)};
    auto raster = read_file(variant_path(relative, dir), "picture", fit);
    if (!raster)
        return nullptr;
    auto image =
        std::make_unique<Image>(std::move(raster), width, height, full_path(relative, dir));
    image->file_name = relative;
    return image;
}

std::optional<Mask> Assets::new_mask(const std::string& relative, Dir dir) {
    const std::string path = full_path(relative, dir);
    auto raster = read_file(path, "mask", {});
    if (!raster)
        return std::nullopt;
    Mask mask;
    mask.raster = std::move(raster);
    mask.path = path;
    return mask;
}

}  // namespace engine
