// Walks the tree for the painter: culling, hidden-area skipping, group compositing, masks.
#include "painter.hpp"

#include <cmath>

#include "paint_helpers.hpp"

namespace engine::detail {

// Gives the device-pixel box an object may touch. Culling relies on it, so it may be too large but
// must not be too small. A group is the union of its drawable children, and an empty box means
// nothing to draw.
Bounds device_bounds(const DisplayObject& object, const Affine& device) {
    Bounds box;
    if (auto* group = dynamic_cast<const Group*>(&object)) {
        for (size_t i = 0; i < group->child_count(); ++i) {
            const DisplayObject& child = *group->child_at(i);
            if (draws(child))
                box = box.united(device_bounds(child, device * child.local_transform()));
        }
    } else {
        Bounds local = object.local_bounds();
        // A custom drawable or emitter that gives no size could draw anywhere, so its box is
        // unbounded and culling does not drop it.
        if (object.kind() == ObjectKind::custom || object.kind() == ObjectKind::emitter)
            if (local.empty() || (local.width() == 0 && local.height() == 0))
                return Bounds::of(-everywhere, -everywhere, everywhere, everywhere);
        // Half of the stroke lies outside the outline: a stroke of 6 adds 3 local units, which are
        // then scaled with the object.
        double margin = object.stroke_width() / 2;
        if (object.kind() == ObjectKind::text)
            margin += 1;
        // Pictures land on whole pixels: up to half a pixel off, plus their soft edge.
        box = grown(device.map_bounds(grown(local, margin)), 2);
    }
    if (const auto& mask = object.mask(); mask && !box.empty()) {
        if (!mask->raster)
            return {};
        const Bounds area = Bounds::of(0, 0, mask->raster->width(), mask->raster->height());
        // A mask can only take away, so the box shrinks to the part the mask reaches, plus a pixel
        // for snapping and soft edges.
        box = box.intersected(grown((device * object.mask_transform()).map_bounds(area), 1));
    }
    return box;
}

// `device` already includes the object's own local transform, and `alpha` is what the parents pass
// down, without the object's own. `force_visible` skips only the visible flag; alpha, capture and
// culling checks still apply.
void Painter::draw(cairo_t* cr, const DisplayObject& object, const Affine& device, double alpha,
                   bool force_visible) {
    if ((!force_visible && !object.visible()) || (capturing_ && !object.in_captures()))
        return;
    const double a = alpha * object.alpha();
    if (a <= 0 || !usable_transform(device))
        return;
    if (!device_bounds(object, device).intersects(cull_))
        return;
    const ObjectKind kind = object.kind();
    // Whatever comes before the cover in drawing order is hidden by it, so until it is reached
    // only groups are entered, in search of it. Objects after it take the normal path below.
    if (cover_ && !cover_reached_) {
        if (&object == cover_) {
            cover_reached_ = true;
            // The cover is opaque and fills the cull area, so it can replace the pixels there
            // instead of blending with them.
            draw_content(cr, object, device, a, CAIRO_OPERATOR_SOURCE, false);
        } else if (kind == ObjectKind::group) {
            draw_group(cr, static_cast<const Group&>(object), device, a);
        }
        return;
    }
    // Images and canvases get their mask in their own drawing functions and need no temporary
    // group for it.
    const bool self_masking = kind == ObjectKind::image || kind == ObjectKind::canvas;
    // A translucent group is flattened first. Fading each child instead would let overlaps show:
    // two opaque children at 0.5 would cover 75% where they overlap, not 50%.
    if ((kind == ObjectKind::group && (object.alpha() < 1 || object.mask())) ||
        (object.mask() && !self_masking))
        composite(cr, object, device, a);
    else if (kind == ObjectKind::group)
        draw_group(cr, static_cast<const Group&>(object), device, a);
    else
        draw_content(cr, object, device, a, operator_of(object.blend_mode()), false);
}

// Must run again whenever the tree or the cull area changes, since draw() skips objects on the
// strength of its result.
bool Painter::find_cover(const DisplayObject& root, const Affine& device) {
    cover_ = nullptr;
    cover_reached_ = false;
    search_cover(root, device);
    return cover_ != nullptr;
}

// Only through groups drawn straight onto the target: a composited group blends as a whole.
void Painter::search_cover(const DisplayObject& object, const Affine& device) {
    if (!object.visible() || object.alpha() < 1 || object.blend_mode() != BlendMode::normal ||
        object.mask())
        return;
    // Children are searched in drawing order and a later match overwrites cover_, so the topmost
    // covering picture wins and the most is skipped.
    if (auto* group = dynamic_cast<const Group*>(&object)) {
        for (size_t i = 0; i < group->child_count(); ++i) {
            const DisplayObject& child = *group->child_at(i);
            search_cover(child, device * child.local_transform());
        }
        return;
    }
    auto* image = dynamic_cast<const Image*>(&object);
    if (!image || !image->raster() || image->fill_color().a < 1 || !is_axis_aligned(device))
        return;
    const Raster& raster = *image->raster();
    const Affine to_device = raster_to_device(*image, device, raster.width(), raster.height());
    // Only a picture put down as a prepared copy covers exactly where it is said to.
    if (!fits_prepared(linear_part(to_device), raster.width(), raster.height()))
        return;
    // Where the picture lands: prepared copies are put down at whole-pixel positions.
    const Bounds box = linear_part(to_device)
                           .map_bounds(Bounds::of(0, 0, raster.width(), raster.height()))
                           .translated(std::round(to_device.tx), std::round(to_device.ty));
    // The last argument is the outward direction of the edge. With a limit of 100 on the right, an
    // edge at 100 covers; one at 100.5 does not, because it is soft, and 101.2 does again. Opacity
    // is asked last, only for pictures that pass the edge tests.
    if (covers_edge(box.x_min, cull_.x_min, -1) && covers_edge(box.y_min, cull_.y_min, -1) &&
        covers_edge(box.x_max, cull_.x_max, 1) && covers_edge(box.y_max, cull_.y_max, 1) &&
        cache_.is_opaque(image->raster()))
        cover_ = image;
}

// `unmasked` tells images and canvases that the caller applies the mask, so that it is not applied
// twice.
void Painter::draw_content(cairo_t* cr, const DisplayObject& object, const Affine& device,
                           double alpha, cairo_operator_t op, bool unmasked) {
    switch (object.kind()) {
        case ObjectKind::group:
            draw_group(cr, static_cast<const Group&>(object), device, alpha);
            // Returns before the counter, so objects_drawn_ counts leaves and not groups.
            return;
        case ObjectKind::image:
            draw_image(cr, static_cast<const Image&>(object), device, alpha, op, unmasked);
            break;
        case ObjectKind::canvas:
            draw_canvas(cr, static_cast<const Canvas&>(object), device, alpha, op, unmasked);
            break;
        case ObjectKind::rect:
        case ObjectKind::rounded_rect:
        case ObjectKind::circle:
            draw_shape(cr, object, device, alpha, op);
            break;
        case ObjectKind::text:
            draw_text(cr, static_cast<const Text&>(object), device, alpha, op);
            break;
        case ObjectKind::emitter:
        case ObjectKind::custom:
            if (auto* custom = dynamic_cast<const CustomDrawable*>(&object))
                draw_custom(cr, *custom, device, alpha, op);
            break;
    }
    ++objects_drawn_;
}

void Painter::draw_group(cairo_t* cr, const Group& group, const Affine& device, double alpha) {
    for (size_t i = 0; i < group.child_count(); ++i) {
        const DisplayObject& child = *group.child_at(i);
        draw(cr, child, device * child.local_transform(), alpha);
    }
}

// Draws the object alone into a group, then puts the group down with its alpha, mask and blend.
void Painter::composite(cairo_t* cr, const DisplayObject& object, const Affine& device,
                        double alpha) {
    // Limits the temporary surface to the part that can be seen.
    const Bounds box = device_bounds(object, device).intersected(cull_);
    if (box.empty())
        return;
    cairo_save(cr);
    // Rounded outwards to whole pixels so the clip has no soft edge: 10.3 to 20.6 becomes 10 to
    // 21.
    const double x0 = std::floor(box.x_min), y0 = std::floor(box.y_min);
    cairo_rectangle(cr, x0, y0, std::ceil(box.x_max) - x0, std::ceil(box.y_max) - y0);
    cairo_clip(cr);
    cairo_push_group(cr);
    // Drawn at full alpha and without mask or blend mode, since all three are applied once to the
    // finished group below.
    draw_content(cr, object, device, 1, CAIRO_OPERATOR_OVER, true);
    cairo_pop_group_to_source(cr);
    // Set after the pop, because popping a group restores the state from before the push.
    cairo_set_operator(cr, operator_of(object.blend_mode()));
    paint_source(cr, object, device, alpha, false);
    cairo_restore(cr);
}

// Paints the source already set on `cr` with its current operator, so the caller must set both
// first.
void Painter::paint_source(cairo_t* cr, const DisplayObject& object, const Affine& device,
                           double alpha, bool unmasked) {
    if (unmasked || !object.mask()) {
        cairo_paint_with_alpha(cr, alpha);
        return;
    }
    PatternPtr mask = mask_pattern(object, device);
    // Without a usable mask nothing is painted: a missing mask picture hides the object rather
    // than showing it whole.
    if (!mask)
        return;
    if (alpha >= 1) {
        cairo_mask(cr, mask.get());
        return;
    }
    // cairo_mask() takes no separate alpha, so the masked source is drawn into a group first and
    // that is faded. OVER applies only inside the group; the pop brings back the caller's operator
    // for the final paint.
    cairo_push_group(cr);
    cairo_set_operator(cr, CAIRO_OPERATOR_OVER);
    cairo_mask(cr, mask.get());
    cairo_pop_group_to_source(cr);
    cairo_paint_with_alpha(cr, alpha);
}

// Masks on whole device pixels are snapped to them: the half-pixel shift cannot be seen and
// keeps compositing on the fast integer path.
PatternPtr Painter::mask_pattern(const DisplayObject& object, const Affine& device) {
    // The object must have a mask here; paint_source() checks that before calling.
    const auto& raster = object.mask()->raster;
    if (!raster || raster->width() == 0 || raster->height() == 0)
        return nullptr;
    const Affine to_device = device * object.mask_transform();
    const Affine linear = linear_part(to_device);
    if (is_axis_aligned(linear) && fits_prepared(linear, raster->width(), raster->height())) {
        const Prepared p = cache_.mask(raster, linear);
        SurfacePtr view;
        // p.ox and p.oy are the prepared copy's offset from the rounded position. The pattern
        // keeps its own reference to the surface, so `view` may end with this block.
        return placed(own(p.surface, view), std::round(to_device.tx) + p.ox,
                      std::round(to_device.ty) + p.oy);
    }
    // Rotated or very large masks are drawn from an unscaled copy through the full transform.
    // Outside the mask the pattern is transparent, so the object is hidden there.
    const Prepared natural = cache_.mask(raster, Affine{});
    SurfacePtr view;
    return transformed(own(natural.surface, view), to_device, CAIRO_EXTEND_NONE);
}

// With several painters at work each use gets its own view of the shared surface. The result may
// depend on `view`, which must live until cairo has taken a reference.
cairo_surface_t* Painter::own(cairo_surface_t* shared, SurfacePtr& view) const {
    if (!concurrent_)
        return shared;
    view = view_of(shared);
    return view.get();
}

void Painter::prune() {
    // Drops the text copies whose owner has died.
    std::erase_if(text_copies_, [](const auto& item) { return !item.second.owner; });
}

}  // namespace engine::detail
