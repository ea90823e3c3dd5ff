// Decoded pictures in memory, and reading and writing picture files.
#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace engine {

// Premultiplied ARGB32 in native byte order (cairo's CAIRO_FORMAT_ARGB32), row-major, starting
// transparent. Large pictures have memory mappings of their own, so that each one freed goes
// back to the system at once instead of leaving a hole in the heap.
class Raster {
  public:
    Raster(int width, int height);
    Raster(const Raster& other);
    Raster& operator=(const Raster&) = delete;
    int width() const { return width_; }
    int height() const { return height_; }
    int stride() const { return width_ * 4; }
    uint32_t* data() { return pixels_.get(); }
    const uint32_t* data() const { return pixels_.get(); }
    uint32_t pixel(int x, int y) const { return pixels_[size_t(y) * width_ + x]; }
    // Straight (non-premultiplied) RGBA 0..255 of one pixel.
    struct Rgba {
        uint8_t r, g, b, a;
    };
    Rgba rgba(int x, int y) const;
    // As a greyscale mask: grey level times alpha, 0..1, of the pixel under (x, y); 0 outside.
    double mask_value(double x, double y) const;

  private:
    struct Release {
        size_t bytes = 0;  // mapped when large (display/pixel_memory.hpp)
        void operator()(uint32_t* pixels) const;
    };
    static std::unique_ptr<uint32_t[], Release> allocate(size_t count);
    int width_, height_;
    std::unique_ptr<uint32_t[], Release> pixels_;
};

struct DecodeResult {
    std::shared_ptr<const Raster> raster;  // null on failure
    std::string error;
    int file_width = 0, file_height = 0;  // the picture's own size (the raster may be reduced)
};

// Pictures larger than this, on a side or in all, are refused from their header, before any
// pixel memory is taken.
inline constexpr int max_picture_side = 16384;
inline constexpr uint64_t max_picture_pixels = uint64_t(64) << 20;

// The device-pixel size a picture is shown at. A picture at least twice as large on both axes
// is reduced while it is decoded, by the largest whole factor that keeps it at least this
// large, so memory follows what is shown rather than what is in the file. 0: full size.
struct DecodeFit {
    int width = 0, height = 0;
};
// How many times smaller a w x h picture is decoded for `fit` (1: full size).
int decode_factor(int width, int height, DecodeFit fit);

// PNG (every colour type and bit depth) and JPEG; never throws, never crashes on bad data, and
// holds one copy of the pixels (the raster being filled) while it decodes.
DecodeResult decode_image_file(const std::string& path, DecodeFit fit = {});
DecodeResult decode_image_memory(const void* data, size_t size, DecodeFit fit = {});
// The bytes of a PNG file of the raster (what write_png writes); nullopt for an empty one.
// Its strips are deflated side by side, or on the calling thread alone (the same bytes) for work
// in the background, which leaves the other cores to the frames.
std::optional<std::string> encode_png(const Raster& raster, bool on_one_thread = false);
// Replace the file atomically (see files.hpp); false when it could not be written.
[[nodiscard]] bool write_png(const Raster& raster, const std::string& path);
bool write_jpeg(const Raster& raster, const std::string& path, double quality);  // quality 0..1

}  // namespace engine
