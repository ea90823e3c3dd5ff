// The content generator's parts; each writes its share of the resource directory.
#pragma once

#include <string>

#include "content/catalogue.hpp"

namespace content {

// Every scene catalogue (json/<scene>.json, placed by the layouts), mask and paint-mask table,
// picture in all three variants, brush and the social images.
void generate_pictures(const Site& site);
// json/audio.json and every sound file.
void generate_sounds(const Site& site);
// particle_effects/*.json and their textures.
void generate_emitters(const Site& site);
// Contact sheets and scene previews at 1x (on request).
void generate_previews(const std::string& out_dir);

}  // namespace content
