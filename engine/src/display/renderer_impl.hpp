// The renderer's private state, shared by its source files.
#pragma once

#include <unordered_map>

#include "cairo_handles.hpp"
#include "canvas_pixels.hpp"
#include "damage.hpp"
#include "engine/renderer.hpp"
#include "painter.hpp"
#include "picture_cache.hpp"

namespace engine {

struct Renderer::Impl {
    explicit Impl(const Screen& s) : screen(s), painter(cache) {}

    const Screen& screen;
    detail::PictureCache cache;
    detail::Painter painter;
    detail::DamageTracker damage;
    std::unique_ptr<Raster> frame;
    detail::SurfacePtr frame_surface;
    Stats stats;
    std::vector<PixelRect> untaken;  // damage not yet taken by take_damage()
    uint64_t frames_drawn = 0;

    // Content units to device pixels.
    Affine content_to_device() const;
    // Device transform of an object from its ancestors' world transforms.
    Affine device_of(const DisplayObject& object) const;
    bool ensure_frame();
    void draw_frame(Stage& stage);
    // Clears (unless an opaque picture covers it) and draws one part of the damaged area.
    void draw_area(cairo_t* cr, const Stage& stage, const Affine& device, const Bounds& area);
    void process_canvas(Canvas& canvas);
    // Device-pixel size of a canvas's store.
    int canvas_width(const Canvas& canvas) const;
    int canvas_height(const Canvas& canvas) const;
    void process_all(Group& root);
    // Draws `object` as shown into a new raster covering its device box.
    std::shared_ptr<Raster> rasterize(const DisplayObject& object, Bounds* device_box);
};

}  // namespace engine
