// Engine settings made at start: the content area for the device's screen. Letterbox scaling,
// centring, 60 frames per second and the "@2x"/"@4x" image variants are the engine's own
// behaviour; taps are reported at once and no status bar is drawn.
#pragma once

#include "engine/screen.hpp"

namespace makeover {

class Config {
  public:
    static engine::Screen make_screen(int pixel_width, int pixel_height);
};

}  // namespace makeover
