// The renderer's private state, shared by its source files.
#pragma once

#include <unordered_map>

#include "band_pool.hpp"
#include "cairo_handles.hpp"
#include "canvas_pixels.hpp"
#include "damage.hpp"
#include "engine/renderer.hpp"
#include "frame_plan.hpp"
#include "paint_shared.hpp"
#include "painter.hpp"

namespace engine {

struct Renderer::Impl {
    explicit Impl(const Screen& s) : screen(s), bands(shared), plan(shared), side_plan(shared) {}

    const Screen& screen;
    detail::PaintShared shared;
    detail::BandPool bands;
    detail::FramePlan plan;       // the frame's
    detail::FramePlan side_plan;  // canvas passes and captures
    detail::DamageTracker damage;
    std::unique_ptr<Raster> frame;
    detail::SurfacePtr frame_surface;
    Stats stats;
    std::vector<PixelRect> untaken;  // damage not yet taken by take_damage()
    uint64_t frames_drawn = 0;
    double render_ms = 0;

    // Content units to device pixels.
    Affine content_to_device() const;
    // Device transform of an object from its ancestors' world transforms.
    Affine device_of(const DisplayObject& object) const;
    bool ensure_frame();
    void draw_frame(Stage& stage);
    // Draws rows [y0, y1) of the damaged boxes on a surface of its own over the frame's rows.
    void draw_band(detail::Painter& painter, const std::vector<detail::PixelBox>& boxes,
                   const Bounds& band);
    // The damaged boxes within the band.
    static void band_clip(detail::ClipRegion& clip, const std::vector<detail::PixelBox>& boxes,
                          const Bounds& band);
    // Draws `object` with `device` through the side plan onto `cr`, on the event thread.
    void draw_whole(cairo_t* cr, const DisplayObject& object, const Affine& device,
                    detail::FramePlan::Options options);
    detail::Painter& painter() { return bands.caller(); }
    void process_canvas(Canvas& canvas);
    // Device-pixel size of a canvas's store.
    int canvas_width(const Canvas& canvas) const;
    int canvas_height(const Canvas& canvas) const;
    void process_all(Group& root);
    // Draws `object` as shown into a new raster covering its device box.
    std::shared_ptr<Raster> rasterize(const DisplayObject& object, Bounds* device_box);
};

}  // namespace engine
