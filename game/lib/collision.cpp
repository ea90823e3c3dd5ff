/*
 * Tests two boxes for collision by comparing their x spans and their y spans; both must meet.
 */
#include "game/lib/collision.hpp"

namespace makeover {

namespace {

// Both ends are inclusive: 0 to 10 meets 10 to 20, but not 11 to 20.
bool spans_overlap(double a_min, double a_max, double b_min, double b_max) {
    return (a_min <= b_min && a_max >= b_min) || (a_min >= b_min && a_min <= b_max);
}

}  // namespace

bool has_collided(const engine::Bounds& a, const engine::Bounds& b) {
    if (a.empty() || b.empty())
        return false;
    return spans_overlap(a.x_min, a.x_max, b.x_min, b.x_max) &&
           spans_overlap(a.y_min, a.y_max, b.y_min, b.y_max);
}

bool has_collided(const engine::DisplayObject* a, const engine::DisplayObject* b) {
    if (!a || !b)
        return false;
    return has_collided(a->content_bounds(), b->content_bounds());
}

}  // namespace makeover
