// The sound length readers: the Ogg page walk on bytes, and a WAV or Ogg file.
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <string>

#include "../../engine/src/audio/ogg_vorbis_length.hpp"
#include "../../engine/src/audio/sound_length.hpp"
#include "../engine/audio/sound_files.hpp"
#include "fuzz_loop.hpp"

namespace {

std::string as_text(const std::vector<uint8_t>& bytes) {
    return {bytes.begin(), bytes.end()};
}

const std::string& scratch_file() {
    static const std::string path = "fuzz_sound_" + std::to_string(::getpid()) + ".bin";
    // Registered once the path is built, so that the clean-up runs before the path is destroyed.
    static const bool removed_at_exit = std::atexit([] { std::remove(path.c_str()); }) == 0;
    (void)removed_at_exit;
    return path;
}

}  // namespace

std::vector<std::string> fuzz::extra_seeds() {
    std::vector<std::string> seeds{
        as_text(test_audio::ogg_vorbis_stream(48000, {4800, 24000, 36000})),
        as_text(test_audio::ogg_vorbis_stream(22050, {1000}))};
    // The writer works on a path, so the WAV seed passes through the scratch file, which later
    // inputs overwrite.
    test_audio::write_wav(scratch_file(), 8000, 1, 80);
    seeds.push_back(as_text(test_audio::read_bytes(scratch_file())));
    return seeds;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    std::string error;
    const auto length = engine::ogg_vorbis_length_ms({data, size}, error);
    if (!length && error.empty())
        fuzz::fail("a length or the reason why not");
    if (std::FILE* out = std::fopen(scratch_file().c_str(), "wb")) {
        std::fwrite(data, 1, size, out);
        std::fclose(out);
        error.clear();
        if (!engine::decoded_length_ms(scratch_file(), error) && error.empty())
            fuzz::fail("a decoded length or the reason why not");
    }
    return 0;
}
