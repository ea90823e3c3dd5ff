// The renderer's side of an off-screen canvas: its pixel store, and carrying out its requests.
#pragma once

#include <memory>

#include "cairo_handles.hpp"
#include "engine/display.hpp"

namespace engine::detail {

struct CanvasPixels {
    SurfacePtr surface;  // ARGB32, device pixels
    int width = 0, height = 0;
    double scale = 0;  // device pixels per content unit
};

struct CanvasAccess {
    static CanvasPixels* pixels(const Canvas& canvas) { return canvas.pixels_.get(); }
    static void set_pixels(Canvas& canvas, std::unique_ptr<CanvasPixels> pixels);
    // Clears the requests; after an append pass the waiting stamps are kept.
    static void requests_done(Canvas& canvas);
};

}  // namespace engine::detail
