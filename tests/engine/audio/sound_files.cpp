/*
 * Builds WAV and Ogg data byte by byte in memory, with put_le laying down the little-endian
 * fields. The WAV goes to disk through write_bytes, while the Ogg stream is returned for the
 * caller to use. ScratchDir owns a directory for such files and deletes it with everything inside.
 */
#include "sound_files.hpp"

#include <unistd.h>

#include <cmath>
#include <fstream>
#include <iterator>
#include <random>

namespace test_audio {
namespace {

// Appends the low bytes of the value, least significant first: 0x1234 in 4 bytes gives 34 12 00
// 00. At most 8 bytes may be asked for, as a wider shift of a 64-bit value is undefined.
void put_le(std::vector<uint8_t>& out, uint64_t value, int bytes) {
    for (int i = 0; i < bytes; ++i)
        out.push_back(uint8_t(value >> (8 * i)));
}

// Works from the most significant bit down, starts at zero and does not invert the result, as Ogg
// requires. The page's own checksum field must still be zero when this runs.
uint32_t ogg_crc(const std::vector<uint8_t>& page) {
    uint32_t crc = 0;
    for (uint8_t byte : page) {
        crc ^= uint32_t(byte) << 24;
        for (int bit = 0; bit < 8; ++bit)
            crc = (crc & 0x80000000u) ? (crc << 1) ^ 0x04c11db7u : crc << 1;
    }
    return crc;
}

std::vector<uint8_t> ogg_page(uint8_t flags, uint64_t granule, uint32_t sequence,
                              const std::vector<uint8_t>& packet) {
    std::vector<uint8_t> page = {'O', 'g', 'g', 'S', 0, flags};
    put_le(page, granule, 8);
    put_le(page, 0x1234, 4);  // serial
    put_le(page, sequence, 4);
    put_le(page, 0, 4);  // checksum, filled in below
    // A packet is listed as lengths of 255 closed by one below 255, so 300 bytes give 255, 45 and
    // exactly 255 bytes give 255, 0. The count has to fit one byte, which limits a packet to 65024
    // bytes.
    page.push_back(uint8_t(packet.size() / 255 + 1));
    for (size_t left = packet.size();; left -= 255) {
        page.push_back(uint8_t(left < 255 ? left : 255));
        if (left < 255)
            break;
    }
    page.insert(page.end(), packet.begin(), packet.end());
    const uint32_t crc = ogg_crc(page);
    // The checksum sits at offset 22, after 4 + 1 + 1 + 8 + 4 + 4 bytes.
    for (int i = 0; i < 4; ++i)
        page[22 + size_t(i)] = uint8_t(crc >> (8 * i));
    return page;
}

}  // namespace

ScratchDir::ScratchDir() {
    // The process id and a random number keep tests running side by side out of each other's
    // folders.
    path_ = std::filesystem::temp_directory_path() / ("audio_test_" + std::to_string(getpid()) +
                                                      "_" + std::to_string(std::random_device{}()));
    std::filesystem::create_directories(path_);
}

ScratchDir::~ScratchDir() {
    // The overload taking an error code reports a failed removal there instead of throwing out of
    // the destructor.
    std::error_code ignored;
    std::filesystem::remove_all(path_, ignored);
}

void write_wav(const std::string& path, int rate, int channels, int frames) {
    const uint32_t data_bytes = uint32_t(frames * channels * 2);
    std::vector<uint8_t> out = {'R', 'I', 'F', 'F'};
    // The RIFF size leaves out its own first 8 bytes: a 44-byte header less 8 is 36, plus the
    // samples.
    put_le(out, 36 + data_bytes, 4);
    for (char c : std::string("WAVEfmt "))
        out.push_back(uint8_t(c));
    put_le(out, 16, 4);
    put_le(out, 1, 2);  // PCM
    put_le(out, uint64_t(channels), 2);
    put_le(out, uint64_t(rate), 4);
    put_le(out, uint64_t(rate * channels * 2), 4);
    put_le(out, uint64_t(channels * 2), 2);
    put_le(out, 16, 2);
    for (char c : std::string("data"))
        out.push_back(uint8_t(c));
    put_le(out, data_bytes, 4);
    for (int i = 0; i < frames * channels; ++i)
        put_le(out, uint16_t(int16_t(1000 * std::sin(i * 0.1))), 2);
    write_bytes(path, out);
}

std::vector<uint8_t> ogg_vorbis_stream(uint32_t rate, const std::vector<uint64_t>& granules) {
    std::vector<uint8_t> id = {1, 'v', 'o', 'r', 'b', 'i', 's'};
    put_le(id, 0, 4);  // version
    id.push_back(2);   // channels
    put_le(id, rate, 4);
    id.insert(id.end(), 12, 0);  // bitrates
    id.push_back(0xb8);          // block sizes
    id.push_back(1);             // framing
    std::vector<uint8_t> stream = ogg_page(0x02, 0, 0, id);
    for (size_t i = 0; i < granules.size(); ++i) {
        // Only the last page carries the end-of-stream flag; with no granules the stream is the
        // header page alone.
        const uint8_t flags = i + 1 == granules.size() ? 0x04 : 0;
        const std::vector<uint8_t> page =
            ogg_page(flags, granules[i], uint32_t(i + 1), std::vector<uint8_t>(300, 0x55));
        stream.insert(stream.end(), page.begin(), page.end());
    }
    return stream;
}

std::vector<uint8_t> read_bytes(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    // A file that cannot be opened yields an empty vector.
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

void write_bytes(const std::string& path, const std::vector<uint8_t>& bytes) {
    // The temporary stream closes at the end of the statement, so the bytes are written out before
    // the function returns.
    std::ofstream(path, std::ios::binary)
        .write(reinterpret_cast<const char*>(bytes.data()), std::streamsize(bytes.size()));
}

}  // namespace test_audio
