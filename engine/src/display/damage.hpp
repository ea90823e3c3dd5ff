// Which device-pixel areas changed since the last frame: each drawn object is remembered with
// what it looked like (revision, transform, alpha) and where; a difference damages both places.
#pragma once

#include <cairo.h>

#include <unordered_map>
#include <vector>

#include "engine/display.hpp"
#include "engine/renderer.hpp"

namespace engine::detail {

using PixelBox = PixelRect;

class DamageTracker {
  public:
    // Walks the tree as it will be drawn and answers the damaged boxes, clipped to the frame.
    std::vector<PixelBox> update(const Stage& stage, const Affine& content_to_device, int frame_w,
                                 int frame_h);
    void forget() { seen_.clear(), everything_ = true; }
    // Whether nothing in the tree nor the content-to-device mapping changed since the last
    // update.
    bool unchanged(const Stage& stage, const Affine& content_to_device) const {
        return !everything_ && stage.tree_revision() == tree_revision_ && &stage == stage_ &&
               content_to_device == content_to_device_;
    }

  private:
    struct Look {
        Handle<const DisplayObject> owner;
        uint64_t revision = 0;
        Affine device;
        double alpha = 1;
        Bounds box;
        uint64_t generation = 0;
    };
    // Answers the object's box (empty when it draws nothing).
    Bounds visit(const DisplayObject& object, const Affine& device, double alpha);
    void damage(const Bounds& box);

    std::unordered_map<const DisplayObject*, Look> seen_;
    std::vector<Bounds> damaged_;
    uint64_t generation_ = 0, tree_revision_ = 0;
    Affine content_to_device_;
    const Stage* stage_ = nullptr;
    bool everything_ = true;
};

}  // namespace engine::detail
