/*
 * Keeps the model's face and the side menu clear of what occupies the top of the screen, by
 * measuring where they already stand and moving them down. Neither function ever moves its object
 * up, so a layout that is clear already stays as it was. Both go by content bounds, so they have
 * to run after the objects are placed. The side menu takes its limit from top_row_bottom and may
 * also shrink.
 */
#include "game/scenes/banner_room.hpp"

#include <algorithm>

#include "engine/screen.hpp"
#include "game/lib/ads_library.hpp"
#include "game/lib/helper_library.hpp"
#include "game/lib/top_menu.hpp"
#include "game/lib/touch_size.hpp"
#include "game/objects/accessory_menu.hpp"

namespace makeover {

namespace {

// Units between the banner's room and the face, and between the top row and the side menu.
constexpr double face_gap = 6, side_menu_gap = 8;

}  // namespace

double top_row_bottom(const SceneContext& ctx) {
    double y = TopMenu::without_banner_position_y;
    // These heights are the row's centre, so half of its tallest part is added to get the lower
    // edge: a centre at 40 with parts 50, 44 and 48 high ends at 65.
    if (ctx.helper_library.is_free())
        y = std::max(
            TopMenu::with_banner_position_y,
            TopMenu::without_banner_position_y + ctx.ads_library.get_menu_banner_distance());
    return y + std::max({TopMenu::button_size, TopMenu::arrow_size, min_touch_size}) / 2;
}

void keep_face_below_banner(const SceneContext& ctx, engine::DisplayObject& model,
                            const engine::DisplayObject& face) {
    const double room = ctx.ads_library.get_menu_banner_distance();
    if (room <= 0)
        return;
    const double clear_top = ctx.screen.screen_origin_y() + room + face_gap;
    const double shift = clear_top - face.content_bounds().y_min;
    if (shift > 0)
        model.set_y(model.y() + shift);
}

void keep_side_menu_below_top_row(const SceneContext& ctx, engine::Group& menu, double lowest) {
    // The frame picture is the menu's first child.
    const engine::DisplayObject* frame = menu.child_at(0);
    auto* state = menu.data<SideMenuGroup>();
    if (!frame || !state)
        return;
    const double top = top_row_bottom(ctx) + side_menu_gap;
    // The distance the frame's top lacks; zero or less means that it is clear already.
    const double shift = top - frame->content_bounds().y_min;
    if (shift > 0)
        menu.set_y(menu.y() + shift);
    // Measured again, since the menu may just have moved.
    const engine::Bounds f = frame->content_bounds();
    const double room = lowest - side_menu_gap - f.y_min;
    // With no room left the scale would be zero or negative, so the menu then keeps its size.
    if (room >= f.height() || room <= 0)
        return;
    // Drawn smaller about the frame's top-right corner, which stays where it is, open or closed.
    const double scale = room / f.height() * menu.y_scale();
    // The corner in the menu's own units, from which its place at the new scale follows. With the
    // menu at x 300, scale 1 and the corner at 320, it is 20; at scale 0.8 the corner would fall
    // to 316, so dx is 4.
    const double corner_x = (f.x_max - menu.x()) / menu.x_scale();
    const double corner_y = (f.y_min - menu.y()) / menu.y_scale();
    const double dx = f.x_max - scale * corner_x - menu.x();
    menu.set_scale(scale, scale);
    menu.set_position(menu.x() + dx, f.y_min - scale * corner_y);
    // The stored x moves by the same amount, or it would still belong to the unscaled menu.
    state->original_x += dx;
}

}  // namespace makeover
