// Picture codecs behind decode_image_* and write_*.
#pragma once

#include <filesystem>
#include <string>

#include "engine/raster.hpp"

namespace engine::detail {

DecodeResult decode_png(const void* data, size_t size);
DecodeResult decode_jpeg(const void* data, size_t size);
bool encode_png_file(const Raster& raster, const std::string& path);
bool encode_jpeg_file(const Raster& raster, const std::string& path, int quality);

// Writes through `write` into a temporary name beside `path`, then renames it into place,
// so readers never see a half-written file.
template <class Write>
bool write_atomically(const std::string& path, Write write) {
    const std::string temp = path + ".part";
    std::error_code ec;
    if (!write(temp)) {
        std::filesystem::remove(temp, ec);
        return false;
    }
    std::filesystem::rename(temp, path, ec);
    if (ec)
        std::filesystem::remove(temp, ec);
    return !ec;
}

}  // namespace engine::detail
