// The bounding-box collision test every painting and spa tool relies on: axis-aligned screen
// boxes that overlap or touch count as colliding; a missing object or one without bounds never.
#pragma once

#include "engine/display.hpp"

namespace makeover {

bool has_collided(const engine::DisplayObject* a, const engine::DisplayObject* b);
bool has_collided(const engine::Bounds& a, const engine::Bounds& b);

}  // namespace makeover
