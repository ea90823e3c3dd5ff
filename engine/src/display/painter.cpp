// Draws a plan over one area: where it starts, composited groups, masks.
#include "painter.hpp"

#include <cmath>

#include "paint_helpers.hpp"

namespace engine::detail {

void Painter::draw(cairo_t* cr, const FramePlan& plan, const Bounds& area, bool use_covers) {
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
    const double x0 = std::floor(box.x_min), y0 = std::floor(box.y_min);
    cairo_rectangle(cr, x0, y0, std::ceil(box.x_max) - x0, std::ceil(box.y_max) - y0);
    cairo_clip(cr);
    cairo_push_group(cr);
}

void Painter::close_composite(cairo_t* cr, const FramePlan& plan, const PlanItem& item) {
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
    cairo_push_group(cr);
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
