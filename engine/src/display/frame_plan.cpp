#include "frame_plan.hpp"

#include <cmath>

#include "canvas_pixels.hpp"
#include "paint_helpers.hpp"
#include "pixel_memory.hpp"
#include "text_layout.hpp"

namespace engine::detail {

Bounds leaf_device_bounds(const DisplayObject& object, const Affine& device) {
    const Bounds local = object.local_bounds();
    if (object.kind() == ObjectKind::custom || object.kind() == ObjectKind::emitter)
        if (local.empty() || (local.width() == 0 && local.height() == 0))
            return Bounds::of(-everywhere, -everywhere, everywhere, everywhere);
    double margin = object.stroke_width() / 2;
    if (object.kind() == ObjectKind::text)
        margin += 1;
    // Pictures land on whole pixels: up to half a pixel off, plus their soft edge.
    return grown(device.map_bounds(grown(local, margin)), 2);
}

Bounds masked_bounds(const DisplayObject& object, const Affine& device, const Bounds& box) {
    const auto& mask = object.mask();
    if (!mask || box.empty())
        return box;
    if (!mask->raster)
        return {};
    const Bounds area = Bounds::of(0, 0, mask->raster->width(), mask->raster->height());
    return box.intersected(grown((device * object.mask_transform()).map_bounds(area), 1));
}

void FramePlan::build(const DisplayObject& root, const Affine& device, const Bounds& area,
                      Options options, const Spread& spread) {
    options_ = options;
    area_ = area;
    items_.clear();
    surfaces_.clear();
    wrapped_images_.clear();
    wrapped_.clear();
    texts_.clear();
    covers_.clear();
    copy_jobs_.clear();
    text_jobs_.clear();
    visit(root, device, 1, true, true);
    make_copies(spread);
}

Bounds FramePlan::visit(const DisplayObject& object, const Affine& device, double alpha,
                        bool straight, bool root) {
    if ((!object.visible() && !(root && options_.force_visible)) ||
        (options_.capturing && !object.in_captures()))
        return {};
    const double a = alpha * object.alpha();
    if (a <= 0 || !usable_transform(device))
        return {};
    const ObjectKind kind = object.kind();
    const bool group = kind == ObjectKind::group;
    const bool self_masking = kind == ObjectKind::image || kind == ObjectKind::canvas;
    // Only through groups drawn straight onto the target can a picture hide what lies under it.
    straight = straight && object.alpha() >= 1 && object.blend_mode() == BlendMode::normal &&
               !object.mask();
    if ((group && (object.alpha() < 1 || object.mask())) || (object.mask() && !self_masking)) {
        // Drawn alone into a group, then put down with its alpha, mask and blend.
        const size_t open = items_.size(), surfaces = surfaces_.size(), texts = texts_.size(),
                     copies = copy_jobs_.size(), layouts = text_jobs_.size();
        items_.push_back({PlanItem::Kind::open,
                          false,
                          operator_of(object.blend_mode()),
                          &object,
                          device,
                          {},
                          a});
        const Bounds inner =
            group ? visit_children(static_cast<const Group&>(object), device, 1, false)
                  : add_leaf(object, device, 1, CAIRO_OPERATOR_OVER, true, false);
        const Bounds box = masked_bounds(object, device, inner);
        if (box.empty()) {
            items_.resize(open);
            surfaces_.resize(surfaces);
            texts_.resize(texts);
            copy_jobs_.resize(copies);
            text_jobs_.resize(layouts);
            return {};
        }
        PlanItem close = items_[open];
        close.kind = PlanItem::Kind::close;
        close.box = box;
        close.mask = object.mask() && box.intersects(area_) ? plan_mask(object, device) : -1;
        items_[open].box = box;
        items_[open].pair = uint32_t(items_.size());
        items_.push_back(close);
        return box;
    }
    if (group)
        return visit_children(static_cast<const Group&>(object), device, a, straight);
    return add_leaf(object, device, a, operator_of(object.blend_mode()), false, straight);
}

Bounds FramePlan::visit_children(const Group& group, const Affine& device, double alpha,
                                 bool straight) {
    Bounds box;
    for (size_t i = 0; i < group.child_count(); ++i) {
        const DisplayObject& child = *group.child_at(i);
        box = box.united(visit(child, device * child.local_transform(), alpha, straight, false));
    }
    return box;
}

Bounds FramePlan::add_leaf(const DisplayObject& object, const Affine& device, double alpha,
                           cairo_operator_t op, bool unmasked, bool straight) {
    const Bounds box = unmasked ? leaf_device_bounds(object, device)
                                : masked_bounds(object, device, leaf_device_bounds(object, device));
    if (box.empty())
        return {};
    const int index = int(items_.size());
    items_.push_back({PlanItem::Kind::leaf, unmasked, op, &object, device, box, alpha});
    if (!box.intersects(area_))
        return box;  // never drawn: nothing to make ready
    PlanItem& item = items_.back();
    switch (object.kind()) {
        case ObjectKind::image:
            plan_image(item, static_cast<const Image&>(object));
            // Only a picture put down pixel for pixel covers exactly where it is said to.
            if (straight && options_.covers && item.pixels >= 0 &&
                surfaces_[size_t(item.pixels)].placed)
                consider_cover(index, static_cast<const Image&>(object));
            break;
        case ObjectKind::canvas:
            plan_canvas(item, static_cast<const Canvas&>(object));
            break;
        case ObjectKind::text:
            plan_text(item, static_cast<const Text&>(object));
            break;
        default:
            break;
    }
    if (!unmasked && object.mask())
        items_[size_t(index)].mask = plan_mask(object, device);
    return box;
}

int FramePlan::add_surface(SurfaceDraw draw) {
    surfaces_.push_back(draw);
    return int(surfaces_.size()) - 1;
}

int FramePlan::add_wrapped(cairo_surface_t* pixels, double x, double y) {
    wrapped_images_.push_back(shared_pixman_image(pixels));
    return add_surface(SurfaceDraw::at(pixels, x, y, wrapped_images_.back().get()));
}

int FramePlan::placed_copy(const std::shared_ptr<const Raster>& raster, const Affine& linear,
                           Color tint, Point phase, bool mask, double x, double y) {
    if (auto copy = shared_.cache.find(raster, linear, tint, phase, mask))
        return add_surface(SurfaceDraw::at(copy->surface, x + copy->ox, y + copy->oy, copy->image));
    const int index = add_surface({});
    copy_jobs_.push_back({raster, linear, tint, phase, mask, index, x, y});
    return index;
}

namespace {

// What is put down as it is: the raster when it is shown at its own size, else the copy a decoder
// made for the size it is shown at; null when neither is.
const Raster* shown_as_is(const Image& image, const Affine& device, const Affine& linear) {
    const Raster& raster = *image.raster();
    if (shown_pixel_for_pixel(linear, raster.width(), raster.height()))
        return &raster;
    const auto& shown = image.shown_copy();
    if (!shown)
        return nullptr;
    const Affine to_device = raster_to_device(image, device, shown->width(), shown->height());
    return shown_pixel_for_pixel(linear_part(to_device), shown->width(), shown->height())
               ? shown.get()
               : nullptr;
}

}  // namespace

// A picture or a mask is drawn from a copy prepared at its size and angle, unless it has none and
// keeps changing them (a tween scaling or turning it), where a copy per frame would cost time and
// memory for nothing: then it is drawn straight through its transform. Unrotated, it is prepared
// when first shown; rotated, once it holds still for two frames.
bool FramePlan::prepares(PaintShared::Motion motion, bool aligned,
                         const std::shared_ptr<const Raster>& raster, const Affine& linear,
                         Color tint, Point phase, bool mask) {
    return fits_prepared(linear, raster->width(), raster->height()) &&
           (motion == PaintShared::Motion::still ||
            (aligned && motion == PaintShared::Motion::first) ||
            shared_.cache.find(raster, linear, tint, phase, mask));
}

void FramePlan::plan_image(PlanItem& item, const Image& image) {
    const auto& raster = image.raster();  // the event thread takes a pending picture's pixels
    if (!raster || raster->width() == 0 || raster->height() == 0 || image.width() <= 0 ||
        image.height() <= 0)
        return;
    const Affine to_device =
        raster_to_device(image, item.device, raster->width(), raster->height());
    const Affine linear = linear_part(to_device);
    const Color tint = image.fill_color();
    // An unrotated picture lands on the nearest whole pixels, so one copy serves it wherever it
    // moves; a rotated one is prepared with its fraction of a pixel (its soft edges would show
    // the shift).
    const bool aligned = is_axis_aligned(linear);
    const Point base = whole_pixels(to_device);
    const Point phase = aligned ? Point{} : Point{to_device.tx - base.x, to_device.ty - base.y};
    const auto motion =
        shared_.motion(image, Affine{linear.a, linear.b, linear.c, linear.d, phase.x, phase.y});
    if (const Raster* pixels = is_white(tint) ? shown_as_is(image, item.device, linear) : nullptr) {
        wrapped_.push_back(wrap_raster(*pixels));
        item.pixels =
            add_wrapped(wrapped_.back().get(), std::round(to_device.tx), std::round(to_device.ty));
        return;
    }
    if (prepares(motion, aligned, raster, linear, tint, phase, false)) {
        item.pixels = placed_copy(raster, linear, tint, phase, false, base.x, base.y);
        return;
    }
    if (is_white(tint)) {
        wrapped_.push_back(wrap_raster(*raster));
        item.pixels = add_surface(SurfaceDraw::through(wrapped_.back().get(), to_device,
                                                       raster->width(), raster->height()));
        return;
    }
    // Tinted once at its own size, then drawn through the transform.
    item.pixels = placed_copy(raster, Affine{}, tint, {}, false, 0, 0);
    SurfaceDraw& draw = surfaces_[size_t(item.pixels)];
    draw = SurfaceDraw::through(draw.surface, to_device, raster->width(), raster->height());
}

void FramePlan::consider_cover(int item, const Image& image) {
    const Raster& raster = *image.raster();
    const Affine to_device =
        raster_to_device(image, items_[size_t(item)].device, raster.width(), raster.height());
    if (image.fill_color().a < 1 || !is_axis_aligned(to_device))
        return;
    const Affine linear = linear_part(to_device);
    const Bounds box = linear.map_bounds(Bounds::of(0, 0, raster.width(), raster.height()))
                           .translated(std::round(to_device.tx), std::round(to_device.ty));
    // Areas are drawn across the whole width of what is drawn: a cover must span it.
    if (!covers_edge(box.x_min, area_.x_min, -1) || !covers_edge(box.x_max, area_.x_max, 1))
        return;
    if (shared_.cache.is_opaque(image.raster()))
        covers_.push_back({item, box});
}

int FramePlan::cover_for(const Bounds& area) const {
    for (auto it = covers_.rbegin(); it != covers_.rend(); ++it) {
        const Bounds& box = it->box;
        if (covers_edge(box.x_min, area.x_min, -1) && covers_edge(box.y_min, area.y_min, -1) &&
            covers_edge(box.x_max, area.x_max, 1) && covers_edge(box.y_max, area.y_max, 1))
            return it->item;
    }
    return -1;
}

void FramePlan::plan_canvas(PlanItem& item, const Canvas& canvas) {
    const CanvasPixels* pixels = CanvasAccess::pixels(canvas);
    if (!pixels || !pixels->surface || canvas.width() <= 0 || canvas.height() <= 0)
        return;
    const Affine to_device = raster_to_device(canvas, item.device, pixels->width, pixels->height);
    // Within half a pixel of its own size: shown pixel for pixel.
    const bool one_to_one = is_axis_aligned(to_device) &&
                            std::abs(to_device.a - 1) * pixels->width < 0.5 &&
                            std::abs(to_device.d - 1) * pixels->height < 0.5;
    item.pixels = one_to_one ? add_wrapped(pixels->surface.get(), std::round(to_device.tx),
                                           std::round(to_device.ty))
                             : add_surface(SurfaceDraw::through(pixels->surface.get(), to_device,
                                                                pixels->width, pixels->height));
}

// Unrotated text is laid out once per change and size, then put down like a picture.
void FramePlan::plan_text(PlanItem& item, const Text& text) {
    const Affine linear = linear_part(item.device);
    // Glyphs larger than any screen are not asked of the font engine (it fails on them).
    if (text.text().empty() || !fits_prepared(linear.map_bounds(grown(text.local_bounds(), 1.5))))
        return;
    if (!is_axis_aligned(linear))
        return;  // drawn through pango where it is drawn
    TextCopy& copy = shared_.texts[&text];
    if (copy.owner.get() != &text || copy.revision != text.revision() || copy.linear != linear) {
        copy.owner = Handle<const DisplayObject>(&text, text.lifeline());
        copy.revision = text.revision();
        copy.linear = linear;
        copy.image.reset();
        copy.surface.reset();
        text_jobs_.push_back({&text, &copy});
    }
    texts_.push_back(&copy);
    item.text = int(texts_.size()) - 1;
}

// Unrotated masks are prepared on whole device pixels, snapped to them: the half-pixel shift
// cannot be seen and keeps compositing on the fast integer path. Others, and those changing size
// (as pictures), are drawn through their transform from one copy at their own size.
int FramePlan::plan_mask(const DisplayObject& object, const Affine& device) {
    const auto& raster = object.mask()->raster;
    if (!raster || raster->width() == 0 || raster->height() == 0)
        return shows_nothing;
    const Affine to_device = device * object.mask_transform();
    const Affine linear = linear_part(to_device);
    const auto motion = shared_.motion(object, linear, PaintShared::Part::mask);
    if (is_axis_aligned(linear) && prepares(motion, true, raster, linear, {}, {}, true))
        return placed_copy(raster, linear, {}, {}, true, std::round(to_device.tx),
                           std::round(to_device.ty));
    const int index = placed_copy(raster, Affine{}, {}, {}, true, 0, 0);
    SurfaceDraw& draw = surfaces_[size_t(index)];
    draw = SurfaceDraw::through(draw.surface, to_device);
    return index;
}

void FramePlan::make_copies(const Spread& spread) {
    const int copies = int(copy_jobs_.size()), count = copies + int(text_jobs_.size());
    if (count == 0)
        return;
    const auto job = [&](int i) {
        if (i < copies) {
            const CopyJob& c = copy_jobs_[size_t(i)];
            const Prepared made = c.mask
                                      ? shared_.cache.mask(c.raster, c.linear)
                                      : shared_.cache.picture(c.raster, c.linear, c.tint, c.phase);
            SurfaceDraw& draw = surfaces_[size_t(c.surface)];
            draw.surface = made.surface;
            draw.image = made.image;
            draw.x = c.x + made.ox;
            draw.y = c.y + made.oy;
            return;
        }
        const TextJob& t = text_jobs_[size_t(i - copies)];
        TextCopy& copy = *t.copy;
        const Bounds box = copy.linear.map_bounds(grown(t.text->local_bounds(), 1.5));
        copy.ox = int(std::floor(box.x_min));
        copy.oy = int(std::floor(box.y_min));
        const int w = std::max(1, int(std::ceil(box.x_max)) - copy.ox);
        const int h = std::max(1, int(std::ceil(box.y_max)) - copy.oy);
        copy.surface = new_image_surface(CAIRO_FORMAT_ARGB32, w, h);
        ContextPtr cr(cairo_create(copy.surface.get()));
        show_text(cr.get(), *t.text, Affine::translation(-copy.ox, -copy.oy) * copy.linear, 1);
        cr.reset();
        cairo_surface_flush(copy.surface.get());
        copy.image = shared_pixman_image(copy.surface.get());
    };
    if (spread && count > 1)
        spread(count, job);
    else
        for (int i = 0; i < count; ++i)
            job(i);
}

}  // namespace engine::detail
