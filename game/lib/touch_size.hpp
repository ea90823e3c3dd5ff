// The touch area of the game's controls: a child's finger needs more room than a small drawing.
#pragma once

#include "engine/hit_area.hpp"

namespace makeover {

// Every control a child touches answers over at least this many units on each side.
inline constexpr double min_touch_size = 44;

inline void make_touchable(engine::DisplayObject& control) {
    engine::set_min_hit_size(control, min_touch_size);
}

}  // namespace makeover
