// Length of a sound file, found by decoding it without an audio device.
#pragma once

#include <optional>
#include <string>

namespace engine {

// Milliseconds of sound in a WAV or Ogg Vorbis file; nullopt with `error` set when the file is
// missing or cannot be decoded.
std::optional<double> decoded_length_ms(const std::string& path, std::string& error);

}  // namespace engine
