// Decoded pictures in memory, and reading and writing picture files.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace engine {

// Premultiplied ARGB32 in native byte order (cairo's CAIRO_FORMAT_ARGB32), row-major.
class Raster {
  public:
    Raster(int width, int height);
    int width() const { return width_; }
    int height() const { return height_; }
    int stride() const { return width_ * 4; }
    uint32_t* data() { return pixels_.data(); }
    const uint32_t* data() const { return pixels_.data(); }
    uint32_t pixel(int x, int y) const { return pixels_[size_t(y) * width_ + x]; }
    // Straight (non-premultiplied) RGBA 0..255 of one pixel.
    struct Rgba {
        uint8_t r, g, b, a;
    };
    Rgba rgba(int x, int y) const;
    // As a greyscale mask: grey level times alpha, 0..1, of the pixel under (x, y); 0 outside.
    double mask_value(double x, double y) const;

  private:
    int width_, height_;
    std::vector<uint32_t> pixels_;
};

struct DecodeResult {
    std::shared_ptr<const Raster> raster;  // null on failure
    std::string error;
};

// PNG (every colour type and bit depth) and JPEG; never throws, never crashes on bad data.
DecodeResult decode_image_file(const std::string& path);
DecodeResult decode_image_memory(const void* data, size_t size);
[[nodiscard]] bool write_png(const Raster& raster, const std::string& path);
bool write_jpeg(const Raster& raster, const std::string& path, double quality);  // quality 0..1

}  // namespace engine
