// How the painter draws each kind of leaf: pictures, canvases, shapes, text, custom drawables.
#include <cmath>

#include "canvas_pixels.hpp"
#include "paint_helpers.hpp"
#include "painter.hpp"
#include "text_layout.hpp"

namespace engine::detail {

// Decides whether draw_image uses a copy from the cache or draws through the transform each time.
// Upright pictures, and ones already in the cache, are accepted at once. Other angles go to
// holds_still with the phase in place of the full position, so that only the fraction of a pixel
// counts and not where on screen the picture is.
bool Painter::use_prepared(const DisplayObject& object, const Raster& raster, const Affine& linear,
                           Color tint, Point phase) {
    // The size limit is tested before all else, so that even an upright picture never leads to a
    // copy that is too large.
    if (!fits_prepared(linear, raster.width(), raster.height()))
        return false;
    if (is_axis_aligned(linear) || cache_.has_picture(raster, linear, tint, phase))
        return true;
    // A rotated picture is prepared once it holds still for two frames.
    return shared_.holds_still(object,
                               Affine{linear.a, linear.b, linear.c, linear.d, phase.x, phase.y});
}

// Picks one of three sources: the raster's own pixels when nothing scales or tints them, a
// prepared copy from the cache, or the raster drawn through its full transform. All three end in
// paint_source, which applies mask and alpha.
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
        // The position is rounded so that pixels map one to one and need no filtering: a tx of
        // 10.4 puts the left edge at column 10. The wrapper may go at the end of the block, since
        // a cairo pattern holds its own reference to its surface.
        SurfacePtr wrapped = wrap_raster(*raster);
        source = placed(wrapped.get(), std::round(to_device.tx), std::round(to_device.ty));
    } else if (const Point base = whole_pixels(to_device),
               phase = {to_device.tx - base.x, to_device.ty - base.y};
               use_prepared(image, *raster, linear, tint, phase)) {
        // The copy already contains the phase, so only whole pixels are added when placing it.
        // With tx 12.25 and a base of 12, the copy is drawn with phase 0.25 and lands at 12 + ox.
        const Prepared p = cache_.picture(raster, linear, tint, phase);
        SurfacePtr view;
        source = placed(own(p.surface, view), base.x + p.ox, base.y + p.oy);
    } else {
        direct = true;
        SurfacePtr wrapped = wrap_raster(*raster);
        SurfacePtr view;
        // A tinted picture takes its natural-size tinted copy from the cache, keyed without the
        // rotation, so a turning picture is tinted once and not for each new angle. That copy is
        // shared between threads and goes through own; the wrapper was made in this call and needs
        // no view.
        cairo_surface_t* tinted =
            is_white(tint) ? nullptr : own(cache_.picture(raster, Affine{}, tint).surface, view);
        source = transformed(is_white(tint) ? wrapped.get() : tinted, to_device);
    }
    if (!source)
        return;
    cairo_save(cr);
    // Prepared copies were clipped to the picture's outline when they were built; a directly
    // transformed one has to be clipped here.
    if (direct)
        clip_to_outline(cr, to_device, raster->width(), raster->height());
    cairo_set_source(cr, source.get());
    cairo_set_operator(cr, op);
    paint_source(cr, image, device, alpha, unmasked);
    cairo_restore(cr);
}

void Painter::draw_canvas(cairo_t* cr, const Canvas& canvas, const Affine& device, double alpha,
                          cairo_operator_t op, bool unmasked) {
    const CanvasPixels* pixels = CanvasAccess::pixels(canvas);
    if (!pixels || !pixels->surface || canvas.width() <= 0 || canvas.height() <= 0)
        return;
    const Affine to_device = raster_to_device(canvas, device, pixels->width, pixels->height);
    // Within half a pixel of its own size: shown pixel for pixel.
    const bool one_to_one = is_axis_aligned(to_device) &&
                            std::abs(to_device.a - 1) * pixels->width < 0.5 &&
                            std::abs(to_device.d - 1) * pixels->height < 0.5;
    SurfacePtr view;
    cairo_surface_t* surface = own(pixels->surface.get(), view);
    PatternPtr source = one_to_one
                            ? placed(surface, std::round(to_device.tx), std::round(to_device.ty))
                            : transformed(surface, to_device);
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
    // The path is built and stroked in the object's own coordinates, so the stroke width scales
    // with the object.
    const cairo_matrix_t m = to_cairo(device);
    cairo_set_matrix(cr, &m);
    cairo_set_operator(cr, op);
    if (object.kind() == ObjectKind::circle) {
        // A unit circle is stretched to the box, which gives an ellipse when the sides differ. The
        // stretch is undone before stroking, or the outline would be thicker along one axis; the
        // path itself survives the restore. The 1e-9 floor is there because a zero scale gives a
        // matrix cairo cannot invert and puts the context into an error state.
        cairo_save(cr);
        cairo_translate(cr, b.center_x(), b.center_y());
        cairo_scale(cr, std::max(b.width() / 2, 1e-9), std::max(b.height() / 2, 1e-9));
        cairo_arc(cr, 0, 0, 1, 0, 2 * M_PI);
        cairo_restore(cr);
    } else if (auto* rect = dynamic_cast<const Rect*>(&object); rect && rect->corner_radius() > 0) {
        // The radius is held to half of the shorter side so that corners cannot overlap: a 100 by
        // 20 box with radius 30 gets 10. The arcs run clockwise on screen from the top right, and
        // cairo joins them with straight edges.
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
    // The path is kept for the stroke that may follow. It is not part of the state cairo_restore
    // brings back, so it is cleared by hand at the end.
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
    // Pango measures in units of 1/PANGO_SCALE, so the box width is converted before it becomes
    // the wrapping width.
    if (text.style().wrap_width > 0)
        pango_layout_set_width(layout.get(), int(b.width() * PANGO_SCALE));
    auto show = [&](double dx, double dy, Color c) {
        cairo_move_to(cr, b.x_min + dx, b.y_min + dy);
        cairo_set_source_rgba(cr, c.r, c.g, c.b, c.a * alpha);
        pango_cairo_show_layout(cr, layout.get());
    };
    // The emboss is a light copy one unit down and right and a dark one up and left. Both go first
    // so that the text covers their middle. The offsets are in text units and grow with the scale.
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
    // Glyphs larger than any screen are not asked of the font engine (it fails on them).
    if (!fits_prepared(linear.map_bounds(grown(text.local_bounds(), 1.5))))
        return;
    // There is no save around this function, so each way out below sets the operator back to OVER
    // by hand.
    cairo_set_operator(cr, op);
    if (!is_axis_aligned(linear)) {
        show_text(cr, text, device, alpha);
        cairo_set_operator(cr, CAIRO_OPERATOR_OVER);
        return;
    }
    // A first lookup creates an empty copy whose owner is null, so it fails the test below and
    // gets built. The owner test also catches a new text at the address of a dead one. The
    // position is not compared, so moving text reuses its copy.
    TextCopy& copy = text_copies_[&text];
    if (copy.owner.get() != &text || copy.revision != text.revision() || copy.linear != linear) {
        // The margin of 1.5 units leaves room for the emboss, which reaches one unit beyond the
        // text.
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
        // The translation brings the box's top left corner to (0, 0) of the copy. Alpha is 1 here
        // and applied when the copy is painted, so fading does not force a new layout.
        show_text(text_cr.get(), text, Affine::translation(-copy.ox, -copy.oy) * linear, 1);
        text_cr.reset();
        cairo_surface_flush(copy.surface.get());
    }
    // Rounding keeps the glyphs on the pixels they were drawn for: a tx of 20.6 with ox -2 puts
    // the copy at 21 - 2 = 19.
    PatternPtr source = placed(copy.surface.get(), std::round(device.tx) + copy.ox,
                               std::round(device.ty) + copy.oy);
    cairo_set_source(cr, source.get());
    cairo_paint_with_alpha(cr, alpha);
    cairo_set_operator(cr, CAIRO_OPERATOR_OVER);
}

void Painter::draw_custom(cairo_t* cr, const CustomDrawable& object, const Affine& device,
                          double alpha, cairo_operator_t op) {
    // The save and restore confine whatever state the drawable changes to this call; the path has
    // to be cleared separately.
    cairo_save(cr);
    const cairo_matrix_t m = to_cairo(device);
    cairo_set_matrix(cr, &m);
    cairo_set_operator(cr, op);
    {
        // A drawable keeps caches of its own: one thread at a time draws through it.
        std::lock_guard lock(shared_.drawables);
        object.draw(cr, alpha);
    }
    cairo_new_path(cr);
    cairo_restore(cr);
}

}  // namespace engine::detail
