// Writes small sound files for the audio tests.
#pragma once

#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

namespace test_audio {

// A scratch directory removed with the object.
class ScratchDir {
  public:
    ScratchDir();
    ~ScratchDir();
    std::string file(const std::string& name) const { return (path_ / name).string(); }

  private:
    std::filesystem::path path_;
};

// 16-bit PCM WAV of `frames` frames of a quiet tone.
void write_wav(const std::string& path, int rate, int channels, int frames);
// An Ogg stream whose first page holds a Vorbis identification header at `rate` and whose
// later pages carry the given granule positions (no real audio data).
std::vector<uint8_t> ogg_vorbis_stream(uint32_t rate, const std::vector<uint64_t>& granules);
void write_bytes(const std::string& path, const std::vector<uint8_t>& bytes);
std::vector<uint8_t> read_bytes(const std::string& path);

}  // namespace test_audio
