/*
 * Measures how long a sound file plays, choosing the cheapest route its format allows.
 * decoded_length_ms reads the first twelve bytes: an Ogg stream is read whole and handed to the
 * Vorbis code, while a RIFF/WAVE file has its chunk headers walked first. If that walk reaches a
 * data chunk whose format has no fixed frame size, it raises whole_file_needed, and the file is
 * read again by path and decoded by SDL. Lengths are in milliseconds, and failure is nullopt.
 */
#include "sound_length.hpp"

#include <SDL.h>
#include <sys/stat.h>

#include <cstring>
#include <limits>

#include "engine/files.hpp"
#include "ogg_vorbis_length.hpp"

namespace engine {
namespace {

// Sound files read whole (Ogg streams, compressed WAVs) are refused past this size.
constexpr size_t max_sound_bytes = size_t(64) << 20;

// Shifting the bytes together gives the same result on any host byte order. Each byte is widened
// first, since p[3] << 24 on a plain int could run into the sign bit.
uint32_t le32(const unsigned char* p) {
    return uint32_t(p[0]) | uint32_t(p[1]) << 8 | uint32_t(p[2]) << 16 | uint32_t(p[3]) << 24;
}

uint16_t le16(const unsigned char* p) {
    return uint16_t(p[0] | p[1] << 8);
}

// A short read counts as failure, but `out` may be partly overwritten by then.
bool read_at(std::FILE* file, long offset, unsigned char* out, size_t n) {
    return std::fseek(file, offset, SEEK_SET) == 0 && std::fread(out, 1, n, file) == n;
}

struct WavFormat {
    uint16_t tag = 0, channels = 0, block_align = 0;
    uint32_t rate = 0;
    bool found = false;
};

// Formats whose every frame takes block_align bytes: PCM, float, A-law, mu-law, extensible.
bool frames_are_blocks(uint16_t tag) {
    return tag == 1 || tag == 3 || tag == 6 || tag == 7 || tag == 0xfffe;
}

// Walks the chunks up to "data"; the samples themselves are never read. A data chunk declaring
// more than the file holds counts only what is really there.
std::optional<double> wav_length_from_header(std::FILE* file, uint64_t file_size,
                                             bool& whole_file_needed, std::string& error) {
    // Skips "RIFF", the size and "WAVE", which decoded_length_ms has already checked.
    uint64_t offset = 12;
    WavFormat format;
    unsigned char header[16];
    while (offset + 8 <= file_size) {
        if (!read_at(file, long(offset), header, 8))
            break;
        // Taken now because the "fmt " branch reads the chunk body into this same buffer.
        const uint32_t declared = le32(header + 4);
        const uint64_t body = offset + 8;
        if (std::memcmp(header, "fmt ", 4) == 0 && declared >= 16 &&
            read_at(file, long(body), header, 16)) {
            format = {le16(header), le16(header + 2), le16(header + 12), le32(header + 4), true};
        } else if (std::memcmp(header, "data", 4) == 0) {
            // Without a format before it, the data cannot be measured, so the walk ends in the
            // error below.
            if (!format.found)
                break;
            if (!frames_are_blocks(format.tag)) {
                whole_file_needed = true;
                return std::nullopt;
            }
            // Keeps zeros out of the divisions below.
            if (format.channels == 0 || format.rate == 0 || format.block_align == 0) {
                error = "bad WAV format";
                return std::nullopt;
            }
            // The loop condition ensures body <= file_size, so the subtraction cannot wrap.
            const uint64_t bytes = std::min<uint64_t>(declared, file_size - body);
            // The integer division drops a partial last frame. For example, 176400 bytes in blocks
            // of 4 are 44100 frames, which at 44100 Hz last 1000 ms.
            return double(bytes / format.block_align) * 1000.0 / format.rate;
        }
        // A 16-byte chunk at offset 12 leads to 20 + 16 = 36; one declaring 5 bytes advances 6. In
        // 64 bits a huge declared size cannot wrap, it just ends the loop.
        offset = body + declared + (declared & 1);  // chunks are padded to an even size
    }
    error = "no format or data chunk in the WAV file";
    return std::nullopt;
}

// Compressed WAVs are decoded by SDL, which also goes by the bytes really present.
std::optional<double> wav_length_decoded(const std::string& bytes, std::string& error) {
    // SDL_RWFromConstMem takes its size as an int.
    if (bytes.size() > size_t(std::numeric_limits<int>::max())) {
        error = "file too large";
        return std::nullopt;
    }
    SDL_AudioSpec format{};
    Uint8* samples = nullptr;
    Uint32 size = 0;
    SDL_RWops* rw = SDL_RWFromConstMem(bytes.data(), int(bytes.size()));
    // The argument 1 makes SDL close `rw`, also when loading fails.
    if (!rw || !SDL_LoadWAV_RW(rw, 1, &format, &samples, &size)) {
        error = SDL_GetError();
        return std::nullopt;
    }
    // Only the size and format matter from here, so the samples go before any early return.
    SDL_FreeWAV(samples);
    // 16-bit stereo gives 2 * 2 = 4 bytes per frame.
    const double frame_bytes = double(SDL_AUDIO_BITSIZE(format.format) / 8) * format.channels;
    if (frame_bytes <= 0 || format.freq <= 0) {
        error = "bad WAV format";
        return std::nullopt;
    }
    return double(size) / frame_bytes * 1000.0 / format.freq;
}

std::optional<double> whole_file_length(const std::string& path, bool ogg, std::string& error) {
    const std::optional<std::string> bytes = read_file(path, max_sound_bytes, &error);
    if (!bytes)
        return std::nullopt;
    if (!ogg)
        return wav_length_decoded(*bytes, error);
    return ogg_vorbis_length_ms({reinterpret_cast<const uint8_t*>(bytes->data()), bytes->size()},
                                error);
}

}  // namespace

std::optional<double> decoded_length_ms(const std::string& path, std::string& error) {
    const FilePtr file = open_regular_file(path, &error);
    if (!file)
        return std::nullopt;
    struct stat st {};
    unsigned char magic[12] = {};
    if (::fstat(::fileno(file.get()), &st) != 0 ||
        std::fread(magic, 1, sizeof magic, file.get()) != sizeof magic) {
        error = "neither WAV nor Ogg Vorbis";
        return std::nullopt;
    }
    if (std::memcmp(magic, "OggS", 4) == 0)
        return whole_file_length(path, true, error);
    if (std::memcmp(magic, "RIFF", 4) != 0 || std::memcmp(magic + 8, "WAVE", 4) != 0) {
        error = "neither WAV nor Ogg Vorbis";
        return std::nullopt;
    }
    bool whole_file_needed = false;
    auto length =
        wav_length_from_header(file.get(), uint64_t(st.st_size), whole_file_needed, error);
    // Here the nullopt in `length` means "not measurable from the header", not failure.
    if (whole_file_needed)
        return whole_file_length(path, false, error);
    return length;
}

}  // namespace engine
