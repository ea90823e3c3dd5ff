/*
 * Builds the display objects and keeps the state that the renderer later reads from them. An image
 * may start with a pending picture whose pixels are fetched on demand. A canvas owns two groups:
 * stamps wait in one until an append has drawn them, then move to the retained one, from which a
 * full redraw starts over. Negative sizes become 0.
 */
#include <utility>

#include "canvas_pixels.hpp"
#include "engine/display.hpp"
#include "engine/raster.hpp"

namespace engine {

Image::Image(std::shared_ptr<const Raster> raster, double width, double height, std::string path)
    : DisplayObject(ObjectKind::image), raster_(std::move(raster)), path_(std::move(path)) {
    width_ = std::max(0.0, width);
    height_ = std::max(0.0, height);
}

Image::Image(Pixels pixels, double width, double height, std::string path)
    : Image(std::move(pixels.raster), width, height, std::move(path)) {
    shown_ = std::move(pixels.shown);
}

Image::Image(std::shared_ptr<PendingPicture> pending, double width, double height, std::string path)
    : Image(std::shared_ptr<const Raster>(), width, height, std::move(path)) {
    pending_ = std::move(pending);
}

// The picture was this one's from the start: taking its pixels changes nothing that was drawn.
void Image::take_pending() const {
    // Needs a pending picture, as the pointer is followed unchecked. The exchange clears the
    // member first, so a picture is taken once.
    Pixels taken = std::exchange(pending_, nullptr)->take();
    raster_ = std::move(taken.raster);
    shown_ = std::move(taken.shown);
}

void Image::set_raster(std::shared_ptr<const Raster> r) {
    // Dropping the pending picture keeps it from replacing the new raster later.
    pending_.reset();
    shown_.reset();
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
    // Both groups point back to the canvas that owns them.
    retained_->host_ = this;
    pending_->host_ = this;
}

Canvas::~Canvas() = default;

bool Canvas::restamp(DisplayObject& stamp) {
    // A stamp still waiting just moves to the front; a retained one goes back to waiting, so that
    // the next append draws it again. A stamp found in neither group gives false and changes
    // nothing.
    if (stamp.parent() == pending_.get()) {
        stamp.to_front();
        return true;
    }
    auto owned = retained_->remove(&stamp);
    if (!owned)
        return false;
    pending_->insert(std::move(owned));
    return true;
}

void Canvas::keep_waiting() {
    // Taking the first child each time hands the stamps over in their drawing order.
    while (pending_->child_count() > 0)
        retained_->insert(pending_->remove_at(0));
}

void Canvas::remove_from(Group& group, const std::function<bool(const DisplayObject&)>& remove) {
    // Walks from the back, so destroying a child doesn't shift those yet to be visited. The test
    // precedes the decrement, so an empty group ends the loop at once.
    for (size_t i = group.child_count(); i-- > 0;)
        if (remove(*group.child_at(i)))
            group.destroy_child(group.child_at(i));
}

void Canvas::remove_stamps_if(const std::function<bool(const DisplayObject&)>& remove) {
    remove_from(*retained_, remove);
    remove_from(*pending_, remove);
}

void Canvas::remove_waiting_if(const std::function<bool(const DisplayObject&)>& remove) {
    remove_from(*pending_, remove);
}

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

namespace detail {

void CanvasAccess::set_pixels(Canvas& canvas, std::unique_ptr<CanvasPixels> pixels) {
    canvas.pixels_ = std::move(pixels);
    canvas.changed();
}

void CanvasAccess::requests_done(Canvas& canvas) {
    // After a full redraw alone, waiting stamps were not drawn and must go on waiting.
    if (canvas.append_)
        canvas.keep_waiting();
    canvas.full_redraw_ = canvas.append_ = false;
    canvas.changed();
}

}  // namespace detail

}  // namespace engine
