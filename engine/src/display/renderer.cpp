/*
 * Keeps a raster of the screen up to date by redrawing just the damaged boxes of a stage. A render
 * first matches the frame to the screen size, then brings canvas stores up to date, then builds
 * one plan of the tree and paints it in bands of rows that may run on several threads. Canvases
 * are painted through a second plan, so their passes don't disturb the frame's. Damage boxes pile
 * up across frames until the caller takes them.
 */
#include <chrono>
#include <cmath>
#include <functional>
#include <thread>
#include <utility>

#include "pixel_memory.hpp"
#include "renderer_impl.hpp"

namespace engine {

namespace {
constexpr size_t max_untaken_boxes = 64;
constexpr int band_rows = 128;
constexpr double band_threshold = 512 * 512;
// Below this the bands stay on the event thread: waking the others costs more than it saves
// (a sky of twinkling stars), above it a frame is drawn sooner (a scene fading in).
constexpr double parallel_threshold = 1024 * 512;
const Bounds everywhere = Bounds::of(-1e18, -1e18, 1e18, 1e18);
// Prepared copies may take this many screens' worth of pixels: memory follows the device.
constexpr int prepared_screens = 4;
}  // namespace

Renderer::Renderer(const Screen& screen) : impl_(std::make_unique<Impl>(screen)) {
    impl_->ensure_frame();
    // hardware_concurrency() may answer 0 when the count is unknown, so the result is held between
    // 1 and 4.
    impl_->bands.set_threads(int(std::min(4u, std::max(1u, std::thread::hardware_concurrency()))));
}

Renderer::~Renderer() = default;

Affine Renderer::Impl::content_to_device() const {
    const double s = screen.pixel_scale();
    // The translation applies first, in content units, and the scale second. With an origin of -44
    // and a scale of 2, content y = 0 lands on device row 88.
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
    // The cairo surface points into the raster's memory, so it has to go before the raster it
    // wraps is replaced.
    frame_surface.reset();
    frame = std::make_unique<Raster>(w, h);
    // Four bytes a pixel: a 1000 x 500 screen allows 4 * 1000 * 500 * 4 = 8,000,000 bytes.
    shared.cache.set_budget(size_t(prepared_screens) * size_t(w) * size_t(h) * 4);
    frame_surface = detail::SurfacePtr(
        cairo_image_surface_create_for_data(reinterpret_cast<unsigned char*>(frame->data()),
                                            CAIRO_FORMAT_ARGB32, w, h, frame->stride()));
    // The new raster holds nothing of what was drawn before, so earlier damage records no longer
    // describe it.
    damage.forget();
    return true;
}

void Renderer::render(Stage& stage) {
    const auto start = std::chrono::steady_clock::now();
    impl_->ensure_frame();
    if (impl_->damage.unchanged(stage, impl_->content_to_device())) {
        impl_->stats = {};
    } else {
        // Canvases come first because the frame shows their stores: drawing the frame earlier
        // would put down old canvas pixels.
        impl_->process_all(stage);
        impl_->draw_frame(stage);
    }
    impl_->render_ms =
        std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count();
}

// Large areas are drawn in bands of rows, shared out to the band threads: the frame rows being
// blended stay in cache while every picture over them is put down, and the bands are
// independent. The event thread draws bands too and goes on only once all are done.
void Renderer::Impl::draw_frame(Stage& stage) {
    const auto boxes = damage.update(stage, content_to_device(), frame->width(), frame->height());
    stats = {};
    if (boxes.empty())
        return;
    Bounds extents;
    for (const auto& b : boxes) {
        extents = extents.united(Bounds::of(b.x, b.y, b.x + b.w, b.y + b.h));
        stats.damaged_pixels += double(b.w) * b.h;
    }
    bands.reset_counts();
    shared.begin_frame();
    // One walk of the tree serves every band; the copies it lacks are made side by side.
    const Affine device = content_to_device() * stage.local_transform();
    // The plan is finished before any band starts, since all bands read the same one. The callback
    // lends the band threads to the plan for its own jobs and ignores the painter they bring.
    plan.build(stage, device, extents, {.covers = true},
               [this](int count, const std::function<void(int)>& job) {
                   bands.run(count, true, [&job](detail::Painter&, int i) { job(i); });
               });
    // About band_rows each, as many for every thread.
    const double area = extents.height() * extents.width();
    const bool spread = area > parallel_threshold;
    const int threads = spread ? bands.threads() : 1;
    // A 1920 x 1080 area with 4 threads gives 4 * lround(1080 / 512) = 8 bands of 135 rows. A 600
    // x 600 area stays on one thread but is still cut, into lround(600 / 128) = 5 bands of 120
    // rows.
    const int count =
        area > band_threshold
            ? threads * std::max(1, int(std::lround(extents.height() / (band_rows * threads))))
            : 1;
    // Rounding up keeps band edges on whole pixel rows, which the clip and the row pointer in
    // draw_band() depend on. The last band is cut at the extents.
    const double band = std::ceil(extents.height() / count);
    bands.run(count, spread, [&](detail::Painter& painter, int index) {
        const double y = extents.y_min + double(index) * band;
        // Rounding up can use up the rows early: 9 rows in 4 bands make bands of 3, and the fourth
        // would start at row 9, past the end.
        if (y >= extents.y_max)
            return;
        draw_band(painter, boxes,
                  Bounds::of(extents.x_min, y, extents.x_max, std::min(extents.y_max, y + band)));
    });
    // The bands wrote to this memory through surfaces of their own, so cairo has to be told that
    // the frame's surface changed.
    cairo_surface_mark_dirty(frame_surface.get());
    stats.objects_drawn = bands.objects_drawn();
    stats.put_down_straight = bands.put_down_straight();
    stats.regions = int(boxes.size());
    stats.damage = boxes;
    untaken.insert(untaken.end(), boxes.begin(), boxes.end());
    // Past the limit the list shrinks to one box around them all. It may include undamaged pixels
    // but loses no damaged one, and the list stays bounded when nobody takes the damage.
    if (untaken.size() > max_untaken_boxes) {
        Bounds all;
        for (const auto& b : untaken)
            all = all.united(Bounds::of(b.x, b.y, b.x + b.w, b.y + b.h));
        untaken = {{int(all.x_min), int(all.y_min), int(all.width()), int(all.height())}};
    }
    shared.cache.end_frame();
    // Counts drawn frames only: unchanged frames and those without damage never get here.
    if (++frames_drawn % 64 == 0)
        bands.prune();
}

void Renderer::Impl::draw_band(detail::Painter& painter, const std::vector<detail::PixelBox>& boxes,
                               const Bounds& band) {
    const int y0 = int(band.y_min), y1 = int(band.y_max);
    // The surface begins at the band's first row, and the offset below shifts drawing up by as
    // much: frame row 128 falls on row 0 of a band that starts there. Bands therefore never write
    // to each other's rows.
    auto* rows = reinterpret_cast<unsigned char*>(frame->data()) + size_t(y0) * frame->stride();
    detail::SurfacePtr surface(cairo_image_surface_create_for_data(
        rows, CAIRO_FORMAT_ARGB32, frame->width(), y1 - y0, frame->stride()));
    cairo_surface_set_device_offset(surface.get(), 0, -y0);  // drawn in frame coordinates
    detail::ContextPtr cr(cairo_create(surface.get()));
    for (const auto& b : boxes)
        cairo_rectangle(cr.get(), b.x, b.y, b.w, b.h);
    // Successive clips intersect, so the result is the union of the boxes cut to the band.
    cairo_clip(cr.get());
    cairo_rectangle(cr.get(), band.x_min, band.y_min, band.width(), band.height());
    cairo_clip(cr.get());
    // The same region as cairo's clip: the boxes and the band are on whole pixels.
    detail::ClipRegion clip;
    band_clip(clip, boxes, band);
    painter.draw(cr.get(), plan, band, true, clip.get());
    // The context is let go before the flush, so that nothing still draws to the surface when its
    // pixels are completed.
    cr.reset();
    cairo_surface_flush(surface.get());
}

void Renderer::Impl::band_clip(detail::ClipRegion& clip, const std::vector<detail::PixelBox>& boxes,
                               const Bounds& band) {
    std::vector<pixman_box32_t> rects;
    rects.reserve(boxes.size());
    for (const auto& b : boxes)
        rects.push_back({b.x, b.y, b.x + b.w, b.y + b.h});
    detail::ClipRegion all;
    pixman_region32_init_rects(all.get(), rects.data(), int(rects.size()));
    pixman_region32_intersect_rect(clip.get(), all.get(), int(band.x_min), int(band.y_min),
                                   unsigned(band.width()), unsigned(band.height()));
}

void Renderer::Impl::draw_whole(cairo_t* cr, const DisplayObject& object, const Affine& device,
                                detail::FramePlan::Options options) {
    // The side plan is rebuilt on each call, so its contents last only until the next one. The
    // huge bounds keep the object from being culled against the screen, as a canvas store has its
    // own coordinates.
    side_plan.build(object, device, everywhere, options);
    painter().draw(cr, side_plan, everywhere, false);
}

void Renderer::process_canvases(Group& root) {
    impl_->process_all(root);
}

namespace {

using detail::CanvasAccess;
using detail::CanvasPixels;

bool pixels_fit(const Canvas& canvas, int pw, int ph) {
    const CanvasPixels* p = CanvasAccess::pixels(canvas);
    // A canvas without a store doesn't fit any size, which makes process_canvas() create one.
    return p && p->width == pw && p->height == ph;
}

// A store of the new size holding the old pixels centred (the canvas's origin is its centre).
std::unique_ptr<CanvasPixels> resized_pixels(const CanvasPixels* old, int pw, int ph,
                                             double scale) {
    auto pixels = std::make_unique<CanvasPixels>();
    pixels->surface = detail::new_image_surface(CAIRO_FORMAT_ARGB32, pw, ph);
    pixels->width = pw;
    pixels->height = ph;
    pixels->scale = scale;
    if (old && old->surface) {
        detail::ContextPtr cr(cairo_create(pixels->surface.get()));
        // Growing from 100 to 160 pixels puts the old picture at 30; shrinking from 160 to 100
        // puts it at -30 and cuts 30 off either side.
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
            // A canvas with neither a request nor a store is passed over; a store is first made
            // when something is to be drawn. An existing store is also refitted when the canvas or
            // the pixel scale changes.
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
        // Nothing can be drawn at zero size, but the requests are still settled; otherwise they
        // would come up again on every pass.
        CanvasAccess::requests_done(canvas);
        return;
    }
    const int pw = canvas_width(canvas), ph = canvas_height(canvas);
    if (!pixels_fit(canvas, pw, ph))
        CanvasAccess::set_pixels(
            canvas, resized_pixels(CanvasAccess::pixels(canvas), pw, ph, screen.pixel_scale()));
    // A mere change of size ends here, with the old pixels carried over and no stamps redrawn.
    if (!canvas.full_redraw_requested() && !canvas.append_requested())
        return;
    CanvasPixels& pixels = *CanvasAccess::pixels(canvas);
    detail::ContextPtr cr(cairo_create(pixels.surface.get()));
    // Moves the centred origin to the store's corner, then scales. With w = 100 and pw = 200, x =
    // -50 goes to 0 and x = 50 to 200. Using pw / w instead of the screen's scale makes the
    // content fill the store exactly even after its size was rounded.
    const Affine base = Affine::scaling(pw / w, ph / h) * Affine::translation(w / 2, h / 2);
    if (canvas.full_redraw_requested()) {
        // CLEAR wipes the store to transparent. OVER must be set again before the retained stamps
        // are drawn, or they would erase too.
        cairo_set_operator(cr.get(), CAIRO_OPERATOR_CLEAR);
        cairo_paint(cr.get());
        cairo_set_operator(cr.get(), CAIRO_OPERATOR_OVER);
        draw_whole(cr.get(), canvas.retained(), base * canvas.retained().local_transform(), {});
    }
    // Waiting stamps go on top of what the store holds, whether that was just redrawn or kept from
    // earlier passes.
    if (canvas.append_requested())
        draw_whole(cr.get(), canvas.pending(), base * canvas.pending().local_transform(), {});
    cr.reset();
    cairo_surface_flush(pixels.surface.get());
    // Has to follow the drawing, because it moves the waiting stamps into the retained group; done
    // earlier, the append would find nothing to draw.
    CanvasAccess::requests_done(canvas);
}

const Raster& Renderer::frame() const {
    // The reference holds until a render finds a new screen size and replaces the raster.
    return *impl_->frame;
}

void Renderer::invalidate_all() {
    impl_->damage.forget();
}

void Renderer::set_straight_compositing(bool on) {
    impl_->shared.straight_compositing = on;
}

void Renderer::set_band_threads(int count) {
    impl_->bands.set_threads(count);
}

int Renderer::band_threads() const {
    return impl_->bands.threads();
}

const Renderer::Stats& Renderer::last_stats() const {
    return impl_->stats;
}

double Renderer::last_render_ms() const {
    return impl_->render_ms;
}

size_t Renderer::prepared_bytes() const {
    return impl_->shared.cache.bytes();
}

std::vector<PixelRect> Renderer::take_damage() {
    // Leaves an empty list behind, so each box is handed out once.
    return std::exchange(impl_->untaken, {});
}

}  // namespace engine
