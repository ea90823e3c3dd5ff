#include "painter.hpp"

#include <cmath>

#include "canvas_pixels.hpp"
#include "text_layout.hpp"

namespace engine::detail {

namespace {

constexpr double everywhere = 1e18;

cairo_operator_t operator_of(BlendMode mode) {
    switch (mode) {
        case BlendMode::clear:
            return CAIRO_OPERATOR_DEST_OUT;
        case BlendMode::additive:
            return CAIRO_OPERATOR_ADD;
        case BlendMode::normal:
            break;
    }
    return CAIRO_OPERATOR_OVER;
}

cairo_matrix_t to_cairo(const Affine& m) {
    return {m.a, m.b, m.c, m.d, m.tx, m.ty};
}

Bounds grown(const Bounds& b, double by) {
    return b.empty() ? b : Bounds::of(b.x_min - by, b.y_min - by, b.x_max + by, b.y_max + by);
}

bool draws(const DisplayObject& object) {
    return object.visible() && object.alpha() > 0;
}

// A surface pattern whose pixel (0, 0) lands on device pixel (x, y).
PatternPtr placed(cairo_surface_t* surface, double x, double y) {
    PatternPtr pattern(cairo_pattern_create_for_surface(surface));
    cairo_matrix_t m;
    cairo_matrix_init_translate(&m, -x, -y);
    cairo_pattern_set_matrix(pattern.get(), &m);
    cairo_pattern_set_filter(pattern.get(), CAIRO_FILTER_NEAREST);
    return pattern;
}

// A surface pattern drawn through `to_device` (surface pixels to device pixels). Pictures
// extend their edge pixels and are clipped to their outline (crisp edges, as when prepared);
// masks fade out past their edge.
PatternPtr transformed(cairo_surface_t* surface, const Affine& to_device,
                       cairo_extend_t extend = CAIRO_EXTEND_PAD) {
    const auto inverse = to_device.inverted();
    if (!inverse)
        return nullptr;
    PatternPtr pattern(cairo_pattern_create_for_surface(surface));
    const cairo_matrix_t m = to_cairo(*inverse);
    cairo_pattern_set_matrix(pattern.get(), &m);
    cairo_pattern_set_filter(pattern.get(), CAIRO_FILTER_BILINEAR);
    cairo_pattern_set_extend(pattern.get(), extend);
    return pattern;
}

void clip_to_outline(cairo_t* cr, const Affine& to_device, int w, int h) {
    const cairo_matrix_t m = to_cairo(to_device);
    cairo_save(cr);
    cairo_set_matrix(cr, &m);
    cairo_rectangle(cr, 0, 0, w, h);
    cairo_restore(cr);
    cairo_clip(cr);
}

// An edge on a whole pixel is solid; one between pixels is soft for a pixel.
bool covers_edge(double edge, double limit, int outwards) {
    const bool whole = std::abs(edge - std::round(edge)) < 1e-6;
    return whole ? (edge - limit) * outwards >= -1e-6 : (edge - limit) * outwards >= 1;
}

// Where a prepared copy is put down. Unrotated pictures go to the nearest whole pixel; rotated
// ones are prepared with their fraction of a pixel, so that they land exactly (their soft
// edges would show the shift).
Point whole_pixels(const Affine& to_device) {
    if (is_axis_aligned(to_device))
        return {std::round(to_device.tx), std::round(to_device.ty)};
    return {std::floor(to_device.tx), std::floor(to_device.ty)};
}

bool is_white(Color c) {
    return c.r == 1 && c.g == 1 && c.b == 1 && c.a == 1;
}

Affine raster_to_device(const DisplayObject& object, const Affine& device, int pw, int ph) {
    const Bounds lb = object.local_bounds();
    return device * Affine::translation(lb.x_min, lb.y_min) *
           Affine::scaling(lb.width() / pw, lb.height() / ph);
}

}  // namespace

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
        if (object.kind() == ObjectKind::custom || object.kind() == ObjectKind::emitter)
            if (local.empty() || (local.width() == 0 && local.height() == 0))
                return Bounds::of(-everywhere, -everywhere, everywhere, everywhere);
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
        box = box.intersected(grown((device * object.mask_transform()).map_bounds(area), 1));
    }
    return box;
}

void Painter::draw(cairo_t* cr, const DisplayObject& object, const Affine& device, double alpha,
                   bool force_visible) {
    if (!force_visible && !object.visible())
        return;
    const double a = alpha * object.alpha();
    if (a <= 0)
        return;
    if (!device_bounds(object, device).intersects(cull_))
        return;
    const ObjectKind kind = object.kind();
    if (cover_ && !cover_reached_) {
        if (&object == cover_) {
            cover_reached_ = true;
            draw_content(cr, object, device, a, CAIRO_OPERATOR_SOURCE, false);
        } else if (kind == ObjectKind::group) {
            draw_group(cr, static_cast<const Group&>(object), device, a);
        }
        return;
    }
    const bool self_masking = kind == ObjectKind::image || kind == ObjectKind::canvas;
    if ((kind == ObjectKind::group && (object.alpha() < 1 || object.mask())) ||
        (object.mask() && !self_masking))
        composite(cr, object, device, a);
    else if (kind == ObjectKind::group)
        draw_group(cr, static_cast<const Group&>(object), device, a);
    else
        draw_content(cr, object, device, a, operator_of(object.blend_mode()), false);
}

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
    // Where the picture lands: prepared copies are put down at whole-pixel positions.
    const Bounds box = linear_part(to_device)
                           .map_bounds(Bounds::of(0, 0, raster.width(), raster.height()))
                           .translated(std::round(to_device.tx), std::round(to_device.ty));
    if (covers_edge(box.x_min, cull_.x_min, -1) && covers_edge(box.y_min, cull_.y_min, -1) &&
        covers_edge(box.x_max, cull_.x_max, 1) && covers_edge(box.y_max, cull_.y_max, 1) &&
        cache_.is_opaque(image->raster()))
        cover_ = image;
}

void Painter::draw_content(cairo_t* cr, const DisplayObject& object, const Affine& device,
                           double alpha, cairo_operator_t op, bool unmasked) {
    switch (object.kind()) {
        case ObjectKind::group:
            draw_group(cr, static_cast<const Group&>(object), device, alpha);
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
    const Bounds box = device_bounds(object, device).intersected(cull_);
    if (box.empty())
        return;
    cairo_save(cr);
    const double x0 = std::floor(box.x_min), y0 = std::floor(box.y_min);
    cairo_rectangle(cr, x0, y0, std::ceil(box.x_max) - x0, std::ceil(box.y_max) - y0);
    cairo_clip(cr);
    cairo_push_group(cr);
    draw_content(cr, object, device, 1, CAIRO_OPERATOR_OVER, true);
    cairo_pop_group_to_source(cr);
    cairo_set_operator(cr, operator_of(object.blend_mode()));
    paint_source(cr, object, device, alpha, false);
    cairo_restore(cr);
}

void Painter::paint_source(cairo_t* cr, const DisplayObject& object, const Affine& device,
                           double alpha, bool unmasked) {
    if (unmasked || !object.mask()) {
        cairo_paint_with_alpha(cr, alpha);
        return;
    }
    PatternPtr mask = mask_pattern(object, device);
    if (!mask)
        return;
    if (alpha >= 1) {
        cairo_mask(cr, mask.get());
        return;
    }
    cairo_push_group(cr);
    cairo_set_operator(cr, CAIRO_OPERATOR_OVER);
    cairo_mask(cr, mask.get());
    cairo_pop_group_to_source(cr);
    cairo_paint_with_alpha(cr, alpha);
}

// Masks on whole device pixels are snapped to them: the half-pixel shift cannot be seen and
// keeps compositing on the fast integer path.
PatternPtr Painter::mask_pattern(const DisplayObject& object, const Affine& device) {
    const auto& raster = object.mask()->raster;
    if (!raster || raster->width() == 0 || raster->height() == 0)
        return nullptr;
    const Affine to_device = device * object.mask_transform();
    const Affine linear = linear_part(to_device);
    if (is_axis_aligned(linear)) {
        const Prepared p = cache_.mask(raster, linear);
        return placed(p.surface, std::round(to_device.tx) + p.ox, std::round(to_device.ty) + p.oy);
    }
    const Prepared natural = cache_.mask(raster, Affine{});
    return transformed(natural.surface, to_device, CAIRO_EXTEND_NONE);
}

bool Painter::use_prepared(const DisplayObject& object, const Raster& raster, const Affine& linear,
                           Color tint, Point phase) {
    if (is_axis_aligned(linear) || cache_.has_picture(raster, linear, tint, phase))
        return true;
    // A rotated picture is prepared once it holds still for two frames.
    const Affine placement{linear.a, linear.b, linear.c, linear.d, phase.x, phase.y};
    LastMap& last = last_maps_[&object];
    const bool steady = last.owner.get() == &object && last.linear == placement;
    last = {Handle<const DisplayObject>(&object, object.lifeline()), placement};
    return steady;
}

void Painter::draw_image(cairo_t* cr, const Image& image, const Affine& device, double alpha,
                         cairo_operator_t op, bool unmasked) {
    const auto& raster = image.raster();
    if (!raster || raster->width() == 0 || raster->height() == 0 || image.width() <= 0 ||
        image.height() <= 0)
        return;
    const Affine to_device = raster_to_device(image, device, raster->width(), raster->height());
    const Affine linear = linear_part(to_device);
    const Color tint = image.fill_color();
    PatternPtr source;
    bool direct = false;
    if (is_identity_linear(linear) && is_white(tint)) {
        SurfacePtr wrapped = wrap_raster(*raster);
        source = placed(wrapped.get(), std::round(to_device.tx), std::round(to_device.ty));
    } else if (const Point base = whole_pixels(to_device),
               phase = {to_device.tx - base.x, to_device.ty - base.y};
               use_prepared(image, *raster, linear, tint, phase)) {
        const Prepared p = cache_.picture(raster, linear, tint, phase);
        source = placed(p.surface, base.x + p.ox, base.y + p.oy);
    } else {
        direct = true;
        SurfacePtr wrapped = wrap_raster(*raster);
        source = transformed(
            is_white(tint) ? wrapped.get() : cache_.picture(raster, Affine{}, tint).surface,
            to_device);
    }
    if (!source)
        return;
    cairo_save(cr);
    if (direct)
        clip_to_outline(cr, to_device, raster->width(), raster->height());
    cairo_set_source(cr, source.get());
    cairo_set_operator(cr, op);
    paint_source(cr, image, device, alpha, unmasked);
    cairo_restore(cr);
}

void Painter::draw_canvas(cairo_t* cr, const Canvas& canvas, const Affine& device, double alpha,
                          cairo_operator_t op, bool unmasked) {
    const Canvas::Pixels* pixels = canvas.pixels();
    if (!pixels || !pixels->surface || canvas.width() <= 0 || canvas.height() <= 0)
        return;
    const Affine to_device = raster_to_device(canvas, device, pixels->width, pixels->height);
    // Within half a pixel of its own size: shown pixel for pixel.
    const bool one_to_one = is_axis_aligned(to_device) &&
                            std::abs(to_device.a - 1) * pixels->width < 0.5 &&
                            std::abs(to_device.d - 1) * pixels->height < 0.5;
    PatternPtr source = one_to_one ? placed(pixels->surface.get(), std::round(to_device.tx),
                                            std::round(to_device.ty))
                                   : transformed(pixels->surface.get(), to_device);
    if (!source)
        return;
    cairo_save(cr);
    if (!one_to_one)
        clip_to_outline(cr, to_device, pixels->width, pixels->height);
    cairo_set_source(cr, source.get());
    cairo_set_operator(cr, op);
    paint_source(cr, canvas, device, alpha, unmasked);
    cairo_restore(cr);
}

void Painter::draw_shape(cairo_t* cr, const DisplayObject& object, const Affine& device,
                         double alpha, cairo_operator_t op) {
    const Bounds b = object.local_bounds();
    cairo_save(cr);
    const cairo_matrix_t m = to_cairo(device);
    cairo_set_matrix(cr, &m);
    cairo_set_operator(cr, op);
    if (object.kind() == ObjectKind::circle) {
        cairo_save(cr);
        cairo_translate(cr, b.center_x(), b.center_y());
        cairo_scale(cr, std::max(b.width() / 2, 1e-9), std::max(b.height() / 2, 1e-9));
        cairo_arc(cr, 0, 0, 1, 0, 2 * M_PI);
        cairo_restore(cr);
    } else if (auto* rect = dynamic_cast<const Rect*>(&object); rect && rect->corner_radius() > 0) {
        const double r = std::min({rect->corner_radius(), b.width() / 2, b.height() / 2});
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
    cairo_new_path(cr);
    cairo_restore(cr);
}

namespace {

// Draws the layout (and its emboss) with `to_device` as the text's transform.
void show_text(cairo_t* cr, const Text& text, const Affine& to_device, double alpha) {
    cairo_save(cr);
    const cairo_matrix_t m = to_cairo(to_device);
    cairo_set_matrix(cr, &m);
    auto layout = text_layout(cr, text.text(), text.style());
    const Bounds b = text.local_bounds();
    if (text.style().wrap_width > 0)
        pango_layout_set_width(layout.get(), int(b.width() * PANGO_SCALE));
    auto show = [&](double dx, double dy, Color c) {
        cairo_move_to(cr, b.x_min + dx, b.y_min + dy);
        cairo_set_source_rgba(cr, c.r, c.g, c.b, c.a * alpha);
        pango_cairo_show_layout(cr, layout.get());
    };
    if (text.style().embossed) {
        show(1, 1, Color{1, 1, 1, 0.6f});
        show(-1, -1, Color{0, 0, 0, 0.6f});
    }
    show(0, 0, text.style().color);
    cairo_new_path(cr);
    cairo_restore(cr);
}

}  // namespace

// Unrotated text is laid out once per change and size, then put down like a picture.
void Painter::draw_text(cairo_t* cr, const Text& text, const Affine& device, double alpha,
                        cairo_operator_t op) {
    if (text.text().empty())
        return;
    const Affine linear = linear_part(device);
    cairo_set_operator(cr, op);
    if (!is_axis_aligned(linear)) {
        show_text(cr, text, device, alpha);
        cairo_set_operator(cr, CAIRO_OPERATOR_OVER);
        return;
    }
    TextCopy& copy = text_copies_[&text];
    if (copy.owner.get() != &text || copy.revision != text.revision() || copy.linear != linear) {
        const Bounds box = linear.map_bounds(grown(text.local_bounds(), 1.5));
        copy.owner = Handle<const DisplayObject>(&text, text.lifeline());
        copy.revision = text.revision();
        copy.linear = linear;
        copy.ox = int(std::floor(box.x_min));
        copy.oy = int(std::floor(box.y_min));
        const int w = std::max(1, int(std::ceil(box.x_max)) - copy.ox);
        const int h = std::max(1, int(std::ceil(box.y_max)) - copy.oy);
        copy.surface = SurfacePtr(cairo_image_surface_create(CAIRO_FORMAT_ARGB32, w, h));
        ContextPtr text_cr(cairo_create(copy.surface.get()));
        show_text(text_cr.get(), text, Affine::translation(-copy.ox, -copy.oy) * linear, 1);
        text_cr.reset();
        cairo_surface_flush(copy.surface.get());
    }
    PatternPtr source = placed(copy.surface.get(), std::round(device.tx) + copy.ox,
                               std::round(device.ty) + copy.oy);
    cairo_set_source(cr, source.get());
    cairo_paint_with_alpha(cr, alpha);
    cairo_set_operator(cr, CAIRO_OPERATOR_OVER);
}

void Painter::draw_custom(cairo_t* cr, const CustomDrawable& object, const Affine& device,
                          double alpha, cairo_operator_t op) {
    cairo_save(cr);
    const cairo_matrix_t m = to_cairo(device);
    cairo_set_matrix(cr, &m);
    cairo_set_operator(cr, op);
    object.draw(cr, alpha);
    cairo_new_path(cr);
    cairo_restore(cr);
}

void Painter::prune() {
    std::erase_if(last_maps_, [](const auto& item) { return !item.second.owner; });
    std::erase_if(text_copies_, [](const auto& item) { return !item.second.owner; });
}

}  // namespace engine::detail
