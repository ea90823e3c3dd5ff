// Makeup scene previews.
#include <string>
#include <vector>

#include "previews_parts.hpp"

namespace content {

void add_makeup_previews(std::vector<Composition>& out) {
    (void)out;
}

}  // namespace content
