#include <algorithm>
#include <cmath>
#include <cstring>
#include <fstream>
#include <iterator>
#include <vector>

#include "codecs.hpp"

namespace engine {

namespace {
constexpr size_t max_file_size = size_t(512) << 20;
}

DecodeResult decode_image_memory(const void* data, size_t size) {
    if (!data || size < 4)
        return {nullptr, "not a picture file"};
    const auto* bytes = static_cast<const unsigned char*>(data);
    if (bytes[0] == 0x89 && std::memcmp(bytes + 1, "PNG", 3) == 0)
        return detail::decode_png(data, size);
    if (bytes[0] == 0xff && bytes[1] == 0xd8)
        return detail::decode_jpeg(data, size);
    return {nullptr, "not a PNG or JPEG file"};
}

DecodeResult decode_image_file(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    if (!in)
        return {nullptr, "cannot open " + path};
    in.seekg(0, std::ios::end);
    const auto length = in.tellg();
    if (length < 0 || size_t(length) > max_file_size)
        return {nullptr, "cannot read " + path};
    in.seekg(0);
    std::vector<char> bytes(static_cast<size_t>(length));
    if (!in.read(bytes.data(), length))
        return {nullptr, "cannot read " + path};
    DecodeResult result = decode_image_memory(bytes.data(), bytes.size());
    if (!result.raster)
        result.error = path + ": " + result.error;
    return result;
}

bool write_png(const Raster& raster, const std::string& path) {
    return detail::encode_png_file(raster, path);
}

bool write_jpeg(const Raster& raster, const std::string& path, double quality) {
    const int q = int(std::lround(std::clamp(quality, 0.0, 1.0) * 100));
    return detail::encode_jpeg_file(raster, path, std::max(1, q));
}

}  // namespace engine
