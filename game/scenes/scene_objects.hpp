// Small conveniences the scenes share for objects that may be missing or already gone.
#pragma once

#include "engine/engine.hpp"

namespace makeover {

// A weak handle to `object`, or an empty one when there is no object.
inline engine::Handle<engine::DisplayObject> handle_of(engine::DisplayObject* object) {
    return object ? object->handle() : engine::Handle<engine::DisplayObject>();
}

inline void set_shown(const engine::Handle<engine::DisplayObject>& object, bool shown) {
    if (auto* o = object.get())
        o->set_visible(shown);
}

// The middle of the object's bounds, in content coordinates.
inline engine::Point centre_of(const engine::DisplayObject& object) {
    const engine::Bounds b = object.content_bounds();
    return {b.center_x(), b.center_y()};
}

}  // namespace makeover
