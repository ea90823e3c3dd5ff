#include <cmath>
#include <utility>

#include "renderer_impl.hpp"

namespace engine {

namespace {
constexpr size_t max_untaken_boxes = 64;
constexpr int band_rows = 128;
constexpr double band_threshold = 512 * 512;
const Bounds everywhere = Bounds::of(-1e18, -1e18, 1e18, 1e18);
}  // namespace

Renderer::Renderer(const Screen& screen) : impl_(std::make_unique<Impl>(screen)) {
    impl_->ensure_frame();
}

Renderer::~Renderer() = default;

Affine Renderer::Impl::content_to_device() const {
    const double s = screen.pixel_scale();
    return Affine::scaling(s, s) *
           Affine::translation(-screen.screen_origin_x(), -screen.screen_origin_y());
}

Affine Renderer::Impl::device_of(const DisplayObject& object) const {
    return content_to_device() * object.world_transform();
}

// (Re)allocates the frame when the screen's pixel size changed; answers whether it did.
bool Renderer::Impl::ensure_frame() {
    const int w = std::max(1, screen.pixel_width), h = std::max(1, screen.pixel_height);
    if (frame && frame->width() == w && frame->height() == h)
        return false;
    frame_surface.reset();
    frame = std::make_unique<Raster>(w, h);
    frame_surface = detail::SurfacePtr(
        cairo_image_surface_create_for_data(reinterpret_cast<unsigned char*>(frame->data()),
                                            CAIRO_FORMAT_ARGB32, w, h, frame->stride()));
    damage.forget();
    return true;
}

void Renderer::render(Stage& stage) {
    impl_->ensure_frame();
    if (impl_->damage.unchanged(stage, impl_->content_to_device())) {
        impl_->stats = {};
        return;
    }
    impl_->process_all(stage);
    impl_->draw_frame(stage);
}

void Renderer::Impl::draw_frame(Stage& stage) {
    const auto boxes = damage.update(stage, content_to_device(), frame->width(), frame->height());
    stats = {};
    if (boxes.empty())
        return;
    detail::ContextPtr cr(cairo_create(frame_surface.get()));
    Bounds extents;
    for (const auto& b : boxes) {
        cairo_rectangle(cr.get(), b.x, b.y, b.w, b.h);
        extents = extents.united(Bounds::of(b.x, b.y, b.x + b.w, b.y + b.h));
        stats.damaged_pixels += double(b.w) * b.h;
    }
    cairo_clip(cr.get());
    const Affine device = content_to_device() * stage.local_transform();
    painter.reset_count();
    // Large areas are drawn in bands, so that the frame rows being blended stay in cache
    // while every picture over them is put down.
    const int band = extents.height() * extents.width() > band_threshold ? band_rows : 1 << 30;
    for (double y = extents.y_min; y < extents.y_max; y += band) {
        const Bounds part =
            Bounds::of(extents.x_min, y, extents.x_max, std::min(extents.y_max, y + band));
        cairo_save(cr.get());
        cairo_rectangle(cr.get(), part.x_min, part.y_min, part.width(), part.height());
        cairo_clip(cr.get());
        draw_area(cr.get(), stage, device, part);
        cairo_restore(cr.get());
    }
    cr.reset();
    cairo_surface_flush(frame_surface.get());
    stats.objects_drawn = painter.objects_drawn();
    stats.regions = int(boxes.size());
    stats.damage = boxes;
    untaken.insert(untaken.end(), boxes.begin(), boxes.end());
    if (untaken.size() > max_untaken_boxes) {
        Bounds all;
        for (const auto& b : untaken)
            all = all.united(Bounds::of(b.x, b.y, b.x + b.w, b.y + b.h));
        untaken = {{int(all.x_min), int(all.y_min), int(all.width()), int(all.height())}};
    }
    cache.end_frame();
    if (++frames_drawn % 64 == 0)
        painter.prune();
}

void Renderer::Impl::draw_area(cairo_t* cr, const Stage& stage, const Affine& device,
                               const Bounds& area) {
    painter.set_cull(area);
    if (!painter.find_cover(stage, device)) {
        // Letterbox bars and anything not covered stay black.
        cairo_set_operator(cr, CAIRO_OPERATOR_SOURCE);
        cairo_set_source_rgb(cr, 0, 0, 0);
        cairo_paint(cr);
        cairo_set_operator(cr, CAIRO_OPERATOR_OVER);
    }
    painter.draw(cr, stage, device, 1);
}

void Renderer::process_canvases(Group& root) {
    impl_->process_all(root);
}

namespace {

using detail::CanvasAccess;
using detail::CanvasPixels;

bool pixels_fit(const Canvas& canvas, int pw, int ph) {
    const CanvasPixels* p = CanvasAccess::pixels(canvas);
    return p && p->width == pw && p->height == ph;
}

// A store of the new size holding the old pixels centred (the canvas's origin is its centre).
std::unique_ptr<CanvasPixels> resized_pixels(const CanvasPixels* old, int pw, int ph,
                                             double scale) {
    auto pixels = std::make_unique<CanvasPixels>();
    pixels->surface = detail::SurfacePtr(cairo_image_surface_create(CAIRO_FORMAT_ARGB32, pw, ph));
    pixels->width = pw;
    pixels->height = ph;
    pixels->scale = scale;
    if (old && old->surface) {
        detail::ContextPtr cr(cairo_create(pixels->surface.get()));
        cairo_set_source_surface(cr.get(), old->surface.get(), (pw - old->width) / 2,
                                 (ph - old->height) / 2);
        cairo_paint(cr.get());
    }
    return pixels;
}

}  // namespace

void Renderer::Impl::process_all(Group& root) {
    for (DisplayObject* object : descendants(root))
        if (object->kind() == ObjectKind::canvas) {
            auto* canvas = static_cast<Canvas*>(object);
            if (canvas->full_redraw_requested() || canvas->append_requested() ||
                (canvas->has_pixels() &&
                 !pixels_fit(*canvas, canvas_width(*canvas), canvas_height(*canvas))))
                process_canvas(*canvas);
        }
}

int Renderer::Impl::canvas_width(const Canvas& canvas) const {
    return std::max(1, int(std::lround(canvas.width() * screen.pixel_scale())));
}

int Renderer::Impl::canvas_height(const Canvas& canvas) const {
    return std::max(1, int(std::lround(canvas.height() * screen.pixel_scale())));
}

void Renderer::Impl::process_canvas(Canvas& canvas) {
    const double w = canvas.width(), h = canvas.height();
    if (w <= 0 || h <= 0) {
        CanvasAccess::requests_done(canvas);
        return;
    }
    const int pw = canvas_width(canvas), ph = canvas_height(canvas);
    if (!pixels_fit(canvas, pw, ph))
        CanvasAccess::set_pixels(
            canvas, resized_pixels(CanvasAccess::pixels(canvas), pw, ph, screen.pixel_scale()));
    if (!canvas.full_redraw_requested() && !canvas.append_requested())
        return;
    CanvasPixels& pixels = *CanvasAccess::pixels(canvas);
    detail::ContextPtr cr(cairo_create(pixels.surface.get()));
    const Affine base = Affine::scaling(pw / w, ph / h) * Affine::translation(w / 2, h / 2);
    painter.set_cull(everywhere);
    if (canvas.full_redraw_requested()) {
        cairo_set_operator(cr.get(), CAIRO_OPERATOR_CLEAR);
        cairo_paint(cr.get());
        cairo_set_operator(cr.get(), CAIRO_OPERATOR_OVER);
        painter.draw(cr.get(), canvas.retained(), base * canvas.retained().local_transform(), 1);
    }
    if (canvas.append_requested())
        painter.draw(cr.get(), canvas.pending(), base * canvas.pending().local_transform(), 1);
    cr.reset();
    cairo_surface_flush(pixels.surface.get());
    CanvasAccess::requests_done(canvas);
}

const Raster& Renderer::frame() const {
    return *impl_->frame;
}

void Renderer::invalidate_all() {
    impl_->damage.forget();
}

const Renderer::Stats& Renderer::last_stats() const {
    return impl_->stats;
}

std::vector<PixelRect> Renderer::take_damage() {
    return std::exchange(impl_->untaken, {});
}

}  // namespace engine
