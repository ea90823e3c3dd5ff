#include "sound_length.hpp"

#include <SDL.h>

#include <cstring>
#include <fstream>
#include <iterator>
#include <limits>
#include <vector>

#include "ogg_vorbis_length.hpp"

namespace engine {
namespace {

std::optional<std::vector<uint8_t>> read_bytes(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    if (!in)
        return std::nullopt;
    return std::vector<uint8_t>(std::istreambuf_iterator<char>(in), {});
}

std::optional<double> wav_length_ms(const std::vector<uint8_t>& bytes, std::string& error) {
    SDL_AudioSpec format{};
    Uint8* samples = nullptr;
    Uint32 size = 0;
    if (bytes.size() > size_t(std::numeric_limits<int>::max())) {
        error = "file too large";
        return std::nullopt;
    }
    SDL_RWops* rw = SDL_RWFromConstMem(bytes.data(), int(bytes.size()));
    if (!rw || !SDL_LoadWAV_RW(rw, 1, &format, &samples, &size)) {
        error = SDL_GetError();
        return std::nullopt;
    }
    SDL_FreeWAV(samples);
    const double frame_bytes = double(SDL_AUDIO_BITSIZE(format.format) / 8) * format.channels;
    if (frame_bytes <= 0 || format.freq <= 0) {
        error = "bad WAV format";
        return std::nullopt;
    }
    return double(size) / frame_bytes * 1000.0 / format.freq;
}

}  // namespace

std::optional<double> decoded_length_ms(const std::string& path, std::string& error) {
    const std::optional<std::vector<uint8_t>> bytes = read_bytes(path);
    if (!bytes) {
        error = "file not found";
        return std::nullopt;
    }
    if (bytes->size() >= 4 && std::memcmp(bytes->data(), "OggS", 4) == 0)
        return ogg_vorbis_length_ms(*bytes, error);
    if (bytes->size() >= 4 && std::memcmp(bytes->data(), "RIFF", 4) == 0)
        return wav_length_ms(*bytes, error);
    error = "neither WAV nor Ogg Vorbis";
    return std::nullopt;
}

}  // namespace engine
