/*
 * Remembers for each object and part the placement last drawn and whether it has moved since, and
 * forgets objects that are gone, all under one lock.
 */
#include "paint_shared.hpp"

namespace engine::detail {

PaintShared::Motion PaintShared::motion(const DisplayObject& object, const Affine& placement,
                                        Part part) {
    std::lock_guard lock(steady_lock_);
    Seen& seen = seen_[{&object, part}];
    if (seen.owner.get() != &object) {
        seen = {Handle<const DisplayObject>(&object, object.lifeline()), placement, frame_,
                Motion::first};
    } else if (seen.frame != frame_) {
        seen.motion = seen.placement == placement ? Motion::still : Motion::moving;
        seen.placement = placement;
        seen.frame = frame_;
    } else if (seen.placement != placement) {
        // Two different placements within one frame count as moving, even if the first matched the
        // frame before.
        seen.motion = Motion::moving;
        seen.placement = placement;
    }
    return seen.motion;
}

void PaintShared::prune() {
    std::lock_guard lock(steady_lock_);
    std::erase_if(seen_, [](const auto& item) { return !item.second.owner; });
    std::erase_if(texts, [](const auto& item) { return !item.second.owner; });
}

}  // namespace engine::detail
