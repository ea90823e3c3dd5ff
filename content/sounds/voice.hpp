// Voice-overs spoken by espeak-ng.
#pragma once

#include <optional>
#include <string>

#include "content/sounds/pcm.hpp"

namespace content {

// Speaks `phrase` in a bright female voice, trimmed and normalised, at most about 1.5 s
// (faster speech for longer phrases). `tmp_wav` is a scratch file, removed afterwards. Nothing
// when espeak-ng cannot be run.
std::optional<Pcm> speak(const std::string& phrase, const std::string& tmp_wav);

}  // namespace content
