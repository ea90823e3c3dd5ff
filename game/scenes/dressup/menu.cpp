/*
 * Builds the bar of category icons and turns touches on it into a filled side menu and clothes on
 * the model. An icon's handler passes its row number to touch_row, handle_touch lets the row act
 * once per touch, and act_on_icon opens or closes the side menu. A tap on an item in that menu
 * comes back through side_menu_tap, which makes up the picture's name and leaves the dressing to
 * put_on. Icons, handlers and categories are linked by position alone, so their orders must agree.
 */
#include <algorithm>

#include "engine/engine.hpp"
#include "game/lib/audio_library.hpp"
#include "game/lib/effects.hpp"
#include "game/lib/render.hpp"
#include "game/lib/touch_size.hpp"
#include "game/names.hpp"
#include "game/scenes/dressup/dressup.hpp"

namespace makeover {

const std::vector<DressupCategory>& Dressup::categories() {
    // Built once and kept, so references to its rows stay valid. The dress row alone asks for no
    // stop item, the one that put_on answers by emptying the layer. The crowns take their pictures
    // from the makeup catalogue.
    static const std::vector<DressupCategory> rows{
        {"icon_dresses", "dress", catalogues::dressup, false, "dresses_tapped"},
        {"icon_capes", "cape", catalogues::dressup, true, "capes_tapped"},
        {"icon_creature", "creature", catalogues::dressup, true, "creature_tapped"},
        {"icon_shoes", "shoes", catalogues::dressup, true, "shoes_touched"},
        {"icon_wands", "wand", catalogues::dressup, true, "wands_touched"},
        {"icon_powers", "power", catalogues::dressup, true, "power_touched"},
        {"icon_crowns", "crown", catalogues::makeup, true, "crowns_touched"},
    };
    return rows;
}

std::unique_ptr<engine::Group> Dressup::create_dressup_menu() {
    using Handler = bool (Dressup::*)(const engine::TouchEvent&);
    // Indexed by the row number of categories(): a new row needs a handler at the same place here,
    // or the loop below reads past the end.
    static constexpr Handler handlers[] = {
        &Dressup::dresses_touch, &Dressup::capes_touch, &Dressup::creature_touch,
        &Dressup::shoes_touch,   &Dressup::wands_touch, &Dressup::tights_touch,
        &Dressup::crowns_touch,
    };
    auto bar = std::make_unique<engine::Group>();
    double w = 0, h = 0;
    // Without a record the size stays 0 and the bar is still laid out.
    if (auto first = ctx_.render.record_size(catalogues::dressup, categories().front().icon)) {
        w = first->x;
        h = first->y;
    }
    // Spread over the content width, at least the icon and a gap apart.
    const double count = double(categories().size());
    // With a content width of 480 and icons 50 wide, seven rows give (480 - 10 - 50) / 6 = 70,
    // more than the least step of 60. The first centre is then at 30 and the last at 450, which
    // leaves the margin of 5 on both sides.
    const double step =
        count > 1 ? std::max(w + bar_gap,
                             (ctx_.screen.content_width - 2 * bar_x_margin - w) / (count - 1))
                  : w + bar_gap;
    for (size_t row = 0; row < categories().size(); ++row) {
        auto icon = ctx_.render.new_image(catalogues::dressup, categories()[row].icon);
        // A missing picture leaves a hole in the bar: the others keep their places and handlers,
        // as both go by the row number.
        if (!icon)
            continue;
        icon->attach<CategoryIcon>();
        make_touchable(*icon);
        icon->set_position(double(row) * step, 0);
        icon->on_touch = while_alive([this, handler = handlers[row]](const engine::TouchEvent& e) {
            return (this->*handler)(e);
        });
        // Its touch opened or closed the side menu: the tap that follows is its own too.
        icon->on_tap = [](const engine::TapEvent&) { return true; };
        bar->insert(std::move(icon));
    }
    bar->set_position(w / 2 + bar_x_margin, ctx_.screen.content_height - h + bar_y_lift);
    return bar;
}

bool Dressup::dresses_touch(const engine::TouchEvent& e) {
    return touch_row(0, e);
}
bool Dressup::capes_touch(const engine::TouchEvent& e) {
    return touch_row(1, e);
}
bool Dressup::creature_touch(const engine::TouchEvent& e) {
    return touch_row(2, e);
}
bool Dressup::shoes_touch(const engine::TouchEvent& e) {
    return touch_row(3, e);
}
bool Dressup::wands_touch(const engine::TouchEvent& e) {
    return touch_row(4, e);
}
bool Dressup::tights_touch(const engine::TouchEvent& e) {
    return touch_row(5, e);
}
bool Dressup::crowns_touch(const engine::TouchEvent& e) {
    return touch_row(6, e);
}

bool Dressup::touch_row(size_t row, const engine::TouchEvent& e) {
    return handle_touch(e, categories()[row]);
}

bool Dressup::handle_touch(const engine::TouchEvent& e, const DressupCategory& row) {
    // The flag lives on the touched icon itself, so one icon's touch does not block another's.
    auto* state = e.target ? e.target->data<CategoryIcon>() : nullptr;
    if (!state)
        return true;
    switch (e.phase) {
        case engine::TouchPhase::began:
            // A touch that ended off the icon never cleared the flag: every touch starts afresh.
            state->touch_executed = false;
            [[fallthrough]];
        case engine::TouchPhase::moved:
            // A finger that slides onto the icon acts as well, not just one that lands on it. The
            // flag is set even if the menu was closed, or the next small move would open it again.
            if (!state->touch_executed)
                act_on_icon(row);
            state->touch_executed = true;
            break;
        case engine::TouchPhase::ended:
        case engine::TouchPhase::cancelled:
            state->touch_executed = false;
            break;
    }
    log_event(row.action);
    return true;
}

void Dressup::act_on_icon(const DressupCategory& row) {
    // A false answer means that there is nothing to fill, so neither the loading nor the sound
    // follows.
    if (!accessory_menu.open_close_menu(row.category))
        return;
    accessory_menu.load_accessories(
        row.catalogue, row.category,
        while_alive([this](const engine::TapEvent& e) { return side_menu_tap(e); }), row.stop_item);
    ctx_.audio_library.play_audio("deskitem_selected", true);
}

bool Dressup::side_menu_tap(const engine::TapEvent& e) {
    auto* item = e.target ? e.target->data<AccessoryItem>() : nullptr;
    if (!item)
        return true;
    // The accessory "dress" with number 3 gives "dress_makeup_3", the name used for the catalogue
    // record and stored in the look.
    const std::string f =
        item->accessory_name + "_makeup_" + std::to_string(item->accessory_number);
    note_play();
    ctx_.effects.scale_and_return(*e.target, pulse_ms, pulse_scale, pulse_scale);
    ctx_.audio_library.play_audio("side_menu_item_tap", true);
    // The accessory's name doubles as the category by which put_on finds the slot. For a stop item
    // put_on ignores f and empties the slot.
    put_on(item->accessory_name, f, item->is_stop_item);
    log_event("accessory_menu", {{"item", f}});
    return true;
}

}  // namespace makeover
