/*
 * Decodes a PNG from a byte source into a premultiplied raster, shrunk on the way when the fit
 * asks for it. decode_png checks the signature, read_header settles size and row layout, and then
 * either the whole picture is read into memory or rows pass singly through a Shrinker. Errors from
 * libpng jump back into whichever step is running, which returns false, and the message left in
 * Reader becomes the result's error. The header must be read first, since the buffers rely on its
 * four bytes per pixel.
 */
#include <png.h>

#include <csetjmp>
#include <cstdio>
#include <cstring>
#include <vector>

#include "codecs.hpp"
#include "engine/files.hpp"

namespace engine::detail {
namespace {

struct Reader {
    ByteSource* source;
    // Holds a default text until on_error replaces it, so a failure without a libpng message still
    // has one.
    char error[160];
};

void read_bytes(png_structp png, png_bytep out, size_t n) {
    auto* r = static_cast<Reader*>(png_get_io_ptr(png));
    // A short read has to end in png_error, as libpng takes a normal return to mean all `n` bytes
    // arrived.
    if (r->source->read(out, n) != n)
        png_error(png, "file is truncated");
}

void on_error(png_structp png, png_const_charp message) {
    auto* r = static_cast<Reader*>(png_get_error_ptr(png));
    std::snprintf(r->error, sizeof r->error, "%s", message);
    // Libpng doesn't allow an error handler to return. The jump lands in the latest setjmp, whose
    // function must still be running, so each reading step sets its own.
    png_longjmp(png, 1);
}

// Passed so that libpng doesn't print its warnings to stderr, as its default handler does.
void on_warning(png_structp, png_const_charp) {}

struct Header {
    png_uint_32 width = 0, height = 0;
    bool interlaced = false;
};

// The libpng calls live in functions without C++ objects, since errors arrive by longjmp.
// The size is checked here, from the header, before anything is allocated for the pixels.
bool read_header(png_structp png, png_infop info, Header* header) {
    if (setjmp(png_jmpbuf(png)))
        return false;
    png_set_user_limits(png, max_picture_side, max_picture_side);
    png_read_info(png, info);
    int depth = 0, colour = 0, interlace = 0;
    png_get_IHDR(png, info, &header->width, &header->height, &depth, &colour, &interlace, nullptr,
                 nullptr);
    // Raised as a libpng error so that the refusal takes the same way out, through on_error, as a
    // corrupt file.
    if (const char* refusal = size_refusal(header->width, header->height))
        png_error(png, refusal);
    header->interlaced = interlace != PNG_INTERLACE_NONE;
    // From here every kind of PNG is brought to 8-bit RGBA: palettes, low depths and transparency
    // chunks are expanded, 16-bit samples scaled down, grey widened, and 0xff added where there is
    // no alpha. These requests must precede png_read_update_info, which applies them to the row
    // size.
    png_set_expand(png);
    if (depth == 16)
        png_set_scale_16(png);
    if (colour == PNG_COLOR_TYPE_GRAY || colour == PNG_COLOR_TYPE_GRAY_ALPHA)
        png_set_gray_to_rgb(png);
    png_set_add_alpha(png, 0xff, PNG_FILLER_AFTER);
    png_set_interlace_handling(png);
    png_read_update_info(png, info);
    // Guards the row buffers: at width 100 libpng must write exactly 400 bytes per row.
    return png_get_rowbytes(png, info) == size_t(header->width) * 4;
}

bool read_image(png_structp png, png_infop info, png_bytepp rows) {
    if (setjmp(png_jmpbuf(png)))
        return false;
    png_read_image(png, rows);
    // Reads on to the end chunk, so a file cut off after its last pixel row fails too.
    png_read_end(png, info);
    return true;
}

// One row at a time into `row`, each handed to the shrinker before the next is read.
struct RowFeed {
    Shrinker* shrinker;
    uint32_t* row;
    size_t width;
};

// The row is converted in place; the next png_read_row overwrites it.
void feed_row(const RowFeed* feed) {
    rgba_to_premultiplied(feed->row, feed->width);
    feed->shrinker->add_row(feed->row);
}

bool read_rows(png_structp png, png_infop info, png_uint_32 height, const RowFeed* feed) {
    if (setjmp(png_jmpbuf(png)))
        return false;
    for (png_uint_32 y = 0; y < height; ++y) {
        png_read_row(png, reinterpret_cast<png_bytep>(feed->row), nullptr);
        feed_row(feed);
    }
    png_read_end(png, info);
    return true;
}

// The whole picture decoded into the raster's own memory, then converted in place. Interlaced
// pictures need every row at once, so they are shrunk, if at all, only afterwards.
std::shared_ptr<Raster> decode_whole(png_structp png, png_infop info, const Header& header,
                                     int factor) {
    // One uint32_t per pixel is just the room libpng's four bytes need, so no second buffer is
    // used.
    auto raster = std::make_shared<Raster>(int(header.width), int(header.height));
    std::vector<png_bytep> rows(header.height);
    for (png_uint_32 y = 0; y < header.height; ++y)
        rows[y] = reinterpret_cast<png_bytep>(raster->data() + size_t(y) * header.width);
    if (!read_image(png, info, rows.data()))
        return nullptr;
    rgba_to_premultiplied(raster->data(), size_t(header.width) * header.height);
    if (factor == 1)
        return raster;
    Shrinker shrinker(raster->width(), raster->height(), factor);
    for (int y = 0; y < raster->height(); ++y)
        shrinker.add_row(raster->data() + size_t(y) * raster->width());
    return shrinker.take();
}

std::shared_ptr<Raster> decode_shrunk(png_structp png, png_infop info, const Header& header,
                                      int factor) {
    // An error jumps only as far as read_rows, so the shrinker and row here are still destroyed
    // normally.
    Shrinker shrinker(int(header.width), int(header.height), factor);
    std::vector<uint32_t> row(header.width);
    const RowFeed feed{&shrinker, row.data(), header.width};
    if (!read_rows(png, info, header.height, &feed))
        return nullptr;
    return shrinker.take();
}

}  // namespace

DecodeResult decode_png(ByteSource& source, DecodeFit fit) {
    Reader reader{&source, "corrupt PNG"};
    png_byte signature[8];
    if (source.read(signature, 8) != 8 || png_sig_cmp(signature, 0, 8) != 0)
        return {nullptr, "not a PNG file"};
    png_structp png = png_create_read_struct(PNG_LIBPNG_VER_STRING, &reader, on_error, on_warning);
    if (!png)
        return {nullptr, "out of memory"};
    png_infop info = png_create_info_struct(png);
    png_set_read_fn(png, &reader, read_bytes);
    // Tells libpng that the signature is already consumed, or it would look for it in the bytes
    // that follow.
    png_set_sig_bytes(png, 8);
    Header header;
    DecodeResult result;
    if (info && read_header(png, info, &header)) {
        // Set before decoding, so the file's own size is reported even when the raster is smaller
        // or the pixels fail.
        result.file_width = int(header.width);
        result.file_height = int(header.height);
        const int factor = decode_factor(int(header.width), int(header.height), fit);
        result.raster = factor == 1 || header.interlaced ? decode_whole(png, info, header, factor)
                                                         : decode_shrunk(png, info, header, factor);
    }
    if (!result.raster)
        result.error = reader.error;
    // Runs on success and failure alike, and `info` may be null here if its creation failed.
    png_destroy_read_struct(&png, info ? &info : nullptr, nullptr);
    return result;
}

}  // namespace engine::detail
