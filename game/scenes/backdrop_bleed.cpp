#include "game/scenes/backdrop_bleed.hpp"

#include <algorithm>

#include "engine/screen.hpp"
#include "game/lib/render.hpp"

namespace makeover {

namespace {

// The rows at a backdrop's top that hold sky alone.
constexpr double sky_rows = 36;

}  // namespace

void bleed_backdrop_to_screen(const engine::Screen& screen, Render& render,
                              const std::string& catalogue, const std::string& name,
                              engine::Group& group, const engine::DisplayObject& backdrop,
                              BleedEdges edges) {
    const engine::Bounds b = backdrop.content_bounds();
    const double top = screen.screen_origin_y();
    const double bottom = top + screen.actual_content_height();
    const size_t behind = group.index_of(&backdrop);
    if (b.empty() || behind == group.child_count())
        return;
    // Each copy is flipped about the picture's edge it continues.
    for (const double edge : {b.y_min, b.y_max}) {
        const bool above = edge == b.y_min;
        if (above && edges == BleedEdges::bottom)
            continue;
        if (above ? top >= edge - 0.5 : bottom <= edge + 0.5)
            continue;
        auto copy = render.new_positioned_image(catalogue, name);
        if (!copy)
            continue;
        copy->key.clear();
        // Above, the band is drawn from the picture's top rows alone (the sky), stretched as
        // needed, so that what stands lower in it (the makeup mirror's frame) does not show
        // again upside down.
        const double band = above ? edge - top : bottom - edge;
        const double stretch = above ? std::max(1.0, band / sky_rows) : 1.0;
        copy->set_y_scale(-copy->y_scale() * stretch);
        const double half = stretch * b.height() / 2;
        // Its centre beyond the edge by its half height, in the group's units.
        copy->set_y((above ? edge - half : edge + half) - (b.center_y() - backdrop.y()));
        group.insert_at(group.index_of(&backdrop), std::move(copy));
    }
}

}  // namespace makeover
