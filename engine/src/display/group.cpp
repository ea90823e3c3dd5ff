/*
 * Keeps a group's children in order and owns them, and puts off the destruction of objects taken
 * out for good. Adding, removing and moving children each end in changed(), which advances the
 * revisions up the parent chain. Discarded objects go through bury to the stage's graveyard, or to
 * the topmost group's orphans_ when there is no stage. Stage::collect is where the graveyard is
 * really emptied.
 */
#include "engine/display.hpp"
#include "engine/hit_area.hpp"

namespace engine {

Group::Group() : DisplayObject(ObjectKind::group) {}

Group::~Group() {
    // The children outlive this body briefly, as members are destroyed after it, so their link to
    // the dying group is cut first.
    for (auto& child : children_)
        child->parent_ = nullptr;
}

void Group::insert_object(std::unique_ptr<DisplayObject> child, size_t index) {
    if (!child)
        return;
    child->parent_ = this;
    // The cached world transform was computed without this parent.
    child->invalidate_world();
    // An index past the end appends: with 3 children, index 10 inserts at 3.
    children_.insert(children_.begin() + std::min(index, children_.size()), std::move(child));
    changed();
}

std::unique_ptr<DisplayObject> Group::remove_at(size_t index) {
    if (index >= children_.size())
        return nullptr;
    std::unique_ptr<DisplayObject> child = std::move(children_[index]);
    children_.erase(children_.begin() + index);
    child->invalidate_world();
    child->parent_ = nullptr;
    changed();
    return child;
}

std::unique_ptr<DisplayObject> Group::remove(DisplayObject* child) {
    return remove_at(index_of(child));
}

// An absent child gives the child count, which remove_at answers with null and move_child takes as
// nothing to do.
size_t Group::index_of(const DisplayObject* child) const {
    for (size_t i = 0; i < children_.size(); ++i)
        if (children_[i].get() == child)
            return i;
    return children_.size();
}

void Group::move_child(DisplayObject* child, size_t index) {
    const size_t from = index_of(child);
    if (from == children_.size())
        return;
    // The index is the place in the list after the child is taken out: in A B C D, moving A to 2
    // gives B C A D.
    index = std::min(index, children_.size() - 1);
    if (index == from)
        return;
    std::unique_ptr<DisplayObject> owned = std::move(children_[from]);
    children_.erase(children_.begin() + from);
    children_.insert(children_.begin() + index, std::move(owned));
    changed();
}

void Group::destroy_child(DisplayObject* child) {
    if (auto owned = remove(child))
        bury(std::move(owned));
}

void Group::clear() {
    // Taking from the end means that no remaining child has to shift.
    while (!children_.empty())
        bury(remove_at(children_.size() - 1));
}

// The object stays alive after this call, so remove_self can return normally from an object that
// has just discarded itself.
void Group::bury(std::unique_ptr<DisplayObject> object) {
    if (Stage* s = stage()) {
        s->defer_destroy(std::move(object));
        return;
    }
    Group* root = this;
    while (root->parent_)
        root = root->parent_;
    root->orphans_.push_back(std::move(object));
}

Stage* Group::stage() {
    DisplayObject* node = this;
    for (;;) {
        while (node->parent_)
            node = node->parent_;
        if (auto* s = dynamic_cast<Stage*>(node))
            return s;
        auto* root = dynamic_cast<Group*>(node);
        if (!root || !root->host_)
            return nullptr;
        // A tree held by a host object goes on from that host, so nested trees find the outer
        // stage.
        node = root->host_;
    }
}

Bounds Group::local_bounds() const {
    Bounds box;
    for (auto& child : children_)
        box = box.united(child->local_transform().map_bounds(child->local_bounds()));
    return box;
}

Bounds Group::content_bounds_local() const {
    return local_bounds();
}

// Unites the children's own boxes instead of mapping local_bounds(), since under rotation the box
// of a box comes out larger.
Bounds Group::content_bounds() const {
    Bounds box;
    for (auto& child : children_)
        box = box.united(child->content_bounds());
    return box;
}

// Tries the last child first and stops at the first hit. The group's mask is consulted only after
// a child was hit; otherwise in_grown_area alone decides.
bool Group::hit(Point content_point) const {
    bool any = false;
    for (auto it = children_.rbegin(); it != children_.rend() && !any; ++it) {
        const DisplayObject& child = **it;
        if ((child.visible() || child.hit_testable()) && child.hit(content_point))
            any = true;
    }
    if (!any)
        return in_grown_area(*this, content_point);
    return !hit_test_masked() || mask_shows_at(content_to_local(content_point));
}

void Stage::defer_destroy(std::unique_ptr<DisplayObject> object) {
    if (object)
        graveyard_.push_back(std::move(object));
}

void Stage::collect() {
    // Destructors may bury more objects; keep going until nothing is left.
    while (!graveyard_.empty()) {
        // Moved out first, so that a destructor calling defer_destroy adds to graveyard_ and not
        // to the list being emptied.
        auto dead = std::move(graveyard_);
        graveyard_.clear();
        dead.clear();
    }
}

namespace {
// Each object comes before its own descendants, and the starting group is left out.
void collect_descendants(const Group& group, std::vector<DisplayObject*>& out) {
    for (size_t i = 0; i < group.child_count(); ++i) {
        DisplayObject* child = group.child_at(i);
        out.push_back(child);
        if (auto* g = dynamic_cast<const Group*>(child))
            collect_descendants(*g, out);
    }
}
}  // namespace

std::vector<DisplayObject*> descendants(const Group& group) {
    std::vector<DisplayObject*> out;
    collect_descendants(group, out);
    return out;
}

}  // namespace engine
