/*
 * Wraps a painter so that a soft shadow is painted before the item, then registers the wrapped
 * picture as a PNG.
 */
#include "content/art/desk_item.hpp"

#include "content/art/drawing.hpp"

namespace content {

Painter on_desk(Painter item) {
    return [item = std::move(item)](cairo_t* cr, double w, double h) {
        art::drop_shadow(cr, w / 2, h - 3, w * 0.42, 4, 0.3);
        item(cr, w, h);
    };
}

void add_desk_item(Catalogue& c, const std::string& key, Painter item) {
    c.add({key + ".png", on_desk(std::move(item))});
}

}  // namespace content
