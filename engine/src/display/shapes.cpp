#include "canvas_pixels.hpp"
#include "engine/display.hpp"
#include "engine/raster.hpp"

namespace engine {

Image::Image(std::shared_ptr<const Raster> raster, double width, double height, std::string path)
    : DisplayObject(ObjectKind::image), raster_(std::move(raster)), path_(std::move(path)) {
    width_ = std::max(0.0, width);
    height_ = std::max(0.0, height);
}

void Image::set_raster(std::shared_ptr<const Raster> r) {
    raster_ = std::move(r);
    changed();
}

Rect::Rect(double width, double height, double corner_radius)
    : DisplayObject(corner_radius > 0 ? ObjectKind::rounded_rect : ObjectKind::rect),
      radius_(std::max(0.0, corner_radius)) {
    width_ = std::max(0.0, width);
    height_ = std::max(0.0, height);
}

Circle::Circle(double radius) : DisplayObject(ObjectKind::circle) {
    width_ = height_ = 2 * std::max(0.0, radius);
}

Canvas::Canvas(double width, double height)
    : DisplayObject(ObjectKind::canvas),
      retained_(std::make_unique<Group>()),
      pending_(std::make_unique<Group>()) {
    width_ = std::max(0.0, width);
    height_ = std::max(0.0, height);
    retained_->host_ = this;
    pending_->host_ = this;
}

Canvas::~Canvas() = default;

// Requests count as changes so that the next frame is not skipped as unchanged.
void Canvas::request_full_redraw() {
    full_redraw_ = true;
    changed();
}

void Canvas::request_append() {
    append_ = true;
    changed();
}

// A resized canvas keeps its pixels, centred, in a store of the new size (renderer side).
void Canvas::set_width(double w) {
    DisplayObject::set_width(w);
}

void Canvas::set_height(double h) {
    DisplayObject::set_height(h);
}

void Canvas::set_pixels(std::unique_ptr<Pixels> p) {
    pixels_ = std::move(p);
    changed();
}

void Canvas::requests_done() {
    if (append_)
        while (pending_->child_count() > 0)
            retained_->insert(pending_->remove_at(0));
    full_redraw_ = append_ = false;
    changed();
}

}  // namespace engine
