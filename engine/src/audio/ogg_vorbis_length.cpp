/*
 * Works out a stream's length by walking its Ogg pages from the first byte, without decoding
 * audio. Each page is bounds-checked and checksummed before use; the first must carry the Vorbis
 * identification header, which gives the sample rate. The walk then keeps the latest granule
 * position of that stream and divides it by the rate.
 */
#include "ogg_vorbis_length.hpp"

#include <array>
#include <cstring>

namespace engine {
namespace {

constexpr size_t page_header_size = 27;
// All bits set marks a page on which no packet ends, so it carries no position.
constexpr uint64_t no_granule = ~uint64_t{0};

struct Page {
    uint8_t flags = 0;
    uint64_t granule = 0;
    uint32_t serial = 0;
    size_t body_offset = 0, body_size = 0, next_offset = 0;
    size_t first_packet_size = 0;  // bytes up to the first lacing value below 255
};

uint32_t read_le32(const uint8_t* p) {
    return uint32_t(p[0]) | uint32_t(p[1]) << 8 | uint32_t(p[2]) << 16 | uint32_t(p[3]) << 24;
}

uint64_t read_le64(const uint8_t* p) {
    return uint64_t(read_le32(p)) | uint64_t(read_le32(p + 4)) << 32;
}

// Built once, on first use, for a checksum that takes the highest bit first; page_crc shifts the
// same way and must stay in step with it.
const std::array<uint32_t, 256>& crc_table() {
    static const std::array<uint32_t, 256> table = [] {
        std::array<uint32_t, 256> t{};
        for (uint32_t i = 0; i < 256; ++i) {
            uint32_t r = i << 24;
            for (int bit = 0; bit < 8; ++bit)
                r = (r & 0x80000000u) ? (r << 1) ^ 0x04c11db7u : r << 1;
            t[i] = r;
        }
        return t;
    }();
    return table;
}

// The page checksum is computed with its own four bytes taken as zero.
uint32_t page_crc(const uint8_t* page, size_t size) {
    uint32_t crc = 0;
    for (size_t i = 0; i < size; ++i) {
        const uint8_t byte = (i >= 22 && i < 26) ? 0 : page[i];
        crc = (crc << 8) ^ crc_table()[((crc >> 24) ^ byte) & 0xff];
    }
    return crc;
}

// Empty when the page is cut short, has another signature or version, or fails its checksum. The
// size is checked again before each further part is read.
std::optional<Page> read_page(std::span<const uint8_t> bytes, size_t offset) {
    if (bytes.size() < offset + page_header_size)
        return std::nullopt;
    const uint8_t* h = bytes.data() + offset;
    if (std::memcmp(h, "OggS", 4) != 0 || h[4] != 0)
        return std::nullopt;
    const size_t segments = h[26];
    if (bytes.size() < offset + page_header_size + segments)
        return std::nullopt;
    Page page;
    page.flags = h[5];
    page.granule = read_le64(h + 6);
    page.serial = read_le32(h + 14);
    bool first_packet_done = false;
    for (size_t i = 0; i < segments; ++i) {
        const uint8_t lacing = h[page_header_size + i];
        page.body_size += lacing;
        if (!first_packet_done)
            page.first_packet_size += lacing;
        // A value below 255 ends a packet: 255, 255, 10 make one of 520 bytes, and one of exactly
        // 255 bytes is written 255, 0.
        first_packet_done = first_packet_done || lacing < 255;
    }
    page.body_offset = offset + page_header_size + segments;
    page.next_offset = page.body_offset + page.body_size;
    if (bytes.size() < page.next_offset)
        return std::nullopt;
    // Must follow the size check above, as the checksum reads the whole body.
    if (page_crc(h, page.next_offset - offset) != read_le32(h + 22))
        return std::nullopt;
    return page;
}

// Sample rate from the identification header (the first packet of the stream), 0 when absent.
uint32_t vorbis_sample_rate(std::span<const uint8_t> bytes, const Page& first) {
    // 0x02 marks the first page of a stream; 30 bytes is the least that lets p[29] be read below.
    if (!(first.flags & 0x02) || first.first_packet_size < 30)
        return 0;
    const uint8_t* p = bytes.data() + first.body_offset;
    if (p[0] != 1 || std::memcmp(p + 1, "vorbis", 6) != 0 || read_le32(p + 7) != 0 || p[11] == 0)
        return 0;
    // The framing bit that closes the header must be set.
    if (!(p[29] & 1))
        return 0;
    return read_le32(p + 12);
}

}  // namespace

std::optional<double> ogg_vorbis_length_ms(std::span<const uint8_t> bytes, std::string& error) {
    const std::optional<Page> first = read_page(bytes, 0);
    if (!first) {
        error = "not an Ogg stream";
        return std::nullopt;
    }
    const uint32_t rate = vorbis_sample_rate(bytes, *first);
    if (rate == 0) {
        error = "not an Ogg Vorbis stream";
        return std::nullopt;
    }
    uint64_t last_granule = 0;
    // Ends at the first page that does not read, which covers both the end of the data and a
    // damaged or cut page. Pages of other streams, told apart by serial, are stepped over.
    for (std::optional<Page> page = first; page; page = read_page(bytes, page->next_offset)) {
        if (page->serial == first->serial && page->granule != no_granule)
            last_granule = page->granule;
        // 0x04 marks the stream's last page; whatever is chained after it does not count.
        if (page->serial == first->serial && (page->flags & 0x04))
            break;
    }
    // Granules are samples per channel: 88200 at a rate of 44100 gives 2000 ms.
    return double(last_granule) * 1000.0 / rate;
}

}  // namespace engine
