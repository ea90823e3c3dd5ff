// The particle textures: white or lightly tinted shapes that the emitters colour.
#pragma once

#include <string>

#include "content/catalogue.hpp"

namespace content {

inline constexpr const char* kStarTexture = "particle_star.png";
inline constexpr const char* kDotTexture = "particle_dot.png";
inline constexpr const char* kDropTexture = "particle_drop.png";
inline constexpr const char* kCloudTexture = "particle_cloud.png";

// Writes every texture into `dir` (64 x 64 pixels each).
void write_particle_textures(const Site& site, const std::string& dir);

}  // namespace content
