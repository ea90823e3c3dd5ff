// One walk of the tree for everything drawn at once: a frame (every band on every thread), a
// canvas pass or a capture. Made on the event thread, it holds each object's device transform
// and box, where groups are composited, which pictures may cover a whole area, and how every
// picture, mask and text is put down, with the prepared copies they need made beforehand.
// Drawing reads the plan and nothing else of the tree's geometry.
#pragma once

#include <cairo.h>

#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

#include "cairo_handles.hpp"
#include "engine/display.hpp"
#include "paint_shared.hpp"
#include "picture_cache.hpp"

namespace engine::detail {

// Device-pixel box that a leaf can touch when drawn with `device` (its own transform included),
// its mask left aside.
Bounds leaf_device_bounds(const DisplayObject& object, const Affine& device);
// `box` cut to where the object's mask (if any) can show; empty when its mask has no pixels.
Bounds masked_bounds(const DisplayObject& object, const Affine& device, const Bounds& box);

// How a surface (a picture, a prepared copy, a canvas's store, a mask) is put down: pixel for
// pixel with its pixel (0, 0) on device pixel (x, y), or through a transform.
struct SurfaceDraw {
    cairo_surface_t* surface = nullptr;
    pixman_image_t* image = nullptr;  // over the surface's pixels when placed and known
    bool placed = true;
    double x = 0, y = 0;
    Affine to_device;            // not placed: surface pixels to device pixels
    int clip_w = 0, clip_h = 0;  // not placed, pictures: the outline they are clipped to

    static SurfaceDraw at(cairo_surface_t* surface, double x, double y,
                          pixman_image_t* image = nullptr) {
        SurfaceDraw d;
        d.surface = surface;
        d.image = image;
        d.x = x;
        d.y = y;
        return d;
    }
    static SurfaceDraw through(cairo_surface_t* surface, const Affine& to_device, int w = 0,
                               int h = 0) {
        SurfaceDraw d;
        d.surface = surface;
        d.placed = false;
        d.to_device = to_device;
        d.clip_w = w;
        d.clip_h = h;
        return d;
    }
};

inline constexpr int shows_nothing = -2;

struct PlanItem {
    enum class Kind : uint8_t { leaf, open, close };
    Kind kind = Kind::leaf;
    bool unmasked = false;  // leaf: its mask is applied by the composite around it
    cairo_operator_t op = CAIRO_OPERATOR_OVER;
    const DisplayObject* object = nullptr;
    Affine device;
    Bounds box;         // what it can touch; open and close: the composite's box
    double alpha = 1;   // leaf: drawn at; open and close: the composite is put down at
    uint32_t pair = 0;  // open: index of its close item
    int pixels = -1;    // pictures and canvases with pixels: index of their SurfaceDraw
    int mask = -1;      // index of the mask's SurfaceDraw (shows_nothing: a mask without pixels)
    int text = -1;      // unrotated text: index of its laid-out copy
};

class FramePlan {
  public:
    struct Options {
        bool capturing = false;      // leave out what is kept out of captures
        bool force_visible = false;  // draw the root even when it is hidden
        bool covers = false;         // find pictures that cover whole areas (frames)
    };
    // Runs jobs 0..count-1, on several threads when it is worth it.
    using Spread = std::function<void(int count, const std::function<void(int)>& job)>;

    explicit FramePlan(PaintShared& shared) : shared_(shared) {}

    // Walks `root` drawn with `device`; only what meets `area` is made ready to draw. The copies
    // that are missing are made through `spread` (null: here, one after another).
    void build(const DisplayObject& root, const Affine& device, const Bounds& area, Options options,
               const Spread& spread = nullptr);
    const std::vector<PlanItem>& items() const { return items_; }
    const SurfaceDraw& surface(int i) const { return surfaces_[size_t(i)]; }
    const TextCopy& text(int i) const { return *texts_[size_t(i)]; }
    // Where drawing an area starts: the last cover lying over all of it (what comes before is
    // hidden), or -1 when none does and the area is cleared first.
    int cover_for(const Bounds& area) const;

  private:
    struct Cover {
        int item;
        Bounds box;  // where the picture lands, on whole pixels
    };
    // A prepared copy the plan lacks: made by a job, then written where it is used.
    struct CopyJob {
        std::shared_ptr<const Raster> raster;
        Affine linear;
        Color tint;
        Point phase;
        bool mask = false;
        int surface = 0;      // the SurfaceDraw it goes to
        double x = 0, y = 0;  // where the copy's origin lands
    };
    struct TextJob {
        const Text* text;
        TextCopy* copy;
    };
    Bounds visit(const DisplayObject& object, const Affine& device, double alpha, bool straight,
                 bool root);
    Bounds visit_children(const Group& group, const Affine& device, double alpha, bool straight);
    Bounds add_leaf(const DisplayObject& object, const Affine& device, double alpha,
                    cairo_operator_t op, bool unmasked, bool straight);
    void plan_image(PlanItem& item, const Image& image);
    void plan_canvas(PlanItem& item, const Canvas& canvas);
    void plan_text(PlanItem& item, const Text& text);
    int plan_mask(const DisplayObject& object, const Affine& device);
    // Whether a picture (or mask) moving as `motion` says is drawn from a copy prepared for
    // `linear`, rather than through its transform.
    bool prepares(PaintShared::Motion motion, bool aligned,
                  const std::shared_ptr<const Raster>& raster, const Affine& linear, Color tint,
                  Point phase, bool mask);
    // A placed copy from the cache, or a job making it: its SurfaceDraw's index.
    int placed_copy(const std::shared_ptr<const Raster>& raster, const Affine& linear, Color tint,
                    Point phase, bool mask, double x, double y);
    int add_surface(SurfaceDraw draw);
    void consider_cover(int item, const Image& image);
    void make_copies(const Spread& spread);

    PaintShared& shared_;
    Options options_;
    Bounds area_;
    std::vector<PlanItem> items_;
    std::vector<SurfaceDraw> surfaces_;
    // Put down through a surface (or image) over pixels of its own: wraps `pixels` as drawn with
    // its top left on (x, y) of the device.
    int add_wrapped(cairo_surface_t* pixels, double x, double y);

    std::vector<SurfacePtr> wrapped_;        // surfaces over rasters' own pixels
    std::vector<PixmanPtr> wrapped_images_;  // images over them or over canvases' stores
    std::vector<TextCopy*> texts_;
    std::vector<Cover> covers_;
    std::vector<CopyJob> copy_jobs_;
    std::vector<TextJob> text_jobs_;
};

}  // namespace engine::detail
