// Draws a plan (frame_plan.hpp) onto a cairo context in device pixels, one area at a time.
#pragma once

#include <cairo.h>

#include "engine/display.hpp"
#include "frame_plan.hpp"
#include "paint_shared.hpp"

namespace engine::detail {

// One thread's painter: painters drawing bands of one frame on several threads share only the
// plan and what PaintShared holds, and draw shared surfaces through views of their own.
class Painter {
  public:
    explicit Painter(PaintShared& shared) : shared_(shared) {}

    // Draws what of the plan meets `area` (the context is clipped to it by the caller). With
    // `use_covers`, an area starts at the last picture covering it, copied, and an area none
    // covers is cleared to black first.
    void draw(cairo_t* cr, const FramePlan& plan, const Bounds& area, bool use_covers);
    int objects_drawn() const { return objects_drawn_; }
    // Set while other threads draw bands of the same frame: shared surfaces are then drawn
    // through views of their own.
    void set_concurrent(bool concurrent) { concurrent_ = concurrent; }
    void reset_count() { objects_drawn_ = 0; }

  private:
    void draw_leaf(cairo_t* cr, const FramePlan& plan, const PlanItem& item, cairo_operator_t op);
    // Puts down a picture's or a canvas's pixels with `op`, through its mask unless unmasked.
    void draw_pixels(cairo_t* cr, const FramePlan& plan, const PlanItem& item, cairo_operator_t op);
    void draw_shape(cairo_t* cr, const PlanItem& item, cairo_operator_t op);
    void draw_text(cairo_t* cr, const FramePlan& plan, const PlanItem& item, cairo_operator_t op);
    void draw_custom(cairo_t* cr, const PlanItem& item, cairo_operator_t op);
    void open_composite(cairo_t* cr, const PlanItem& item, const Bounds& area);
    void close_composite(cairo_t* cr, const FramePlan& plan, const PlanItem& item);
    // Paints the current source through the mask (`mask` < 0: none) at `alpha`.
    void paint_source(cairo_t* cr, const FramePlan& plan, int mask, double alpha);
    // A pattern of the surface as the plan puts it down, through a view of this thread's own
    // when others draw too (kept alive in `view`).
    PatternPtr pattern_of(const SurfaceDraw& draw, SurfacePtr& view, cairo_extend_t extend) const;

    PaintShared& shared_;
    int objects_drawn_ = 0;
    bool concurrent_ = false;
};

}  // namespace engine::detail
