// Draws a plan (frame_plan.hpp) onto a cairo context in device pixels, one area at a time.
#pragma once

#include <cairo.h>

#include <memory>
#include <vector>

#include "engine/display.hpp"
#include "frame_plan.hpp"
#include "paint_shared.hpp"
#include "pixman_images.hpp"

namespace engine::detail {

// One thread's painter: painters drawing bands of one frame on several threads share only the
// plan and what PaintShared holds, and draw shared surfaces through views of their own.
class Painter {
  public:
    explicit Painter(PaintShared& shared) : shared_(shared) {}

    // Draws what of the plan meets `area` (the context is clipped to it by the caller). With
    // `use_covers`, an area starts at the last picture covering it, copied, and an area none
    // covers is cleared to black first. Given the region the context is clipped to (`clip`,
    // device pixels), pictures put down pixel for pixel go straight to pixman, box by box, as
    // cairo would put them (see put_down_straight).
    void draw(cairo_t* cr, const FramePlan& plan, const Bounds& area, bool use_covers,
              const pixman_region32_t* clip = nullptr);
    int objects_drawn() const { return objects_drawn_; }
    int put_down_straight() const { return straight_drawn_; }
    // Set while other threads draw bands of the same frame: shared surfaces are then drawn
    // through views of their own.
    void set_concurrent(bool concurrent) { concurrent_ = concurrent; }
    void reset_count() { objects_drawn_ = straight_drawn_ = 0; }

  private:
    void draw_items(cairo_t* cr, const FramePlan& plan, const Bounds& area, bool use_covers);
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

    // Puts a placed surface down with `op` at `alpha` through the placed mask (`mask` < 0: none)
    // with pixman, onto the context's current target, box by box of the clip: what cairo's paint
    // would do, without its objects. Answers false, having drawn nothing, where cairo would do
    // more than one composite per box (an unplaced mask, a mask at an alpha, SOURCE through a
    // mask or past the surface) or the target is not an image: cairo draws it then.
    bool put_down_straight(cairo_t* cr, const FramePlan& plan, const SurfaceDraw& draw, int mask,
                           double alpha, cairo_operator_t op);
    struct Target {
        cairo_surface_t* surface;
        PixmanTarget pixman;
    };
    // The pixman image over what the context draws onto now (the band or an open composite).
    Target* target_of(cairo_t* cr);
    pixman_image_t* solid_alpha(uint16_t alpha);
    pixman_region32_t* clip() { return clips_[depth_]->get(); }

    PaintShared& shared_;
    int objects_drawn_ = 0, straight_drawn_ = 0;
    bool concurrent_ = false;
    bool straight_ = false;  // this draw knows its clip and puts placed surfaces down itself
    // The clip at each depth of open composites, the area's own first (kept for the next draw).
    std::vector<std::unique_ptr<ClipRegion>> clips_;
    size_t depth_ = 0;
    std::vector<Target> targets_;
    PixmanPtr solid_;
    uint16_t solid_value_ = 0;
};

}  // namespace engine::detail
