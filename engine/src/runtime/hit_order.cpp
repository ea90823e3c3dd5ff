/*
 * Walks the display tree depth first, last child to first, and lists what lies under a point, so a
 * caller can offer an event to the frontmost object before those behind it.
 */
#include "hit_order.hpp"

#include "engine/hit_area.hpp"

namespace engine {

namespace {

bool takes_part(const DisplayObject& o) {
    return (o.visible() && o.alpha() > 0) || o.hit_testable();
}

// A mask cuts off the whole group only when hit_test_masked is set; the group's own hit then
// decides for everything inside it.
bool masked_out(const DisplayObject& o, Point p) {
    return o.mask() && o.hit_test_masked() && !o.hit(p);
}

// Appends the hit objects inside `group`, frontmost first; answers whether any was hit.
bool collect_under(Group& group, Point p, std::vector<Handle<DisplayObject>>& out) {
    bool any = false;
    for (size_t i = group.child_count(); i-- > 0;) {
        DisplayObject* child = group.child_at(i);
        if (!child || !takes_part(*child))
            continue;
        if (auto* sub = dynamic_cast<Group*>(child)) {
            if (masked_out(*sub, p))
                continue;
            // A group hit only in its grown area stands for its children there.
            if (collect_under(*sub, p, out) || in_grown_area(*sub, p)) {
                // Pushed after the recursion has added the descendants: for a hit button inside a
                // panel the list reads button, panel.
                out.push_back(child->handle());
                any = true;
            }
        } else if (child->hit(p)) {
            out.push_back(child->handle());
            any = true;
        }
    }
    return any;
}

}  // namespace

std::vector<Handle<DisplayObject>> objects_under(Group& root, Point p) {
    std::vector<Handle<DisplayObject>> out;
    if (takes_part(root) && !masked_out(root, p) && collect_under(root, p, out))
        out.push_back(root.handle());
    return out;
}

bool attached_to(const DisplayObject& object, const Group& root) {
    for (const DisplayObject* o = &object; o; o = o->parent())
        if (o == &root)
            return true;
    return false;
}

}  // namespace engine
