/*
 * Holds the placement, look and mask of a display object and answers where it lies and whether a
 * point hits it. Setters store a value and call changed(), which advances revisions up to the
 * root; position, rotation and scale go through transform_changed(), which also marks the cached
 * transforms stale. The transforms are rebuilt only when asked for, parents first. Hit tests take
 * a point back through the inverse world transform and compare it with the local box and the mask.
 */
#include "engine/display.hpp"

#include "engine/raster.hpp"

namespace engine {

DisplayObject::DisplayObject(ObjectKind kind) : kind_(kind) {}

DisplayObject::~DisplayObject() = default;

void DisplayObject::set_x(double v) {
    set_position(v, y_);
}
void DisplayObject::set_y(double v) {
    set_position(x_, v);
}

void DisplayObject::set_position(double x, double y) {
    // Setting the same position again leaves caches and revisions alone.
    if (x == x_ && y == y_)
        return;
    x_ = x;
    y_ = y;
    transform_changed();
}

void DisplayObject::set_rotation(double degrees) {
    if (degrees == rotation_)
        return;
    rotation_ = degrees;
    transform_changed();
}

void DisplayObject::set_x_scale(double v) {
    set_scale(v, y_scale_);
}
void DisplayObject::set_y_scale(double v) {
    set_scale(x_scale_, v);
}

void DisplayObject::set_scale(double sx, double sy) {
    if (sx == x_scale_ && sy == y_scale_)
        return;
    x_scale_ = sx;
    y_scale_ = sy;
    transform_changed();
}

// The anchor shifts the local box and not the transform, so the cached transforms stay valid.
void DisplayObject::set_anchor(double ax, double ay) {
    anchor_x_ = std::clamp(ax, 0.0, 1.0);
    anchor_y_ = std::clamp(ay, 0.0, 1.0);
    changed();
}

void DisplayObject::set_width(double w) {
    // Negative sizes become 0.
    width_ = std::max(0.0, w);
    changed();
}

void DisplayObject::set_height(double h) {
    height_ = std::max(0.0, h);
    changed();
}

void DisplayObject::set_size(double w, double h) {
    set_width(w);
    set_height(h);
}

void DisplayObject::set_alpha(double a) {
    a = std::clamp(a, 0.0, 1.0);
    if (a == alpha_)
        return;
    alpha_ = a;
    changed();
}

void DisplayObject::set_visible(bool v) {
    if (v == visible_)
        return;
    visible_ = v;
    changed();
}

void DisplayObject::set_fill_color(Color c) {
    fill_ = c;
    changed();
}

void DisplayObject::set_stroke(double width, Color c) {
    stroke_width_ = std::max(0.0, width);
    stroke_ = c;
    changed();
}

void DisplayObject::set_blend_mode(BlendMode m) {
    blend_ = m;
    changed();
}

void DisplayObject::set_mask(std::optional<Mask> m) {
    mask_ = std::move(m);
    changed();
}

// Ignored without a mask: there is nothing to keep the position for a mask set later.
void DisplayObject::set_mask_position(double x, double y) {
    if (!mask_)
        return;
    mask_->x = x;
    mask_->y = y;
    changed();
}

void DisplayObject::set_mask_scale(double sx, double sy) {
    if (!mask_)
        return;
    mask_->x_scale = sx;
    mask_->y_scale = sy;
    changed();
}

// The anchor is the local origin: width 100 with anchor 0.5 spans -50 to 50, with anchor 0 it
// spans 0 to 100.
Bounds DisplayObject::local_bounds() const {
    const double x0 = -anchor_x_ * width_, y0 = -anchor_y_ * height_;
    return Bounds::of(x0, y0, x0 + width_, y0 + height_);
}

// A point is scaled first, then rotated about the anchor, then moved: with x 10, scale 2 and no
// rotation, local x 5 lands on 20 in the parent.
Affine DisplayObject::local_transform() const {
    if (local_dirty_) {
        Affine t = Affine::translation(x_, y_);
        if (rotation_ != 0)
            t = t * Affine::rotation(rotation_);
        if (x_scale_ != 1 || y_scale_ != 1)
            t = t * Affine::scaling(x_scale_, y_scale_);
        local_cache_ = t;
        local_dirty_ = false;
    }
    return local_cache_;
}

Affine DisplayObject::world_transform() const {
    if (world_dirty_) {
        // Asking the parent cleans every ancestor before this object is marked clean, which is the
        // rule invalidate_world relies on to stop early.
        world_cache_ = parent_ ? parent_->world_transform() * local_transform() : local_transform();
        world_dirty_ = false;
    }
    return world_cache_;
}

Bounds DisplayObject::content_bounds() const {
    return world_transform().map_bounds(local_bounds());
}

// With no inverse, as when a scale is 0, both coordinates come back as NaN.
Point DisplayObject::content_to_local(Point p) const {
    const auto inverse = world_transform().inverted();
    return inverse ? inverse->apply(p) : Point{NAN, NAN};
}

Point DisplayObject::local_to_content(Point p) const {
    return world_transform().apply(p);
}

// Visibility is not looked at here; Group::hit checks it for its children.
bool DisplayObject::hit(Point content_point) const {
    const Point local = content_to_local(content_point);
    if (!local_bounds().contains(local))
        return false;
    return !hit_test_masked_ || mask_shows_at(local);
}

// The parent buries the object instead of deleting it on the spot, so `this` is still valid on
// return. An object without a parent is left as it is.
void DisplayObject::remove_self() {
    if (parent_)
        parent_->destroy_child(this);
}

void DisplayObject::to_front() {
    // The last place in the list is the one Group::hit tries first.
    if (parent_)
        parent_->move_child(this, parent_->child_count() - 1);
}

void DisplayObject::to_back() {
    if (parent_)
        parent_->move_child(this, 0);
}

// revision_ counts changes to this object alone, while tree_revision_ also counts those below it,
// so a group's value tells whether anything in its subtree changed.
void DisplayObject::changed() {
    ++revision_;
    for (DisplayObject* p = this; p; p = p->parent_)
        ++p->tree_revision_;
}

void DisplayObject::transform_changed() {
    // Needs its own flag: invalidate_world returns at once when the world transform is already
    // stale, yet the local one may still be cached.
    local_dirty_ = true;
    invalidate_world();
    changed();
}

void DisplayObject::invalidate_world() const {
    // A clean object always has clean ancestors, so a dirty one has only dirty descendants.
    if (world_dirty_)
        return;
    world_dirty_ = true;
    // The whole subtree is marked, since each descendant's world transform includes this one.
    // Moving again before anything is read costs no second walk.
    if (auto* group = dynamic_cast<const Group*>(this))
        for (size_t i = 0; i < group->child_count(); ++i)
            group->child_at(i)->invalidate_world();
}

// A group's mask is centred on the group's origin, so it stays put when children change the
// group's box; other objects use the centre of their box.
Point DisplayObject::mask_centre() const {
    if (kind_ == ObjectKind::group)
        return {};
    const Bounds b = local_bounds();
    return {b.center_x(), b.center_y()};
}

Affine DisplayObject::mask_transform() const {
    if (!mask_ || !mask_->raster)
        return {};
    const Point c = mask_centre();
    // Works from right to left: the mask's middle goes to the origin, is scaled, then put at the
    // centre plus offset. A 100x50 mask at scale 2, offset (10, 0) and centre (0, 0) takes pixel
    // (0, 0) to (-50, -25), (-100, -50), then (-90, -50).
    return Affine::translation(c.x + mask_->x, c.y + mask_->y) *
           Affine::scaling(mask_->x_scale, mask_->y_scale) *
           Affine::translation(-mask_natural_width() / 2, -mask_natural_height() / 2);
}

double DisplayObject::mask_natural_width() const {
    return mask_ && mask_->raster ? mask_->raster->width() : 0;
}

double DisplayObject::mask_natural_height() const {
    return mask_ && mask_->raster ? mask_->raster->height() : 0;
}

// No mask shows everywhere; a mask without a raster, or one scaled to nothing, shows nowhere.
// Values up to 0.01 count as hidden.
bool DisplayObject::mask_shows_at(Point local) const {
    if (!mask_)
        return true;
    if (!mask_->raster)
        return false;
    const auto inverse = mask_transform().inverted();
    if (!inverse)
        return false;
    const Point m = inverse->apply(local);
    return mask_->raster->mask_value(m.x, m.y) > 0.01;
}

}  // namespace engine
