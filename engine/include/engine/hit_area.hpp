// A touch area larger than an object's drawing: a record on the object that makes it answer
// touches over at least `min_size` content units on each side, centred on its drawing's box,
// whatever the drawing's size. The hit test honours it; outside the drawing no mask is asked.
#pragma once

#include "engine/display.hpp"
#include "engine/geometry.hpp"

namespace engine {

struct HitArea : ObjectData {
    explicit HitArea(double size = 0) : min_size(size) {}
    double min_size = 0;
};

inline void set_min_hit_size(DisplayObject& object, double units) {
    object.attach<HitArea>(units);
}

// The box in content coordinates that answers touches: the drawing's box, grown about its
// centre to the object's HitArea on each side.
Bounds hit_area(const DisplayObject& object);
// Whether the point lies in the object's hit area and the object has a HitArea.
bool in_grown_area(const DisplayObject& object, Point content_point);

}  // namespace engine
