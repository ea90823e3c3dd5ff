/*
 * Turns PNG and JPEG data into rasters, and rasters into files or PNG bytes. Both decode entries
 * wrap their input in a ByteSource and hand it to decode_source, which picks the decoder from the
 * leading bytes, not from the file's name. The detail helpers serve decoding: a size check, the
 * conversion of RGBA bytes, and a Shrinker that is given rows top to bottom and finished with
 * take().
 */
#include <algorithm>
#include <cmath>
#include <cstring>

#include "codecs.hpp"
#include "engine/files.hpp"

namespace engine {

namespace detail {

// Can return less than n near the end of the data, and 0 once it is used up; both kinds of source
// go on from where the last read stopped.
size_t ByteSource::read(void* out, size_t n) {
    if (file)
        return std::fread(out, 1, n, file);
    const size_t count = std::min(n, size - pos);
    if (count > 0)
        std::memcpy(out, data + pos, count);
    pos += count;
    return count;
}

// Null means the size is acceptable. The sides are bounded before they are multiplied.
const char* size_refusal(uint64_t width, uint64_t height) {
    if (width == 0 || height == 0)
        return "picture has no pixels";
    if (width > uint64_t(max_picture_side) || height > uint64_t(max_picture_side) ||
        width * height > max_picture_pixels)
        return "picture is too large";
    return nullptr;
}

// Sizes round up so that leftover pixels get a cell: width 10 with factor 4 gives 3 columns, the
// last covering 2 pixels. The initializers read factor_ and out_, so those must be declared ahead
// of the members built from them.
Shrinker::Shrinker(int width, int height, int factor)
    : width_(width),
      factor_(std::max(1, factor)),
      out_(std::make_shared<Raster>((width + factor_ - 1) / factor_,
                                    (height + factor_ - 1) / factor_)),
      sums_(size_t(out_->width()) * 4, 0) {}

// Adds each pixel's four channels to the sums of its output column; a full band of factor_ rows is
// written out at once.
void Shrinker::add_row(const uint32_t* row) {
    for (int x = 0; x < width_; ++x) {
        const uint32_t p = row[x];
        uint64_t* sum = &sums_[size_t(x / factor_) * 4];
        sum[0] += p >> 24, sum[1] += (p >> 16) & 0xff, sum[2] += (p >> 8) & 0xff,
            sum[3] += p & 0xff;
    }
    if (++rows_ == factor_)
        emit_row();
}

void Shrinker::emit_row() {
    if (rows_ == 0 || out_y_ >= out_->height())
        return;
    uint32_t* out = out_->data() + size_t(out_y_) * out_->width();
    for (int x = 0; x < out_->width(); ++x) {
        // Edge cells divide by the pixels they really hold: for width 10 and factor 4, column 2
        // has min(4, 10 - 8) = 2 columns, so 4 rows make n = 8. Adding n / 2 rounds to nearest.
        const uint64_t columns = uint64_t(std::min(factor_, width_ - x * factor_));
        const uint64_t n = columns * uint64_t(rows_);
        const uint64_t* sum = &sums_[size_t(x) * 4];
        const auto mean = [&](int c) { return uint32_t((sum[c] + n / 2) / n); };
        out[x] = mean(0) << 24 | mean(1) << 16 | mean(2) << 8 | mean(3);
    }
    std::fill(sums_.begin(), sums_.end(), 0);
    rows_ = 0;
    ++out_y_;
}

// Gives the raster away, so no row may be added afterwards.
std::shared_ptr<Raster> Shrinker::take() {
    emit_row();  // the last, partial band
    return std::move(out_);
}

void rgba_to_premultiplied(uint32_t* pixels, size_t count) {
    for (size_t i = 0; i < count; ++i) {
        unsigned char bytes[4];
        // Copying the bytes out reads them as R, G, B, A on either byte order, while the result is
        // a native ARGB word.
        std::memcpy(bytes, &pixels[i], 4);
        const uint32_t a = bytes[3];
        // Scales by alpha with rounding: colour 200 at alpha 128 gives (25600 + 127) / 255 = 100.
        const auto pm = [a](uint32_t c) { return (c * a + 127) / 255; };
        pixels[i] = a << 24 | pm(bytes[0]) << 16 | pm(bytes[1]) << 8 | pm(bytes[2]);
    }
}

}  // namespace detail

// The largest whole reduction that leaves both sides at least as big as the fit: 4000x3000 for
// 1000x500 gives min(4, 6) = 4. A fit without a positive size means no reduction.
int decode_factor(int width, int height, DecodeFit fit) {
    if (fit.width <= 0 || fit.height <= 0 || width <= 0 || height <= 0)
        return 1;
    return std::max(1, std::min(width / fit.width, height / fit.height));
}

namespace {

DecodeResult decode_source(detail::ByteSource& source, DecodeFit fit) {
    unsigned char magic[4] = {};
    const size_t got = source.read(magic, sizeof magic);
    // The decoder reads the signature again itself, so the source goes back to its start.
    if (source.file)
        std::rewind(source.file);
    else
        source.pos = 0;
    if (got < sizeof magic)
        return {nullptr, "not a picture file"};
    if (magic[0] == 0x89 && std::memcmp(magic + 1, "PNG", 3) == 0)
        return detail::decode_png(source, fit);
    if (magic[0] == 0xff && magic[1] == 0xd8)
        return detail::decode_jpeg(source, fit);
    return {nullptr, "not a PNG or JPEG file"};
}

}  // namespace

DecodeResult decode_image_memory(const void* data, size_t size, DecodeFit fit) {
    if (!data)
        return {nullptr, "not a picture file"};
    // The source only points at the caller's bytes, which must stay valid until decoding returns.
    detail::ByteSource source{static_cast<const unsigned char*>(data), size};
    return decode_source(source, fit);
}

// Read from the file as the decoder goes: the file's size never decides the memory taken.
DecodeResult decode_image_file(const std::string& path, DecodeFit fit) {
    std::string error;
    FilePtr file = open_regular_file(path, &error);
    if (!file)
        return {nullptr, error};
    detail::ByteSource source;
    // Borrowed: `file` keeps the handle open until the result is ready.
    source.file = file.get();
    DecodeResult result = decode_source(source, fit);
    if (!result.raster)
        result.error = path + ": " + result.error;
    return result;
}

std::optional<std::string> encode_png(const Raster& raster, bool on_one_thread) {
    return detail::png_bytes(raster, on_one_thread);
}

bool write_png(const Raster& raster, const std::string& path) {
    return detail::encode_png_file(raster, path);
}

bool write_jpeg(const Raster& raster, const std::string& path, double quality) {
    // Maps 0..1 to whole percents, so 0.85 becomes 85; the encoder is given at least 1.
    const int q = int(std::lround(std::clamp(quality, 0.0, 1.0) * 100));
    return detail::encode_jpeg_file(raster, path, std::max(1, q));
}

}  // namespace engine
