// Length of an Ogg Vorbis stream read from its pages: the last granule position over the
// sample rate of the identification header.
#pragma once

#include <cstdint>
#include <optional>
#include <span>
#include <string>

namespace engine {

// nullopt with `error` set when the bytes are not an Ogg Vorbis stream. A stream cut short
// answers the length of its complete pages.
std::optional<double> ogg_vorbis_length_ms(std::span<const uint8_t> bytes, std::string& error);

}  // namespace engine
