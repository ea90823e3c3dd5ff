// The renderer's pixel store of an off-screen canvas.
#pragma once

#include "cairo_handles.hpp"
#include "engine/display.hpp"

namespace engine {

struct Canvas::Pixels {
    detail::SurfacePtr surface;  // ARGB32, device pixels
    int width = 0, height = 0;
    double scale = 0;  // device pixels per content unit
};

}  // namespace engine
