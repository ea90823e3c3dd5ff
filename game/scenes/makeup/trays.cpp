/*
 * Turns a touch on a desk tray into an open side menu, and a tap on a menu item into a change on
 * the model. The tray's handler name picks a table row, whose category decides which items are
 * loaded. The tap reads the category back from the item and then fills an item slot, adds or
 * removes a gem, or stores a colour name on a paint layer.
 */
#include "game/scenes/makeup/trays.hpp"

#include "engine/engine.hpp"
#include "game/game_config.hpp"
#include "game/lib/analytics_library.hpp"
#include "game/lib/audio_library.hpp"
#include "game/lib/effects.hpp"
#include "game/lib/render.hpp"
#include "game/names.hpp"
#include "game/objects/accessory_menu.hpp"
#include "game/scenes/makeup/gems.hpp"

namespace makeover {

namespace {

struct TrayRow {
    const char* handler;
    const char* category;
    // Handed to the menu as `with_stop`; a tapped stop item clears a slot or removes the last gem.
    bool stop_item;
    const char* action;
};

constexpr TrayRow tray_rows[] = {
    {"hair_touch", "hair", false, "table_hair_tapped"},
    {"contacts_touch", "contacts", false, "table_contacts_tapped"},
    {"eye_shadow_touch", "eye_shadow", false, "table_eye_shadow_tapped"},
    {"blush_touch", "blush", false, "table_blush_tapped"},
    {"necklace_touch", "necklace", true, "table_necklace_tapped"},
    {"earring_touch", "earrings", true, "table_earrings_tapped"},
    {"gembox_touch", "gem", true, "table_gem_tapped"},
    {"crown_touch", "crown", true, "table_crown_tapped"},
};

// Compares the text of the names. An unknown name gives null, and tray_touch then consumes the
// event without opening or logging anything.
const TrayRow* row_of(const std::string& handler) {
    for (const TrayRow& row : tray_rows)
        if (handler == row.handler)
            return &row;
    return nullptr;
}

}  // namespace

bool MakeupTrays::tray_touch(const std::string& handler, const engine::TouchEvent& e) {
    const TrayRow* row = row_of(handler);
    if (!row)
        return true;
    handle_touch(e, row->category, row->stop_item);
    ctx_.analytics_library.log_event("makeup", row->action);
    return true;
}

void MakeupTrays::handle_touch(const engine::TouchEvent& e, const std::string& category,
                               bool with_stop) {
    if (!e.target)
        return;
    auto* existing = e.target->data<MakeupTray>();
    auto& tray = existing ? *existing : e.target->attach<MakeupTray>();
    switch (e.phase) {
        case engine::TouchPhase::began:
            // A touch that slid off the tray ended elsewhere and left the flag set.
            tray.touch_executed = false;
            // A press acts at once through the moved case; a touch that only slides onto the tray
            // acts on its first move.
            [[fallthrough]];
        case engine::TouchPhase::moved:
            if (tray.touch_executed)
                break;
            if (scene_.accessory_menu.open_close_menu(category)) {
                // The callback captures the context and the scene, not `this`, because this
                // instance may be gone by the time an item is tapped.
                const SceneContext& ctx = ctx_;
                Makeup& scene = scene_;
                scene_.accessory_menu.load_accessories(
                    catalogues::makeup, category,
                    [&ctx, &scene](const engine::TapEvent& tap) {
                        return MakeupTrays(ctx, scene).side_menu_tap(tap);
                    },
                    with_stop);
                ctx_.audio_library.play_audio("deskitem_selected", true);
            }
            // Set even when no items were loaded, so later moves of the same touch don't toggle
            // the menu again.
            tray.touch_executed = true;
            break;
        case engine::TouchPhase::ended:
        case engine::TouchPhase::cancelled:
            tray.touch_executed = false;
            break;
    }
}

bool MakeupTrays::side_menu_tap(const engine::TapEvent& e) {
    auto* item = e.target ? e.target->data<AccessoryItem>() : nullptr;
    if (!item)
        return true;
    const std::string category = item->accessory_name;
    const bool stop = item->is_stop_item;
    // Item 3 of "hair" gives "hair_makeup_3". An added gem is renamed below to "gem_accessory_3",
    // and the log gets that name.
    std::string name = category + "_makeup_" + std::to_string(item->accessory_number);
    scene_.note_play();
    ctx_.effects.scale_and_return(*e.target, pulse_ms, pulse_scale, pulse_scale);
    ctx_.audio_library.play_audio("side_menu_item_tap", true);
    if (category == "gem") {
        MakeupGems gems(ctx_, scene_);
        if (stop) {
            gems.remove_last_gem();
        } else {
            name = category + "_accessory_" + std::to_string(item->accessory_number);
            gems.add_gem(name);
        }
    } else {
        put_on(category, name, stop);
    }
    ctx_.analytics_library.log_event("makeup", "accessory_menu", {{"item", name}});
    return true;
}

// A category whose slot row yields an item group changes through replace. Otherwise eye shadow and
// blush only store the name on their layer, and nothing is redrawn here.
void MakeupTrays::put_on(const std::string& category, const std::string& name, bool stop) {
    auto& config = ctx_.game_config;
    auto choose_colour = [&](engine::Handle<engine::Group>& layer) {
        if (engine::Group* group = layer.get())
            if (auto* fields = group->data<MakeupLayer>())
                fields->current_file_name = name;
    };
    const SlotRow* row = slot_filled_by(&SlotRow::makeup_category, category);
    engine::Handle<engine::Group>* group = row ? scene_.item_group(row->makeup) : nullptr;
    // A stop item on a slot that can't be empty arrives in replace as false, so it is put on by
    // name like an ordinary item.
    if (group)
        replace(*group, &(config.*row->slot), name, stop && row->makeup_can_empty);
    else if (category == "eye_shadow")
        choose_colour(scene_.eyeshadow_group);
    else if (category == "blush")
        choose_colour(scene_.blush_group);
}

void MakeupTrays::replace(engine::Handle<engine::Group>& group, Slot* slot, const std::string& name,
                          bool stop) {
    // The group may be gone; the slot is updated all the same, so the choice is still recorded.
    engine::Group* target = group.get();
    if (stop) {
        Render::clear_display_group(target);
        slot->reset();
    } else {
        // The item shown stays until its replacement's picture is decoded: a frame or two.
        if (target)
            ctx_.render.replace_group_image(*target, catalogues::makeup, name);
        *slot = name;
    }
    ctx_.game_config.play_random(ctx_.game_config.makeup_voiceovers);
}

}  // namespace makeover
