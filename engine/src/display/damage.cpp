#include "damage.hpp"

#include <cmath>

#include "frame_plan.hpp"

namespace engine::detail {

namespace {
// Past this many boxes one box around them all is cheaper to clip against.
constexpr size_t max_boxes = 24;
}  // namespace

std::vector<PixelBox> DamageTracker::update(const Stage& stage, const Affine& content_to_device,
                                            int frame_w, int frame_h) {
    // Raised before the walk, so a stamped Look never holds 0, and 0 can mean "just created".
    ++generation_;
    damaged_.clear();
    // Must be worked out before everything_ and stage_ are overwritten below. The walk runs even
    // then, so that seen_ is current for the next frame.
    const bool all = everything_ || &stage != stage_;
    visit(stage, content_to_device * stage.local_transform(), 1);
    for (auto it = seen_.begin(); it != seen_.end();) {
        // Not stamped in this walk: the object was removed, hidden or became fully transparent.
        if (it->second.generation != generation_) {
            damage(it->second.box);
            it = seen_.erase(it);
        } else {
            ++it;
        }
    }
    everything_ = false;
    stage_ = &stage;
    tree_revision_ = stage.tree_revision();
    content_to_device_ = content_to_device;
    const Bounds frame = Bounds::of(0, 0, frame_w, frame_h);
    if (all)
        damaged_ = {frame};

    cairo_region_t* region = cairo_region_create();
    for (const Bounds& b : damaged_) {
        const Bounds c = b.intersected(frame);
        if (c.empty())
            continue;
        // Rounded outwards so partly covered pixels count: 10.2 to 12.5 becomes 10 to 13, a width
        // of 3.
        const int x0 = int(std::floor(c.x_min)), y0 = int(std::floor(c.y_min));
        const cairo_rectangle_int_t r{x0, y0, int(std::ceil(c.x_max)) - x0,
                                      int(std::ceil(c.y_max)) - y0};
        if (r.width > 0 && r.height > 0)
            cairo_region_union_rectangle(region, &r);
    }
    std::vector<PixelBox> out;
    if (cairo_region_num_rectangles(region) > int(max_boxes)) {
        cairo_rectangle_int_t r;
        cairo_region_get_extents(region, &r);
        out.push_back({r.x, r.y, r.width, r.height});
    } else {
        for (int i = 0; i < cairo_region_num_rectangles(region); ++i) {
            cairo_rectangle_int_t r;
            cairo_region_get_rectangle(region, i, &r);
            out.push_back({r.x, r.y, r.width, r.height});
        }
    }
    cairo_region_destroy(region);
    return out;
}

// Children first: a group's box is what its children's boxes make, cut by its mask.
Bounds DamageTracker::visit(const DisplayObject& object, const Affine& device, double alpha) {
    if (!object.visible() || alpha * object.alpha() <= 0)
        return {};
    alpha *= object.alpha();
    const auto* group =
        object.kind() == ObjectKind::group ? static_cast<const Group*>(&object) : nullptr;
    Bounds box;
    if (group) {
        for (size_t i = 0; i < group->child_count(); ++i) {
            const DisplayObject& child = *group->child_at(i);
            box = box.united(visit(child, device * child.local_transform(), alpha));
        }
        box = masked_bounds(object, device, box);
    } else {
        box = masked_bounds(object, device, leaf_device_bounds(object, device));
    }
    Look& look = seen_[&object];
    // A group's box follows its children, which are damaged on their own when they change.
    const bool same = look.owner.get() == &object && look.revision == object.revision() &&
                      look.device == device && look.alpha == alpha && (group || look.box == box);
    if (!same) {
        // Objects seen before are damaged where they were and where they are now.
        if (look.owner.get() == &object || look.generation != 0)
            damage(look.box);
        damage(box);
        look = {Handle<const DisplayObject>(&object, object.lifeline()),
                object.revision(),
                device,
                alpha,
                box,
                0};
    }
    look.box = box;
    look.generation = generation_;
    return box;
}

// A box with a NaN edge (an object at an undefined place) marks nothing: nothing is drawn there.
void DamageTracker::damage(const Bounds& box) {
    if (!box.empty() && !std::isnan(box.x_min) && !std::isnan(box.y_min) &&
        !std::isnan(box.x_max) && !std::isnan(box.y_max))
        damaged_.push_back(box);
}

}  // namespace engine::detail
