// How the painter draws each kind of leaf: pictures, canvases, shapes, text, custom drawables.
#include <cmath>

#include "paint_helpers.hpp"
#include "painter.hpp"
#include "text_layout.hpp"

namespace engine::detail {

// Picks the drawing method by kind. A group draws nothing as a leaf, and the count goes up even
// when the method finds nothing to draw.
void Painter::draw_leaf(cairo_t* cr, const FramePlan& plan, const PlanItem& item,
                        cairo_operator_t op) {
    switch (item.object->kind()) {
        case ObjectKind::image:
        case ObjectKind::canvas:
            draw_pixels(cr, plan, item, op);
            break;
        case ObjectKind::rect:
        case ObjectKind::rounded_rect:
        case ObjectKind::circle:
            draw_shape(cr, item, op);
            break;
        case ObjectKind::text:
            draw_text(cr, plan, item, op);
            break;
        case ObjectKind::emitter:
        case ObjectKind::custom:
            draw_custom(cr, item, op);
            break;
        case ObjectKind::group:
            break;
    }
    ++objects_drawn_;
}

// Tries pixman first, and a true answer ends the work. Otherwise cairo draws the same surface from
// a pattern.
void Painter::draw_pixels(cairo_t* cr, const FramePlan& plan, const PlanItem& item,
                          cairo_operator_t op) {
    if (item.pixels < 0)
        return;
    const SurfaceDraw& draw = plan.surface(item.pixels);
    if (put_down_straight(cr, plan, draw, item.mask, item.alpha, op))
        return;
    SurfacePtr view;
    PatternPtr source = pattern_of(draw, view, CAIRO_EXTEND_PAD);
    if (!source)
        return;
    cairo_save(cr);
    // A transformed pattern repeats its edge pixels without end, so this clip is what bounds it. A
    // placed one is clear past its edge and needs none.
    if (!draw.placed)
        clip_to_outline(cr, draw.to_device, draw.clip_w, draw.clip_h);
    cairo_set_source(cr, source.get());
    cairo_set_operator(cr, op);
    paint_source(cr, plan, item.mask, item.alpha);
    cairo_restore(cr);
}

void Painter::draw_shape(cairo_t* cr, const PlanItem& item, cairo_operator_t op) {
    const DisplayObject& object = *item.object;
    const Bounds b = object.local_bounds();
    cairo_save(cr);
    const cairo_matrix_t m = to_cairo(item.device);
    cairo_set_matrix(cr, &m);
    cairo_set_operator(cr, op);
    if (object.kind() == ObjectKind::circle) {
        cairo_save(cr);
        cairo_translate(cr, b.center_x(), b.center_y());
        // A zero scale would put the context into an error state and stop later drawing, hence the
        // floor of 1e-9. The restore brings back the matrix but keeps the path, so the stroke is
        // not stretched with the ellipse.
        cairo_scale(cr, std::max(b.width() / 2, 1e-9), std::max(b.height() / 2, 1e-9));
        cairo_arc(cr, 0, 0, 1, 0, 2 * M_PI);
        cairo_restore(cr);
    } else if (object.kind() == ObjectKind::rounded_rect) {
        const double radius = static_cast<const Rect&>(object).corner_radius();
        // Capped at half the shorter side, or the corner arcs would overlap: a 100 by 20 box with
        // radius 30 gets 10.
        const double r = std::min({radius, b.width() / 2, b.height() / 2});
        // Starts without a current point, so no stray line leads to the first arc. Each arc is
        // joined to the one before by a straight side, and close_path adds the top.
        cairo_new_sub_path(cr);
        cairo_arc(cr, b.x_max - r, b.y_min + r, r, -M_PI / 2, 0);
        cairo_arc(cr, b.x_max - r, b.y_max - r, r, 0, M_PI / 2);
        cairo_arc(cr, b.x_min + r, b.y_max - r, r, M_PI / 2, M_PI);
        cairo_arc(cr, b.x_min + r, b.y_min + r, r, M_PI, 1.5 * M_PI);
        cairo_close_path(cr);
    } else {
        cairo_rectangle(cr, b.x_min, b.y_min, b.width(), b.height());
    }
    const Color f = object.fill_color();
    const double alpha = item.alpha;
    if (op == CAIRO_OPERATOR_DEST_OUT)
        cairo_set_source_rgba(cr, 0, 0, 0, alpha);  // "clear" ignores the colour
    else
        cairo_set_source_rgba(cr, f.r, f.g, f.b, f.a * alpha);
    cairo_fill_preserve(cr);
    if (object.stroke_width() > 0) {
        const Color s = object.stroke_color();
        cairo_set_source_rgba(cr, s.r, s.g, s.b, s.a * alpha);
        cairo_set_line_width(cr, object.stroke_width());
        cairo_stroke_preserve(cr);
    }
    // cairo_restore does not bring back the old path, so this one is dropped here or it would join
    // the next shape's.
    cairo_new_path(cr);
    cairo_restore(cr);
}

// Unrotated text is put down from its laid-out copy; rotated text goes through pango here.
void Painter::draw_text(cairo_t* cr, const FramePlan& plan, const PlanItem& item,
                        cairo_operator_t op) {
    const auto& text = static_cast<const Text&>(*item.object);
    if (text.text().empty())
        return;
    // Glyphs larger than any screen are not asked of the font engine (it fails on them).
    if (!fits_prepared(linear_part(item.device).map_bounds(grown(text.local_bounds(), 1.5))))
        return;
    cairo_set_operator(cr, op);
    // There is no laid-out copy to put down, so the text is drawn through its whole transform.
    if (item.text < 0) {
        show_text(cr, text, item.device, item.alpha);
        cairo_set_operator(cr, CAIRO_OPERATOR_OVER);
        return;
    }
    const TextCopy& copy = plan.text(item.text);
    SurfacePtr view;
    // Rounded so that the copy's pixels meet device pixels: with tx = 10.4 and ox = -2 the copy
    // starts at 8. A whole position is also what put_down_straight requires.
    const SurfaceDraw draw =
        SurfaceDraw::at(copy.surface.get(), std::round(item.device.tx) + copy.ox,
                        std::round(item.device.ty) + copy.oy, copy.image.get());
    if (put_down_straight(cr, plan, draw, -1, item.alpha, op)) {
        cairo_set_operator(cr, CAIRO_OPERATOR_OVER);
        return;
    }
    if (PatternPtr source = pattern_of(draw, view, CAIRO_EXTEND_NONE)) {
        cairo_set_source(cr, source.get());
        cairo_paint_with_alpha(cr, item.alpha);
    }
    // There is no save and restore here, so each way out after the operator was set puts OVER
    // back.
    cairo_set_operator(cr, CAIRO_OPERATOR_OVER);
}

// An object that is not a CustomDrawable draws nothing. The save and restore keep state changed by
// the drawable, such as its matrix or clip, from reaching later items.
void Painter::draw_custom(cairo_t* cr, const PlanItem& item, cairo_operator_t op) {
    auto* custom = dynamic_cast<const CustomDrawable*>(item.object);
    if (!custom)
        return;
    cairo_save(cr);
    const cairo_matrix_t m = to_cairo(item.device);
    cairo_set_matrix(cr, &m);
    cairo_set_operator(cr, op);
    {
        // A drawable keeps caches of its own: one thread at a time draws through it.
        std::lock_guard lock(shared_.drawables);
        custom->draw(cr, item.alpha);
    }
    cairo_new_path(cr);
    cairo_restore(cr);
}

}  // namespace engine::detail
