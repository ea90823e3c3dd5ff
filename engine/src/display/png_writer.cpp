// PNG files written with zlib, in strips side by side: pictures are saved while a frame waits
// (the made-up head, the painted layers, the dressed model), and one thread deflating a whole
// picture takes several frames' time. The rows are filtered ("Up") and each strip deflated on a
// thread of its own, primed with the 32 KiB before it and ended on a byte boundary, so that the
// strips join into the one zlib stream of a PNG file that any reader reads; the threads are
// joined before the file is written. In the background (the asset service's saves) the strips are
// deflated one after another on that thread: the same bytes, and the other cores left to the
// frames.
// Encoded into memory first, so that a picture saved in the background can be read before its
// file is on the disk.
#include <zlib.h>

#include <algorithm>
#include <array>
#include <cstring>
#include <functional>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include "codecs.hpp"
#include "engine/files.hpp"

namespace engine::detail {
namespace {

constexpr size_t window = 32768;    // what deflate looks back at
constexpr int rows_per_strip = 96;  // below this a strip is not worth a thread
constexpr int max_strips = 4;
constexpr int compression_level = 3;

// One row as a PNG holds it: the filter type, then straight RGBA bytes minus the row above.
void straight_row(const Raster& raster, int y, unsigned char* out) {
    const uint32_t* row = raster.data() + size_t(y) * size_t(raster.width());
    for (int x = 0; x < raster.width(); ++x) {
        const uint32_t p = row[x];
        const uint32_t a = p >> 24;
        unsigned char* o = out + size_t(x) * 4;
        if (a == 255) {
            o[0] = (p >> 16) & 0xff, o[1] = (p >> 8) & 0xff, o[2] = p & 0xff;
        } else if (a == 0) {
            o[0] = o[1] = o[2] = 0;
        } else {
            // As Raster::rgba: straight colour, rounded, at most 255.
            const auto c = [a](uint32_t v) {
                return static_cast<unsigned char>(std::min(255u, (v * 255 + a / 2) / a));
            };
            o[0] = c((p >> 16) & 0xff), o[1] = c((p >> 8) & 0xff), o[2] = c(p & 0xff);
        }
        o[3] = static_cast<unsigned char>(a);
    }
}

}  // namespace

std::shared_ptr<Raster> png_round_trip(const Raster& raster) {
    auto copy = std::make_shared<Raster>(raster.width(), raster.height());
    const size_t width = size_t(raster.width());
    for (int y = 0; y < raster.height(); ++y) {
        uint32_t* row = copy->data() + size_t(y) * width;
        straight_row(raster, y, reinterpret_cast<unsigned char*>(row));
        rgba_to_premultiplied(row, width);
    }
    return copy;
}

namespace {

struct Strip {
    int first = 0, rows = 0;
    std::vector<unsigned char> filtered;  // rows * (1 + 4 * width) bytes
    std::vector<unsigned char> deflated;
    uLong adler = 1;
    bool ok = false;
};

void filter_strip(const Raster& raster, Strip& strip) {
    const size_t bytes = size_t(raster.width()) * 4;
    strip.filtered.resize(size_t(strip.rows) * (bytes + 1));
    std::vector<unsigned char> above(bytes, 0), here(bytes);
    if (strip.first > 0)
        straight_row(raster, strip.first - 1, above.data());
    for (int r = 0; r < strip.rows; ++r) {
        straight_row(raster, strip.first + r, here.data());
        unsigned char* out = strip.filtered.data() + size_t(r) * (bytes + 1);
        out[0] = 2;  // Up
        for (size_t i = 0; i < bytes; ++i)
            out[1 + i] = static_cast<unsigned char>(here[i] - above[i]);
        above.swap(here);
    }
    strip.adler = adler32(1L, strip.filtered.data(), uInt(strip.filtered.size()));
}

// Raw deflate of one strip, primed with the end of the strip before; the last one finishes the
// stream, the others end flushed on a byte boundary.
void deflate_strip(Strip& strip, const Strip* before, bool last) {
    z_stream z{};
    if (deflateInit2(&z, compression_level, Z_DEFLATED, -15, 8, Z_DEFAULT_STRATEGY) != Z_OK)
        return;
    if (before) {
        const size_t n = std::min(window, before->filtered.size());
        deflateSetDictionary(&z, before->filtered.data() + before->filtered.size() - n, uInt(n));
    }
    strip.deflated.resize(deflateBound(&z, uLong(strip.filtered.size())) + 16);
    z.next_in = strip.filtered.data();
    z.avail_in = uInt(strip.filtered.size());
    z.next_out = strip.deflated.data();
    z.avail_out = uInt(strip.deflated.size());
    const int result = deflate(&z, last ? Z_FINISH : Z_SYNC_FLUSH);
    strip.ok = last ? result == Z_STREAM_END : result == Z_OK && z.avail_in == 0;
    strip.deflated.resize(z.total_out);
    deflateEnd(&z);
}

// Runs job(i) for i in 0..count-1, the caller taking the first (or all of them, in order).
void side_by_side(int count, const std::function<void(int)>& job, bool on_one_thread) {
    if (on_one_thread) {
        for (int i = 0; i < count; ++i)
            job(i);
        return;
    }
    std::vector<std::thread> others;
    for (int i = 1; i < count; ++i)
        others.emplace_back(job, i);
    job(0);
    for (auto& t : others)
        t.join();
}

void put_u32(std::vector<unsigned char>& out, uint32_t v) {
    for (int shift : {24, 16, 8, 0})
        out.push_back(static_cast<unsigned char>(v >> shift));
}

// A chunk: length, type, data, CRC of type and data.
void put_chunk(std::string& out, const char* type, const unsigned char* data, size_t size) {
    std::vector<unsigned char> head;
    put_u32(head, uint32_t(size));
    head.insert(head.end(), type, type + 4);
    uLong crc = crc32(0L, head.data() + 4, 4);
    if (size > 0)
        crc = crc32(crc, data, uInt(size));
    put_u32(head, uint32_t(crc));
    out.append(reinterpret_cast<const char*>(head.data()), 8);
    if (size > 0)
        out.append(reinterpret_cast<const char*>(data), size);
    out.append(reinterpret_cast<const char*>(head.data()) + 8, 4);
}

}  // namespace

std::optional<std::string> png_bytes(const Raster& raster, bool on_one_thread) {
    const int w = raster.width(), h = raster.height();
    if (w <= 0 || h <= 0)
        return std::nullopt;
    const unsigned cores = std::max(1u, std::thread::hardware_concurrency());
    const int count = std::clamp(h / rows_per_strip, 1, std::min(max_strips, int(cores)));
    std::vector<Strip> strips(static_cast<size_t>(count));
    for (int i = 0; i < count; ++i) {
        strips[size_t(i)].first = int(int64_t(h) * i / count);
        strips[size_t(i)].rows = int(int64_t(h) * (i + 1) / count) - strips[size_t(i)].first;
    }
    side_by_side(
        count, [&](int i) { filter_strip(raster, strips[size_t(i)]); }, on_one_thread);
    side_by_side(
        count,
        [&](int i) {
            deflate_strip(strips[size_t(i)], i > 0 ? &strips[size_t(i - 1)] : nullptr,
                          i == count - 1);
        },
        on_one_thread);
    uLong adler = strips[0].adler;
    for (int i = 1; i < count; ++i)
        adler = adler32_combine(adler, strips[size_t(i)].adler,
                                z_off_t(strips[size_t(i)].filtered.size()));
    size_t deflated = 0;
    for (const Strip& s : strips) {
        if (!s.ok)
            return std::nullopt;
        deflated += s.deflated.size();
    }

    std::string out;
    out.reserve(deflated + 128);
    static constexpr std::array<unsigned char, 8> signature{0x89, 'P',  'N',  'G',
                                                            '\r', '\n', 0x1a, '\n'};
    out.append(reinterpret_cast<const char*>(signature.data()), signature.size());
    std::vector<unsigned char> header;
    put_u32(header, uint32_t(w));
    put_u32(header, uint32_t(h));
    header.insert(header.end(), {8, 6, 0, 0, 0});  // 8 bits, RGBA, deflate, filtered, progressive
    put_chunk(out, "IHDR", header.data(), header.size());
    const unsigned char zlib_header[2] = {0x78, 0x5e};
    put_chunk(out, "IDAT", zlib_header, sizeof zlib_header);
    for (const Strip& s : strips)
        put_chunk(out, "IDAT", s.deflated.data(), s.deflated.size());
    std::vector<unsigned char> trailer;
    put_u32(trailer, uint32_t(adler));
    put_chunk(out, "IDAT", trailer.data(), trailer.size());
    put_chunk(out, "IEND", nullptr, 0);
    return out;
}

bool encode_png_file(const Raster& raster, const std::string& path) {
    const std::optional<std::string> png = png_bytes(raster);
    return png && write_file_atomically(path, *png);
}

}  // namespace engine::detail
