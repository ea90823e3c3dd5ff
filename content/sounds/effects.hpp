// Sound effects synthesised in code: every effect key of the sound catalogue.
#pragma once

#include <string>

#include "content/sounds/pcm.hpp"

namespace content {

// The effect for a catalogue key ("top_menu_item_tap", "shower", ...); empty for other keys.
Pcm synthesise_effect(const std::string& key);
// A soft two-note chime, used where a voice cannot be spoken.
Pcm fallback_chime();

}  // namespace content
