#include "paint_shared.hpp"

namespace engine::detail {

bool PaintShared::holds_still(const DisplayObject& object, const Affine& placement) {
    std::lock_guard lock(steady_lock_);
    Seen& seen = seen_[&object];
    if (seen.owner.get() != &object) {
        seen = {Handle<const DisplayObject>(&object, object.lifeline()), placement, frame_, false};
    } else if (seen.frame != frame_) {
        seen.still = seen.placement == placement;
        seen.placement = placement;
        seen.frame = frame_;
    } else if (seen.placement != placement) {
        seen.still = false;
        seen.placement = placement;
    }
    return seen.still;
}

void PaintShared::prune() {
    std::lock_guard lock(steady_lock_);
    std::erase_if(seen_, [](const auto& item) { return !item.second.owner; });
    std::erase_if(texts, [](const auto& item) { return !item.second.owner; });
}

}  // namespace engine::detail
