#include <png.h>

#include <csetjmp>
#include <cstdio>
#include <cstring>
#include <vector>

#include "codecs.hpp"

namespace engine::detail {
namespace {

constexpr png_uint_32 max_side = 16384;
constexpr uint64_t max_pixels = uint64_t(64) << 20;

struct Reader {
    const png_byte* data;
    size_t size;
    size_t pos;
    char error[160];
};

void read_bytes(png_structp png, png_bytep out, size_t n) {
    auto* r = static_cast<Reader*>(png_get_io_ptr(png));
    if (r->size - r->pos < n)
        png_error(png, "file is truncated");
    std::memcpy(out, r->data + r->pos, n);
    r->pos += n;
}

void on_error(png_structp png, png_const_charp message) {
    auto* r = static_cast<Reader*>(png_get_error_ptr(png));
    std::snprintf(r->error, sizeof r->error, "%s", message);
    png_longjmp(png, 1);
}

void on_warning(png_structp, png_const_charp) {}

// The libpng calls live in functions without C++ objects, since errors arrive by longjmp.
bool read_header(png_structp png, png_infop info, png_uint_32* w, png_uint_32* h) {
    if (setjmp(png_jmpbuf(png)))
        return false;
    png_set_user_limits(png, max_side, max_side);
    png_read_info(png, info);
    int depth = 0, colour = 0;
    png_get_IHDR(png, info, w, h, &depth, &colour, nullptr, nullptr, nullptr);
    if (uint64_t(*w) * *h > max_pixels)
        png_error(png, "picture is too large");
    png_set_expand(png);
    if (depth == 16)
        png_set_scale_16(png);
    if (colour == PNG_COLOR_TYPE_GRAY || colour == PNG_COLOR_TYPE_GRAY_ALPHA)
        png_set_gray_to_rgb(png);
    png_set_add_alpha(png, 0xff, PNG_FILLER_AFTER);
    png_set_interlace_handling(png);
    png_read_update_info(png, info);
    return png_get_rowbytes(png, info) == size_t(*w) * 4;
}

bool read_rows(png_structp png, png_infop info, png_bytepp rows) {
    if (setjmp(png_jmpbuf(png)))
        return false;
    png_read_image(png, rows);
    png_read_end(png, info);
    return true;
}

void to_premultiplied(const std::vector<png_byte>& rgba, Raster& out) {
    uint32_t* dst = out.data();
    const size_t n = size_t(out.width()) * out.height();
    for (size_t i = 0; i < n; ++i) {
        const uint32_t r = rgba[4 * i], g = rgba[4 * i + 1], b = rgba[4 * i + 2],
                       a = rgba[4 * i + 3];
        auto pm = [a](uint32_t c) { return (c * a + 127) / 255; };
        dst[i] = a << 24 | pm(r) << 16 | pm(g) << 8 | pm(b);
    }
}

}  // namespace

DecodeResult decode_png(const void* data, size_t size) {
    Reader reader{static_cast<const png_byte*>(data), size, 0, "corrupt PNG"};
    if (size < 8 || png_sig_cmp(reader.data, 0, 8) != 0)
        return {nullptr, "not a PNG file"};
    png_structp png = png_create_read_struct(PNG_LIBPNG_VER_STRING, &reader, on_error, on_warning);
    if (!png)
        return {nullptr, "out of memory"};
    png_infop info = png_create_info_struct(png);
    png_set_read_fn(png, &reader, read_bytes);
    png_uint_32 w = 0, h = 0;
    DecodeResult result;
    if (info && read_header(png, info, &w, &h)) {
        std::vector<png_byte> rgba(size_t(w) * h * 4);
        std::vector<png_bytep> rows(h);
        for (png_uint_32 y = 0; y < h; ++y)
            rows[y] = rgba.data() + size_t(y) * w * 4;
        if (read_rows(png, info, rows.data())) {
            auto raster = std::make_shared<Raster>(int(w), int(h));
            to_premultiplied(rgba, *raster);
            result.raster = std::move(raster);
        }
    }
    if (!result.raster)
        result.error = reader.error;
    png_destroy_read_struct(&png, info ? &info : nullptr, nullptr);
    return result;
}

namespace {

struct Writer {
    std::FILE* file;
    char error[160];
};

void on_write_error(png_structp png, png_const_charp message) {
    auto* w = static_cast<Writer*>(png_get_error_ptr(png));
    std::snprintf(w->error, sizeof w->error, "%s", message);
    png_longjmp(png, 1);
}

bool write_rows(png_structp png, png_infop info, int w, int h, png_bytepp rows) {
    if (setjmp(png_jmpbuf(png)))
        return false;
    png_set_IHDR(png, info, png_uint_32(w), png_uint_32(h), 8, PNG_COLOR_TYPE_RGB_ALPHA,
                 PNG_INTERLACE_NONE, PNG_COMPRESSION_TYPE_DEFAULT, PNG_FILTER_TYPE_DEFAULT);
    png_set_compression_level(png, 3);
    png_write_info(png, info);
    png_write_image(png, rows);
    png_write_end(png, info);
    return true;
}

bool write_png_stream(const Raster& raster, std::FILE* file) {
    const int w = raster.width(), h = raster.height();
    std::vector<png_byte> rgba(size_t(w) * h * 4);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            const Raster::Rgba p = raster.rgba(x, y);
            png_byte* out = &rgba[(size_t(y) * w + x) * 4];
            out[0] = p.r, out[1] = p.g, out[2] = p.b, out[3] = p.a;
        }
    std::vector<png_bytep> rows(h);
    for (int y = 0; y < h; ++y)
        rows[y] = rgba.data() + size_t(y) * w * 4;
    Writer writer{file, ""};
    png_structp png =
        png_create_write_struct(PNG_LIBPNG_VER_STRING, &writer, on_write_error, on_warning);
    if (!png)
        return false;
    png_infop info = png_create_info_struct(png);
    bool ok = false;
    if (info) {
        png_init_io(png, file);
        ok = write_rows(png, info, w, h, rows.data());
    }
    png_destroy_write_struct(&png, info ? &info : nullptr);
    return ok;
}

}  // namespace

bool encode_png_file(const Raster& raster, const std::string& path) {
    if (raster.width() <= 0 || raster.height() <= 0)
        return false;
    return write_atomically(path, [&](const std::string& temp) {
        std::FILE* file = std::fopen(temp.c_str(), "wb");
        if (!file)
            return false;
        const bool ok = write_png_stream(raster, file);
        return std::fclose(file) == 0 && ok;
    });
}

}  // namespace engine::detail
