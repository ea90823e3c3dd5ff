// Items that stand on a scene's desk: each picture carries its own soft drop shadow.
#pragma once

#include <string>

#include "content/catalogue.hpp"

namespace content {

// The item's painter with a drop shadow under its bottom edge, drawn first.
Painter on_desk(Painter item);

void add_desk_item(Catalogue& c, const std::string& key, Painter item);

}  // namespace content
