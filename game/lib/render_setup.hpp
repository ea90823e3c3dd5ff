// The content area: its size from the screen's aspect ratio, so that the short side is never
// below 400 units nor the long side below 600.
#pragma once

#include "engine/screen.hpp"

namespace makeover {

class RenderSetup {
  public:
    explicit RenderSetup(const engine::Screen& screen);

    // Whole content units for a portrait screen of the given pixel size.
    static int compute_content_width(int pixel_width, int pixel_height);
    static int compute_content_height(int pixel_width, int pixel_height);

    double aspect_ratio = 1;  // screen height in pixels / width in pixels
    int compute_content_width() const;
    int compute_content_height() const;
    // Screen pixels across per actual content unit (content width plus letterbox bars).
    double get_scale_factor() const;

  private:
    const engine::Screen& screen_;
};

}  // namespace makeover
