/*
 * Checks the box overlap test of HelperLibrary through a table of box pairs, and its object
 * overload with null pointers.
 */
#include <gtest/gtest.h>

#include "game/lib/helper_library.hpp"

using engine::Bounds;
using makeover::HelperLibrary;

namespace {

struct CollisionCase {
    const char* name;
    Bounds a, b;
    bool expected;
};

// Limits are inclusive: boxes that both reach x = 10 collide, while a gap from 10 to 10.5 is
// enough to part them. A default Bounds collides with nothing here.
TEST(HasCollided, TouchingBoxesCollideAndTheTestIsSymmetric) {
    const CollisionCase cases[] = {
        {"shared edge", Bounds::of(0, 0, 10, 10), Bounds::of(10, 0, 20, 10), true},
        {"half a unit apart", Bounds::of(0, 0, 10, 10), Bounds::of(10.5, 0, 20.5, 10), false},
        {"shared corner", Bounds::of(0, 0, 10, 10), Bounds::of(10, 10, 20, 20), true},
        {"inside", Bounds::of(0, 0, 10, 10), Bounds::of(2, 2, 3, 3), true},
        {"overlap across", Bounds::of(0, 4, 10, 6), Bounds::of(4, 0, 6, 10), true},
        {"apart vertically", Bounds::of(0, 0, 10, 10), Bounds::of(0, 11, 10, 20), false},
        {"empty box", Bounds::of(0, 0, 10, 10), Bounds{}, false},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(HelperLibrary::has_collided(c.a, c.b), c.expected) << c.name;
        EXPECT_EQ(HelperLibrary::has_collided(c.b, c.a), c.expected) << c.name << " (swapped)";
    }
}

TEST(HasCollided, NoObjectNoCollision) {
    // The casts select the overload that takes display objects; a bare nullptr names no type.
    EXPECT_FALSE(HelperLibrary::has_collided(static_cast<const engine::DisplayObject*>(nullptr),
                                             static_cast<const engine::DisplayObject*>(nullptr)));
}

}  // namespace
