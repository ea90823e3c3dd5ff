// The background music: a cheerful loop whose end runs into its start without a click.
#pragma once

#include "content/sounds/pcm.hpp"

namespace content {

// About 35 s at 110 beats per minute: bells over a marimba arpeggio, pad chords and a soft bass.
Pcm compose_music();

}  // namespace content
