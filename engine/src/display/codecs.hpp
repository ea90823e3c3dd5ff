// Picture codecs behind decode_image_* and write_*.
#pragma once

#include <cstdio>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "engine/raster.hpp"

namespace engine::detail {

// Where a decoder reads its bytes from: memory, or an open regular file.
struct ByteSource {
    const unsigned char* data = nullptr;
    size_t size = 0, pos = 0;
    std::FILE* file = nullptr;
    // Copies up to `n` bytes into `out`; answers how many there were.
    size_t read(void* out, size_t n);
};

// Why a w x h picture is refused, or nullptr when it may be decoded.
const char* size_refusal(uint64_t width, uint64_t height);

// Premultiplied ARGB rows in, top to bottom; the picture reduced by a whole factor out, each
// pixel the mean of its box (boxes on the right and bottom edges may be partial).
class Shrinker {
  public:
    Shrinker(int width, int height, int factor);
    void add_row(const uint32_t* row);
    std::shared_ptr<Raster> take();

  private:
    void emit_row();
    int width_, factor_, rows_ = 0, out_y_ = 0;
    std::shared_ptr<Raster> out_;
    std::vector<uint64_t> sums_;  // four channels per output pixel
};

// Straight RGBA bytes (as libpng and libjpeg hand them) to premultiplied ARGB, in place.
void rgba_to_premultiplied(uint32_t* pixels, size_t count);

DecodeResult decode_png(ByteSource& source, DecodeFit fit);
DecodeResult decode_jpeg(ByteSource& source, DecodeFit fit);
std::optional<std::string> png_bytes(const Raster& raster, bool on_one_thread = false);
// The pixels a full-size decode of png_bytes(raster) gives, without encoding: the same rounding
// of the colours to straight alpha and back.
std::shared_ptr<Raster> png_round_trip(const Raster& raster);
bool encode_png_file(const Raster& raster, const std::string& path);
bool encode_jpeg_file(const Raster& raster, const std::string& path, int quality);

}  // namespace engine::detail
