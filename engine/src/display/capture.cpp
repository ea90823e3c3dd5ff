/*
 * Draws display objects, or the whole stage, off screen. A cairo surface is laid over a Raster's
 * own memory, so what draw_whole() paints lands in the raster without a copy. The raster is then
 * handed out as it is, wrapped in an Image placed where the object stood, or written to a file.
 * screenshot_png() differs: it writes the renderer's existing frame and draws nothing.
 */
#include <cmath>

#include "renderer_impl.hpp"

namespace engine {

namespace {
// Longest side of an object's capture, in device pixels; a larger box gives no raster.
constexpr double max_side = 16384;
// A capture holds the object even when it is hidden, without what is kept out of captures.
constexpr detail::FramePlan::Options capturing{.capturing = true, .force_visible = true};
}  // namespace

std::shared_ptr<Raster> Renderer::Impl::rasterize(const DisplayObject& object, Bounds* device_box) {
    // Canvas requests still waiting for the next frame are carried out first.
    if (auto* group = dynamic_cast<const Group*>(&object))
        process_all(const_cast<Group&>(*group));
    else if (auto* canvas = dynamic_cast<const Canvas*>(&object))
        process_canvas(const_cast<Canvas&>(*canvas));

    // The object's bounding box, whatever lies outside it (strokes, antialiasing) is cut.
    const Affine device = device_of(object);
    const Bounds box = content_to_device().map_bounds(object.content_bounds());
    // The size test is written as a negated <= so that a NaN width or height is refused too.
    if (box.empty() || !(box.width() <= max_side && box.height() <= max_side) ||
        !std::isfinite(box.x_min) || !std::isfinite(box.y_min))
        return nullptr;
    // The slack of 1e-6 keeps rounding noise from adding a row or column. A box from 9.9999999 to
    // 20.0000001 gives x0 = 10 and w = 10; plain floor and ceil would give 9 and 12.
    const double x0 = std::floor(box.x_min + 1e-6), y0 = std::floor(box.y_min + 1e-6);
    const int w = int(std::ceil(box.x_max - 1e-6) - x0), h = int(std::ceil(box.y_max - 1e-6) - y0);
    // A box thinner than the slack can round to nothing.
    if (w <= 0 || h <= 0)
        return nullptr;
    auto raster = std::make_shared<Raster>(w, h);
    detail::SurfacePtr surface(
        cairo_image_surface_create_for_data(reinterpret_cast<unsigned char*>(raster->data()),
                                            CAIRO_FORMAT_ARGB32, w, h, raster->stride()));
    detail::ContextPtr cr(cairo_create(surface.get()));
    // The translation moves the box's corner to pixel (0, 0) of the raster.
    draw_whole(cr.get(), object, Affine::translation(-x0, -y0) * device, capturing);
    cr.reset();
    // Cairo may hold drawing back, so the surface is flushed before the raster's memory is read
    // directly.
    cairo_surface_flush(surface.get());
    // The caller gets the box rounded to whole pixels, which matches the raster exactly, not the
    // object's own bounds.
    if (device_box)
        *device_box = Bounds::of(x0, y0, x0 + w, y0 + h);
    return raster;
}

std::shared_ptr<Raster> Renderer::rasterize(const DisplayObject& object) {
    return impl_->rasterize(object, nullptr);
}

// The image is placed where the object was captured, in content coordinates, not yet inserted.
std::unique_ptr<Image> Renderer::capture(const DisplayObject& object) {
    Bounds box;
    auto raster = impl_->rasterize(object, &box);
    if (!raster)
        return nullptr;
    // Sizes go back from device pixels to content units: a raster 300 pixels wide at a scale of 2
    // makes an image 150 units wide.
    const double s = impl_->screen.pixel_scale();
    const Point centre =
        impl_->content_to_device().inverted()->apply({box.center_x(), box.center_y()});
    auto image = std::make_unique<Image>(std::move(raster), box.width() / s, box.height() / s);
    image->set_position(centre.x, centre.y);
    return image;
}

std::unique_ptr<Image> Renderer::capture_stage(const Stage& stage) {
    impl_->process_all(const_cast<Stage&>(stage));
    const Screen& screen = impl_->screen;
    // At least one pixel each way, even when the screen reports a size of zero.
    auto raster =
        std::make_shared<Raster>(std::max(1, screen.pixel_width), std::max(1, screen.pixel_height));
    detail::SurfacePtr surface(cairo_image_surface_create_for_data(
        reinterpret_cast<unsigned char*>(raster->data()), CAIRO_FORMAT_ARGB32, raster->width(),
        raster->height(), raster->stride()));
    detail::ContextPtr cr(cairo_create(surface.get()));
    // Black goes down first, so parts of the screen the stage leaves bare come out opaque black,
    // not transparent.
    cairo_set_source_rgb(cr.get(), 0, 0, 0);
    cairo_paint(cr.get());
    impl_->draw_whole(cr.get(), stage, impl_->content_to_device() * stage.local_transform(),
                      capturing);
    cr.reset();
    cairo_surface_flush(surface.get());
    auto image = std::make_unique<Image>(std::move(raster), screen.actual_content_width(),
                                         screen.actual_content_height());
    // The image is centred on the visible area: an origin of -20 and a width of 360 give x = -20 +
    // 180 = 160.
    image->set_position(screen.screen_origin_x() + screen.actual_content_width() / 2,
                        screen.screen_origin_y() + screen.actual_content_height() / 2);
    return image;
}

bool Renderer::save_png(const DisplayObject& object, const std::string& path) {
    auto raster = rasterize(object);
    // An object that gives no raster, such as one with an empty box, answers false and no file is
    // written.
    return raster && write_png(*raster, path);
}

bool Renderer::save_jpeg(const DisplayObject& object, const std::string& path, double quality) {
    auto raster = rasterize(object);
    return raster && write_jpeg(*raster, path, quality);
}

bool Renderer::screenshot_png(const std::string& path) {
    return write_png(*impl_->frame, path);
}

}  // namespace engine
