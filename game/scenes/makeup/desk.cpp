/*
 * Builds the makeup desk as a row of pages, one for each entry of item_names, and passes touches
 * on its trays to MakeupTrays. draw_desk_and_items returns the finished group to its caller, who
 * owns it, and keeps handles to the desk, the items, the surface and the lower navigation for
 * later use. fill_page decides by page name what lies on a page. page_step gives both the spacing
 * of the pages and the result of page_width, so a slide of one page width lands exactly on the
 * next page.
 */
#include "engine/engine.hpp"
#include "game/lib/audio_library.hpp"
#include "game/lib/render.hpp"
#include "game/names.hpp"
#include "game/scenes/makeup/makeup.hpp"
#include "game/scenes/makeup/trays.hpp"

namespace makeover {

double Makeup::page_step() const {
    return page_step_factor * ctx_.screen.actual_content_width();
}

std::unique_ptr<engine::Group> Makeup::draw_desk_and_items() {
    auto desk = std::make_unique<engine::Group>();
    desk->key = "desk";
    desk_group = desk->handle_as<engine::Group>();
    auto items = std::make_unique<engine::Group>();
    items->key = "desk_items";
    desk_items_group = items->handle_as<engine::Group>();

    auto surface = new_desk_surface();
    // Pages count from 1 and item_names from 0, hence the subtraction.
    for (int page = 1; page <= int(item_names.size()); ++page)
        draw_desk_item(*items, page, item_names[size_t(page - 1)]);

    // The surface goes in before the items, so that it lies behind them.
    if (engine::Image* shown = insert_desk_surface(*desk, std::move(surface)))
        table = shown->handle();
    // The local pointer is empty after this move, so the opening slide reaches the group through
    // its handle.
    desk->insert(std::move(items));
    low_nav_group = desk->insert(draw_lower_nav())->handle_as<engine::Group>();
    show_active_dot(low_nav_group.get(), 1, int(item_names.size()));

    // The pages slide in from the left when the scene opens.
    engine::Group& slid = *desk_items_group;
    // The row starts opening_slide_pages content widths to the left and is tweened to 0, where
    // page 1 is in view.
    slid.set_x(-opening_slide_pages * ctx_.screen.content_width);
    engine::TweenTo to;
    to.x = 0;
    ctx_.tweens.to(slid, to, {opening_slide_ms});
    return desk;
}

void Makeup::draw_desk_item(engine::Group& items_group, int page, const std::string& page_name) {
    auto group = std::make_unique<engine::Group>();
    group->key = page_name;
    // Page 1 stands at 0, page 2 at one step and page 3 at two steps.
    group->set_x(page_step() * (page - 1));
    fill_page(*group, page_name);
    items_group.insert(std::move(group));
}

// A name that matches no branch leaves its page empty. The remover is drawn before the other tools
// of its page and so lies behind them.
void Makeup::fill_page(engine::Group& page, const std::string& page_name) {
    if (page_name == "hair_contacts") {
        add_tray(page, "hair_comb_table", "hair_touch", true);
        add_tray(page, "contacts_container_table", "contacts_touch", false);
    } else if (page_name == "eyeliner") {
        draw_makeup_remover(page, page_name);
        draw_pencils(page);
        add_picture(page, "eyeliner_table_tube");
    } else if (page_name == "eyeshadow_blush") {
        draw_makeup_remover(page, page_name);
        draw_eyeshadow_blush(page);
    } else if (page_name == "mascara") {
        draw_makeup_remover(page, page_name);
        draw_mascaras(page);
    } else if (page_name == "lipstick") {
        draw_makeup_remover(page, page_name);
        draw_lipsticks(page);
    } else if (page_name == "necklace_earrings") {
        add_tray(page, "necklace_table", "necklace_touch", true);
        add_tray(page, "earing_box_table", "earring_touch", false);
    } else if (page_name == "crown") {
        add_tray(page, "gem_box_table", "gembox_touch", true);
        add_tray(page, "crown_table", "crown_touch", true);
    }
}

engine::DisplayObject* Makeup::add_picture(engine::Group& group, const std::string& name) {
    auto image = ctx_.render.new_positioned_image(catalogues::makeup, name);
    return image ? group.insert(std::move(image)) : nullptr;
}

engine::DisplayObject* Makeup::add_tray(engine::Group& page, const std::string& name,
                                        const std::string& handler, bool whole_box) {
    engine::DisplayObject* tray = add_picture(page, name);
    if (!tray)
        return nullptr;
    if (whole_box)
        tray->set_hit_test_masked(false);
    tray->attach<MakeupTray>();  // also what tells the hint hand a tray from a picture
    // The handler name is captured by value, because the caller's string need not outlive this
    // call.
    tray->on_touch = [this, handler](const engine::TouchEvent& e) {
        return tray_touch(handler, e);
    };
    // Its touch opened or closed the side menu: the tap that follows is its own too.
    tray->on_tap = [](const engine::TapEvent&) { return true; };
    return tray;
}

// The MakeupTrays object lives for one event only, so anything that must last from one touch phase
// to the next has to be kept elsewhere, such as in the scene.
bool Makeup::tray_touch(const std::string& handler, const engine::TouchEvent& e) {
    return MakeupTrays(ctx_, *this).tray_touch(handler, e);
}

engine::DisplayObject* Makeup::slide_surface() const {
    return table.get();
}

double Makeup::page_width() const {
    return page_step();
}

// An open side menu belongs to a tray on the page being left, so it is closed at the turn.
void Makeup::page_turned(int) {
    accessory_menu.hide_menu();
}

}  // namespace makeover
