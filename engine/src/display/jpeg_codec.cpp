// JPEG through libjpeg(-turbo): the size is read from the header and checked before anything is
// allocated, the picture is reduced in the DCT domain when it is shown much smaller, and the
// rows go straight into the raster.
#include <cstdio>  // first: jpeglib.h uses its size_t and FILE

#include <jpeglib.h>

#include <csetjmp>
#include <cstring>
#include <vector>

#include "codecs.hpp"
#include "engine/files.hpp"

namespace engine::detail {
namespace {

// libjpeg keeps its working buffers under this (a progressive picture of the largest allowed
// size needs less); past it, decoding fails instead of asking for more.
constexpr long max_working_memory = long(512) << 20;

// Output in the byte order of a native 0xAARRGGBB word, so rows land in the raster as they are.
#if __BYTE_ORDER__ == __ORDER_LITTLE_ENDIAN__
constexpr J_COLOR_SPACE native_argb = JCS_EXT_BGRA;
#else
constexpr J_COLOR_SPACE native_argb = JCS_EXT_ARGB;
#endif

struct ErrorExit {
    jpeg_error_mgr base;
    std::jmp_buf jump;
    char message[JMSG_LENGTH_MAX];
};

void on_error(j_common_ptr cinfo) {
    auto* error = reinterpret_cast<ErrorExit*>(cinfo->err);
    (*cinfo->err->format_message)(cinfo, error->message);
    std::longjmp(error->jump, 1);
}

void on_message(j_common_ptr, int) {}  // damaged data is decoded as far as it goes, silently

void install_errors(jpeg_common_struct* cinfo, ErrorExit& error) {
    cinfo->err = jpeg_std_error(&error.base);
    error.base.error_exit = on_error;
    error.base.emit_message = on_message;
    std::snprintf(error.message, sizeof error.message, "corrupt JPEG");
}

// The libjpeg calls live in functions without C++ objects, since errors arrive by longjmp.
bool read_header(jpeg_decompress_struct* cinfo, ErrorExit* error, const ByteSource* source) {
    if (setjmp(error->jump))
        return false;
    if (source->file)
        jpeg_stdio_src(cinfo, source->file);
    else
        jpeg_mem_src(cinfo, source->data, static_cast<unsigned long>(source->size));
    jpeg_read_header(cinfo, TRUE);
    return true;
}

bool start(jpeg_decompress_struct* cinfo, ErrorExit* error) {
    if (setjmp(error->jump))
        return false;
    jpeg_start_decompress(cinfo);
    return true;
}

// Rows go to `rows[y]` when `rows` is set, else one by one through `row` to the shrinker.
struct RowTarget {
    JSAMPROW* rows;
    JSAMPROW row;
    Shrinker* shrinker;
    bool cmyk, inverted;
};

void cmyk_to_argb(const RowTarget* target, uint32_t* pixels, JDIMENSION width) {
    for (JDIMENSION x = 0; x < width; ++x) {
        unsigned char c[4];
        std::memcpy(c, &pixels[x], 4);
        if (!target->inverted)
            for (auto& v : c)
                v = uint8_t(255 - v);
        const uint32_t k = c[3];
        pixels[x] = 0xff000000u | (c[0] * k / 255) << 16 | (c[1] * k / 255) << 8 | (c[2] * k / 255);
    }
}

void take_row(const RowTarget* target, JSAMPROW row, JDIMENSION width) {
    auto* pixels = reinterpret_cast<uint32_t*>(row);
    if (target->cmyk)
        cmyk_to_argb(target, pixels, width);
    if (target->shrinker)
        target->shrinker->add_row(pixels);
}

bool read_rows(jpeg_decompress_struct* cinfo, ErrorExit* error, const RowTarget* target) {
    if (setjmp(error->jump))
        return false;
    while (cinfo->output_scanline < cinfo->output_height) {
        JSAMPROW row = target->rows ? target->rows[cinfo->output_scanline] : target->row;
        if (jpeg_read_scanlines(cinfo, &row, 1) != 1)
            return false;
        take_row(target, row, cinfo->output_width);
    }
    jpeg_finish_decompress(cinfo);
    return true;
}

// The DCT-domain reduction (1, 2, 4 or 8) that still covers `fit`.
unsigned dct_scale(const jpeg_decompress_struct& cinfo, DecodeFit fit) {
    const int factor = decode_factor(int(cinfo.image_width), int(cinfo.image_height), fit);
    unsigned denominator = 1;
    while (denominator < 8 && int(denominator) * 2 <= factor)
        denominator *= 2;
    return denominator;
}

std::shared_ptr<Raster> decode_rows(jpeg_decompress_struct& cinfo, ErrorExit& error,
                                    DecodeFit fit) {
    const bool cmyk = cinfo.jpeg_color_space == JCS_CMYK || cinfo.jpeg_color_space == JCS_YCCK;
    cinfo.out_color_space = cmyk ? JCS_CMYK : native_argb;
    cinfo.scale_num = 1;
    cinfo.scale_denom = dct_scale(cinfo, fit);
    if (!start(&cinfo, &error))
        return nullptr;
    const int w = int(cinfo.output_width), h = int(cinfo.output_height);
    const int factor = decode_factor(w, h, fit);
    RowTarget target{nullptr, nullptr, nullptr, cmyk, bool(cinfo.saw_Adobe_marker)};
    if (factor == 1) {
        auto raster = std::make_shared<Raster>(w, h);
        std::vector<JSAMPROW> rows(static_cast<size_t>(h));
        for (int y = 0; y < h; ++y)
            rows[size_t(y)] = reinterpret_cast<JSAMPROW>(raster->data() + size_t(y) * w);
        target.rows = rows.data();
        return read_rows(&cinfo, &error, &target) ? raster : nullptr;
    }
    Shrinker shrinker(w, h, factor);
    std::vector<uint32_t> row(static_cast<size_t>(w));
    target.row = reinterpret_cast<JSAMPROW>(row.data());
    target.shrinker = &shrinker;
    return read_rows(&cinfo, &error, &target) ? shrinker.take() : nullptr;
}

}  // namespace

DecodeResult decode_jpeg(ByteSource& source, DecodeFit fit) {
    jpeg_decompress_struct cinfo{};
    ErrorExit error;
    install_errors(reinterpret_cast<jpeg_common_struct*>(&cinfo), error);
    jpeg_create_decompress(&cinfo);
    cinfo.mem->max_memory_to_use = max_working_memory;
    DecodeResult result;
    if (!read_header(&cinfo, &error, &source)) {
        result.error = error.message;
    } else if (const char* refusal = size_refusal(cinfo.image_width, cinfo.image_height)) {
        result.error = refusal;
    } else {
        result.file_width = int(cinfo.image_width);
        result.file_height = int(cinfo.image_height);
        result.raster = decode_rows(cinfo, error, fit);
        if (!result.raster)
            result.error = error.message;
    }
    jpeg_destroy_decompress(&cinfo);
    return result;
}

namespace {

constexpr size_t out_piece = size_t(64) << 10;

// Compressed bytes go to the atomic file a piece at a time.
struct Destination {
    jpeg_destination_mgr base;
    AtomicFile* file;
    JOCTET buffer[out_piece];
};

void init_destination(j_compress_ptr cinfo) {
    auto* d = reinterpret_cast<Destination*>(cinfo->dest);
    d->base.next_output_byte = d->buffer;
    d->base.free_in_buffer = out_piece;
}

boolean empty_buffer(j_compress_ptr cinfo) {
    auto* d = reinterpret_cast<Destination*>(cinfo->dest);
    d->file->write(d->buffer, out_piece);  // a failure shows at commit
    init_destination(cinfo);
    return TRUE;
}

void term_destination(j_compress_ptr cinfo) {
    auto* d = reinterpret_cast<Destination*>(cinfo->dest);
    d->file->write(d->buffer, out_piece - d->base.free_in_buffer);
}

// JPEG has no alpha: transparent parts come out white.
void fill_rgb_row(const Raster& raster, int y, JSAMPROW row) {
    for (int x = 0; x < raster.width(); ++x) {
        const uint32_t p = raster.pixel(x, y);
        const uint32_t white = 255 - (p >> 24);
        row[3 * x] = JSAMPLE(((p >> 16) & 0xff) + white);
        row[3 * x + 1] = JSAMPLE(((p >> 8) & 0xff) + white);
        row[3 * x + 2] = JSAMPLE((p & 0xff) + white);
    }
}

bool compress(jpeg_compress_struct* cinfo, ErrorExit* error, const Raster* raster, JSAMPROW row,
              int quality) {
    if (setjmp(error->jump))
        return false;
    cinfo->image_width = JDIMENSION(raster->width());
    cinfo->image_height = JDIMENSION(raster->height());
    cinfo->input_components = 3;
    cinfo->in_color_space = JCS_RGB;
    jpeg_set_defaults(cinfo);
    jpeg_set_quality(cinfo, quality, TRUE);
    jpeg_start_compress(cinfo, TRUE);
    while (cinfo->next_scanline < cinfo->image_height) {
        fill_rgb_row(*raster, int(cinfo->next_scanline), row);
        jpeg_write_scanlines(cinfo, &row, 1);
    }
    jpeg_finish_compress(cinfo);
    return true;
}

}  // namespace

bool encode_jpeg_file(const Raster& raster, const std::string& path, int quality) {
    if (raster.width() <= 0 || raster.height() <= 0)
        return false;
    AtomicFile file(path);
    auto destination = std::make_unique<Destination>();
    destination->base.init_destination = init_destination;
    destination->base.empty_output_buffer = empty_buffer;
    destination->base.term_destination = term_destination;
    destination->file = &file;
    std::vector<JSAMPLE> row(size_t(raster.width()) * 3);
    jpeg_compress_struct cinfo{};
    ErrorExit error;
    install_errors(reinterpret_cast<jpeg_common_struct*>(&cinfo), error);
    jpeg_create_compress(&cinfo);
    cinfo.dest = &destination->base;
    const bool ok = compress(&cinfo, &error, &raster, row.data(), quality);
    jpeg_destroy_compress(&cinfo);
    return ok && !file.failed() && file.commit().empty();
}

}  // namespace engine::detail
