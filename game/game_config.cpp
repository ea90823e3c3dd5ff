/*
 * Resets the selections for a new look or a new outfit, builds a makeup tool's collision
 * rectangle, and passes a processed configuration on through callbacks. Both resets go through
 * reset_slots and differ in the SlotRow member they name. The new look also restores the model's
 * defaults and removes the handover pictures.
 */
#include "game/game_config.hpp"

#include "engine/console.hpp"

namespace makeover {

namespace {
constexpr engine::Color collision_rect_color{0, 1, 1, 1};
}

GameConfig::GameConfig(HandoverFiles& handover, VoiceOvers& voice_overs, SceneFlow& scene_flow,
                       SystemEvents& system_events, const engine::Console& console)
    : makeup_head_file_name(handover.makeup_head_file_name),
      dressup_full_save(handover.dressup_full_save),
      dressup_full_load(handover.dressup_full_load),
      handover_(handover),
      voice_overs_(voice_overs),
      scene_flow_(scene_flow),
      system_events_(system_events),
      console_(console) {}

void GameConfig::makeup_reinit() {
    reset_slots(*this, &SlotRow::new_look);
    // Comes after the reset, which could otherwise overwrite the model's own hair and contacts; a
    // model with no entry keeps what the reset left.
    if (auto it = model_defaults.find(selected_model_name); it != model_defaults.end()) {
        selected_hair_file_name = it->second.hair;
        selected_contacts_file_name = it->second.contacts;
    }
    // The pictures of the last look go with it: a later scene must never show them.
    handover_.remove_head_file();
    handover_.remove_full_model_files();
}

void GameConfig::dressup_reload() {
    reset_slots(*this, &SlotRow::new_outfit);
}

// An unknown tool leaves a console line and gives null, so check the result; otherwise the caller
// owns the rectangle.
std::unique_ptr<engine::Rect> GameConfig::draw_collision_rect(const std::string& tool) const {
    auto it = makeup_config.find(tool);
    if (it == makeup_config.end()) {
        console_.print("Missing collision rectangle for tool: " + tool);
        return nullptr;
    }
    const CollisionRect& row = it->second;
    auto rect = std::make_unique<engine::Rect>(row.colrect_width, row.colrect_height);
    rect->set_position(row.colrect_x_adjust, row.colrect_y_adjust);
    rect->set_fill_color(collision_rect_color);
    rect->set_visible(row.colrect_visible_debug);
    return rect;
}

// Either callback may be unset; the store settings go out before the ad providers' turn.
void GameConfig::on_config_processed() {
    if (on_update_appstore_config)
        on_update_appstore_config(appstore_config);
    if (on_update_ad_providers)
        on_update_ad_providers();
}

}  // namespace makeover
