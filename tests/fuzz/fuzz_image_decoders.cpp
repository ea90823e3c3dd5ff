// The picture decoders: any bytes give a picture within the limits, or an error.
#include <cstdio>
#include <fstream>
#include <iterator>

#include "engine/raster.hpp"
#include "fuzz_loop.hpp"

namespace {

std::string encoded(bool jpeg) {
    engine::Raster picture(37, 21);
    for (int i = 0; i < 37 * 21; ++i)
        picture.data()[i] = 0xff000000u | uint32_t(i * 2654435761u >> 8);
    const std::string path = "fuzz_image_seed" + std::string(jpeg ? ".jpg" : ".png");
    if (!(jpeg ? engine::write_jpeg(picture, path, 0.7) : engine::write_png(picture, path)))
        return {};
    std::ifstream in(path, std::ios::binary);
    std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    std::remove(path.c_str());
    return bytes;
}

void check(const engine::DecodeResult& d) {
    if (d.raster && (d.raster->width() > engine::max_picture_side ||
                     d.raster->height() > engine::max_picture_side || d.raster->width() <= 0))
        fuzz::fail("a picture within the largest side");
    if (!d.raster && d.error.empty())
        fuzz::fail("a picture or the reason why not");
}

}  // namespace

std::vector<std::string> fuzz::extra_seeds() {
    return {encoded(true), encoded(false)};
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    check(engine::decode_image_memory(data, size));
    // Reduced on the way, as a picture shown far smaller than its file is.
    check(engine::decode_image_memory(data, size, {7, 5}));
    return 0;
}
