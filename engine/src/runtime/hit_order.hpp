// Front-to-back list of the display objects under a content point.
#pragma once

#include <vector>

#include "engine/display.hpp"

namespace engine {

// Objects under `p` below `root`, frontmost first. A group follows its hit descendants; it
// counts as under the point only when one of them is. Invisible or alpha-0 objects (and
// everything inside them) take part only when hit-testable. `root` itself ends the list when
// anything below it was hit.
std::vector<Handle<DisplayObject>> objects_under(Group& root, Point p);

// Whether `object` is still inside the tree of `root` (handlers may remove objects).
bool attached_to(const DisplayObject& object, const Group& root);

}  // namespace engine
