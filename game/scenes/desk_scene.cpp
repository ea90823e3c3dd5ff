/*
 * Joins the desk's table, pages and dots to the shared desk-slide functions. A touch on the table
 * reaches desk_menu_slide, which passes it on with finish_slide as the callback for the swipe's
 * end; finish_slide then stores the resulting page in current_item_set_index. The pages are
 * counted by item_names, which the dots and the slide both use, so they agree on the range.
 */
#include "game/scenes/desk_scene.hpp"

#include "game/lib/render.hpp"
#include "game/names.hpp"
#include "game/scenes/backdrop_bleed.hpp"
#include "game/scenes/scene_context.hpp"

namespace makeover {

std::unique_ptr<engine::Group> DeskScene::draw_lower_nav() {
    return draw_page_dots(ctx_.desk, catalogues::makeup, int(item_names.size()));
}

void DeskScene::active_current_index() {
    show_active_dot(low_nav_group.get(), current_item_set_index, int(item_names.size()));
}

std::unique_ptr<engine::Image> DeskScene::new_desk_surface() {
    auto surface = ctx_.render.new_positioned_image(catalogues::makeup, "table");
    if (surface) {
        surface->attach<DeskSlide>().desk_items_group = desk_items_group;
        surface->on_touch = [this](const engine::TouchEvent& e) { return desk_menu_slide(e); };
    }
    return surface;
}

engine::Image* DeskScene::insert_desk_surface(engine::Group& desk,
                                              std::unique_ptr<engine::Image> surface) {
    if (!surface)
        return nullptr;
    engine::Image* shown = desk.insert(std::move(surface));
    // The table has to be in the desk by now, because the copies go just behind a child of that
    // group.
    bleed_backdrop_to_screen(ctx_.screen, ctx_.render, catalogues::makeup, "table", desk, *shown,
                             BleedEdges::bottom);
    return shown;
}

bool DeskScene::desk_menu_slide(const engine::TouchEvent& e) {
    engine::DisplayObject* surface = slide_surface();
    if (!surface)
        return true;
    return follow_desk_slide(ctx_.desk, *surface, e,
                             [this](DeskSlide& slide) { finish_slide(slide); });
}

void DeskScene::finish_slide(const DeskSlide& slide) {
    // While this call runs, current_item_set_index still holds the old page, so page_turned has to
    // go by its argument.
    current_item_set_index =
        finish_desk_slide(ctx_.desk, slide, current_item_set_index, desk_pages(),
                          [this](int page) { page_turned(page); });
}

DeskPages DeskScene::desk_pages() const {
    // Put together anew for each swipe's end, so it carries the handles and page width of that
    // moment.
    return {desk_items_group, low_nav_group, int(item_names.size()), page_width(), slide_min_speed};
}

}  // namespace makeover
