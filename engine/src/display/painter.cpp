// Draws a plan over one area: where it starts, composited groups, masks.
#include "painter.hpp"

#include <cmath>

#include "paint_helpers.hpp"

namespace engine::detail {

// Sets up the pixman shortcut for this one draw: `clips_[0]` takes the caller's region, and each
// open composite narrows it one level deeper. Without a clip, or with straight compositing off,
// `straight_` stays false and everything goes through cairo.
void Painter::draw(cairo_t* cr, const FramePlan& plan, const Bounds& area, bool use_covers,
                   const pixman_region32_t* clip) {
    straight_ = clip && shared_.straight_compositing;
    depth_ = 0;
    if (straight_) {
        if (clips_.empty())
            clips_.push_back(std::make_unique<ClipRegion>());
        pixman_region32_copy(clips_[0]->get(), clip);
    }
    draw_items(cr, plan, area, use_covers);
    straight_ = false;
    // Targets are recognised by surface address alone, and a later draw may meet another surface
    // at the same address, so none is kept between draws.
    targets_.clear();
}

void Painter::draw_items(cairo_t* cr, const FramePlan& plan, const Bounds& area, bool use_covers) {
    const auto& items = plan.items();
    size_t start = 0;
    int cover = -1;
    if (use_covers) {
        cover = plan.cover_for(area);
        if (cover < 0) {
            // Letterbox bars and anything not covered stay black.
            cairo_set_operator(cr, CAIRO_OPERATOR_SOURCE);
            cairo_set_source_rgb(cr, 0, 0, 0);
            cairo_paint(cr);
            cairo_set_operator(cr, CAIRO_OPERATOR_OVER);
        } else {
            // Items before the cover would be hidden by it, so they are skipped; the cover itself
            // is copied with SOURCE below instead of blended.
            start = size_t(cover);
        }
    }
    for (size_t i = start; i < items.size(); ++i) {
        const PlanItem& item = items[i];
        switch (item.kind) {
            case PlanItem::Kind::leaf:
                if (item.box.intersects(area))
                    draw_leaf(cr, plan, item, int(i) == cover ? CAIRO_OPERATOR_SOURCE : item.op);
                break;
            case PlanItem::Kind::open:
                // `pair` leads to the matching close and the loop's own ++i then steps past it, so
                // a skipped group is not closed either.
                if (item.box.intersected(area).empty())
                    i = item.pair;  // the whole composite lies elsewhere
                else
                    open_composite(cr, item, area);
                break;
            case PlanItem::Kind::close:
                close_composite(cr, plan, item);
                break;
        }
    }
}

// The object alone goes into a group, put down with its alpha, mask and blend at its close.
void Painter::open_composite(cairo_t* cr, const PlanItem& item, const Bounds& area) {
    const Bounds box = item.box.intersected(area);
    cairo_save(cr);
    // Rounded outwards, so a box from 10.3 to 20.6 becomes 10 to 21: the group holds every pixel
    // the box touches, and the clip has no soft edge.
    const double x0 = std::floor(box.x_min), y0 = std::floor(box.y_min);
    const double x1 = std::ceil(box.x_max), y1 = std::ceil(box.y_max);
    cairo_rectangle(cr, x0, y0, x1 - x0, y1 - y0);
    cairo_clip(cr);
    cairo_push_group(cr);
    if (!straight_)
        return;
    // The same clip as cairo's: the box is within the area, on whole pixels.
    if (++depth_ == clips_.size())
        clips_.push_back(std::make_unique<ClipRegion>());
    // Cut from the level above rather than set afresh, so a nested group still obeys its parents'
    // boxes and the area's region.
    pixman_region32_intersect_rect(clips_[depth_]->get(), clips_[depth_ - 1]->get(), int(x0),
                                   int(y0), unsigned(x1 - x0), unsigned(y1 - y0));
}

// The order matters: the group's surface can only be asked for before the pop, and the operator is
// set after it, because popping brings back the state saved at the push. The final restore undoes
// the save and the clip of open_composite.
void Painter::close_composite(cairo_t* cr, const FramePlan& plan, const PlanItem& item) {
    if (straight_) {
        // The composite's surface goes with the group: forget the image over it.
        cairo_surface_t* group = cairo_get_group_target(cr);
        std::erase_if(targets_, [group](const Target& t) { return t.surface == group; });
        --depth_;
    }
    cairo_pop_group_to_source(cr);
    cairo_set_operator(cr, item.op);
    paint_source(cr, plan, item.mask, item.alpha);
    cairo_restore(cr);
}

void Painter::paint_source(cairo_t* cr, const FramePlan& plan, int mask, double alpha) {
    if (mask == shows_nothing)
        return;
    if (mask < 0) {
        cairo_paint_with_alpha(cr, alpha);
        return;
    }
    SurfacePtr view;
    PatternPtr pattern = pattern_of(plan.surface(mask), view, CAIRO_EXTEND_NONE);
    if (!pattern)
        return;
    if (alpha >= 1) {
        cairo_mask(cr, pattern.get());
        return;
    }
    // cairo_mask takes no alpha, so the masked source is first drawn into a group, and the group
    // is then painted at `alpha`, blending with the target once.
    cairo_push_group(cr);
    // The group starts clear, and an inherited DEST_OUT would leave it so. The pop restores the
    // caller's operator for the paint below.
    cairo_set_operator(cr, CAIRO_OPERATOR_OVER);
    cairo_mask(cr, pattern.get());
    cairo_pop_group_to_source(cr);
    cairo_paint_with_alpha(cr, alpha);
}

PatternPtr Painter::pattern_of(const SurfaceDraw& draw, SurfacePtr& view,
                               cairo_extend_t extend) const {
    if (!draw.surface)
        return nullptr;
    cairo_surface_t* surface = draw.surface;
    if (concurrent_) {
        view = view_of(surface);
        surface = view.get();
    }
    return draw.placed ? placed(surface, draw.x, draw.y)
                       : transformed(surface, draw.to_device, extend);
}

}  // namespace engine::detail

namespace engine::detail {

namespace {

// Pixman's operator for the painter's cairo operators (false: one it does not use).
bool pixman_op_of(cairo_operator_t op, pixman_op_t* out) {
    switch (op) {
        case CAIRO_OPERATOR_OVER:
            *out = PIXMAN_OP_OVER;
            return true;
        case CAIRO_OPERATOR_SOURCE:
            *out = PIXMAN_OP_SRC;
            return true;
        case CAIRO_OPERATOR_ADD:
            *out = PIXMAN_OP_ADD;
            return true;
        case CAIRO_OPERATOR_DEST_OUT:
            *out = PIXMAN_OP_OUT_REVERSE;
            return true;
        default:
            return false;
    }
}

bool whole(double v) {
    // The limit keeps the later casts to int in range; NaN and infinity fail as well.
    return v == std::floor(v) && std::abs(v) < 1e9;
}

// Half-open: x1 and y1 lie just outside. Cutting areas that do not meet leaves the ends crossed,
// as 0..10 with 20..30 gives 20..10, which empty() reports.
struct PixelArea {
    int x0, y0, x1, y1;
    PixelArea cut(const PixelArea& o) const {
        return {std::max(x0, o.x0), std::max(y0, o.y0), std::min(x1, o.x1), std::min(y1, o.y1)};
    }
    bool empty() const { return x0 >= x1 || y0 >= y1; }
};

PixelArea area_of(pixman_image_t* image, double x, double y) {
    return {int(x), int(y), int(x) + pixman_image_get_width(image),
            int(y) + pixman_image_get_height(image)};
}

}  // namespace

// True means cairo has nothing left to do, even if no pixel changed. Every refusal comes before
// the first pixel is written, so the caller can start over with cairo.
bool Painter::put_down_straight(cairo_t* cr, const FramePlan& plan, const SurfaceDraw& draw,
                                int mask, double alpha, cairo_operator_t op) {
    pixman_op_t pop = PIXMAN_OP_OVER;
    if (!straight_ || !draw.placed || !draw.image || !whole(draw.x) || !whole(draw.y) ||
        !std::isfinite(alpha) || !pixman_op_of(op, &pop))
        return false;
    if (mask == shows_nothing)
        return true;
    // cairo paints without a mask from 0xff00 up (and a mask of 0xff changes nothing).
    const uint16_t alpha_short = cairo_alpha_short(alpha);
    const bool opaque = alpha_short >= 0xff00;
    const SurfaceDraw* through = mask >= 0 ? &plan.surface(mask) : nullptr;
    if (through && (!opaque || !through->placed || !through->image || !whole(through->x) ||
                    !whole(through->y)))
        return false;
    const PixelArea source = area_of(draw.image, draw.x, draw.y);
    PixelArea bounds = source;
    if (op == CAIRO_OPERATOR_SOURCE) {
        // SOURCE clears what the surface does not reach; through a mask it blends.
        const pixman_box32_t* e = pixman_region32_extents(clip());
        if (!opaque || through || e->x1 < source.x0 || e->y1 < source.y0 || e->x2 > source.x1 ||
            e->y2 > source.y1)
            return false;
    } else if (through) {
        // Beyond the mask's edge nothing shows, and none of the operators left here changes the
        // target there.
        bounds = bounds.cut(area_of(through->image, through->x, through->y));
    }
    // Where cairo finds nothing to do (a mask it counts clear, nothing within the clip's extents)
    // it leaves the target as it was, known to be clear or not.
    const pixman_box32_t* e = pixman_region32_extents(clip());
    if ((alpha_short <= 0x00ff && op != CAIRO_OPERATOR_SOURCE) ||
        PixelArea{e->x1, e->y1, e->x2, e->y2}.cut(bounds).empty())
        return true;
    Target* target = target_of(cr);
    if (!target)
        return false;
    pixman_image_t* mask_image = through  ? through->image
                                 : opaque ? nullptr
                                          : solid_alpha(alpha_short);
    const int mx = through ? int(through->x) : 0, my = through ? int(through->y) : 0;
    int count = 0;
    const pixman_box32_t* boxes = pixman_region32_rectangles(clip(), &count);
    // Pixman writes behind cairo's back: the flush finishes pending drawing first, and mark_dirty
    // afterwards tells cairo that the pixels changed.
    cairo_surface_flush(target->surface);
    for (int i = 0; i < count; ++i) {
        const PixelArea box =
            PixelArea{boxes[i].x1, boxes[i].y1, boxes[i].x2, boxes[i].y2}.cut(bounds);
        if (box.empty())
            continue;
        // `box` is in device pixels, and each image wants its own coordinates. With a picture at x
        // = 30 and a box starting at 50, reading starts in the picture's column 20; with dx = -40,
        // writing starts in the target's column 10.
        pixman_image_composite32(pop, draw.image, mask_image, target->pixman.image.get(),
                                 box.x0 - source.x0, box.y0 - source.y0, box.x0 - mx, box.y0 - my,
                                 box.x0 + target->pixman.dx, box.y0 + target->pixman.dy,
                                 box.x1 - box.x0, box.y1 - box.y0);
    }
    cairo_surface_mark_dirty(target->surface);
    ++straight_drawn_;
    return true;
}

// The pointer is good only until `targets_` next grows or shrinks, so it is fetched anew for each
// surface put down.
Painter::Target* Painter::target_of(cairo_t* cr) {
    cairo_surface_t* surface = cairo_get_group_target(cr);
    for (Target& t : targets_)
        if (t.surface == surface)
            return &t;
    PixmanTarget pixman = pixman_target(surface);
    if (!pixman.image)
        return nullptr;
    targets_.push_back({surface, std::move(pixman)});
    return &targets_.back();
}

// Only the alpha of this mask counts, not its colour. The last fill is kept and remade when the
// alpha changes.
pixman_image_t* Painter::solid_alpha(uint16_t alpha) {
    if (!solid_ || solid_value_ != alpha) {
        const pixman_color_t black{0, 0, 0, alpha};
        solid_.reset(pixman_image_create_solid_fill(&black));
        solid_value_ = alpha;
    }
    return solid_.get();
}

}  // namespace engine::detail
