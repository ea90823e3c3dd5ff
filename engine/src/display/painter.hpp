// Draws display objects onto a cairo context in device pixels.
#pragma once

#include <cairo.h>

#include <unordered_map>

#include "engine/display.hpp"
#include "paint_shared.hpp"
#include "picture_cache.hpp"

namespace engine::detail {

// Device-pixel box that `object` can touch when drawn with `device` (its own transform
// included); invisible descendants are left out.
Bounds device_bounds(const DisplayObject& object, const Affine& device);

// One thread's painter: painters drawing bands of one frame on several threads share only
// what PaintShared holds, and draw shared pictures through views of their own.
class Painter {
  public:
    explicit Painter(PaintShared& shared) : shared_(shared), cache_(shared.cache) {}

    // Only objects meeting this device box are drawn (the damaged area).
    void set_cull(const Bounds& device_box) {
        cull_ = device_box;
        cover_ = nullptr;
    }
    // Looks under `root` for the last opaque picture covering the whole cull box: everything
    // before it is hidden and skipped, and it is copied rather than blended. Answers whether
    // one was found (then the area needs no clearing first).
    bool find_cover(const DisplayObject& root, const Affine& device);
    // Draws `object` whose transform to device pixels (own transform included) is `device`.
    // `force_visible` draws it even when hidden (captures of hidden objects).
    void draw(cairo_t* cr, const DisplayObject& object, const Affine& device, double alpha,
              bool force_visible = false);
    int objects_drawn() const { return objects_drawn_; }
    // Set while other threads draw bands of the same frame: shared surfaces are then drawn
    // through views of their own.
    void set_concurrent(bool concurrent) { concurrent_ = concurrent; }
    // Set while drawing a capture: objects left out of captures are skipped.
    void set_capturing(bool capturing) { capturing_ = capturing; }
    void reset_count() { objects_drawn_ = 0; }
    // Forgets the text copies of objects that died.
    void prune();

  private:
    // Draws the object's own content with `op`; leaf pictures apply their mask themselves
    // unless `unmasked`.
    void draw_content(cairo_t* cr, const DisplayObject& object, const Affine& device, double alpha,
                      cairo_operator_t op, bool unmasked);
    void draw_group(cairo_t* cr, const Group& group, const Affine& device, double alpha);
    void composite(cairo_t* cr, const DisplayObject& object, const Affine& device, double alpha);
    void draw_image(cairo_t* cr, const Image& image, const Affine& device, double alpha,
                    cairo_operator_t op, bool unmasked);
    void draw_canvas(cairo_t* cr, const Canvas& canvas, const Affine& device, double alpha,
                     cairo_operator_t op, bool unmasked);
    void draw_shape(cairo_t* cr, const DisplayObject& object, const Affine& device, double alpha,
                    cairo_operator_t op);
    void draw_text(cairo_t* cr, const Text& text, const Affine& device, double alpha,
                   cairo_operator_t op);
    void draw_custom(cairo_t* cr, const CustomDrawable& object, const Affine& device, double alpha,
                     cairo_operator_t op);
    // Paints the current source through the object's mask (unless `unmasked`) at `alpha`.
    void paint_source(cairo_t* cr, const DisplayObject& object, const Affine& device, double alpha,
                      bool unmasked);
    PatternPtr mask_pattern(const DisplayObject& object, const Affine& device);
    bool use_prepared(const DisplayObject& object, const Raster& raster, const Affine& linear,
                      Color tint, Point phase);

    void search_cover(const DisplayObject& object, const Affine& device);
    // `shared` itself, or a view of it of this thread's own (kept alive in `view`).
    cairo_surface_t* own(cairo_surface_t* shared, SurfacePtr& view) const;

    PaintShared& shared_;
    PictureCache& cache_;
    const DisplayObject* cover_ = nullptr;
    bool cover_reached_ = false;
    Bounds cull_ = Bounds::of(-1e18, -1e18, 1e18, 1e18);
    int objects_drawn_ = 0;
    bool concurrent_ = false, capturing_ = false;
    struct TextCopy {
        Handle<const DisplayObject> owner;
        uint64_t revision = 0;
        Affine linear;
        SurfacePtr surface;
        int ox = 0, oy = 0;
    };
    std::unordered_map<const DisplayObject*, TextCopy> text_copies_;
};

}  // namespace engine::detail
