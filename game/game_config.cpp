/*
 * Changes the shared look state and does the chores around it: resets, hand-over pictures, scene
 * removal, voice-overs and system events. Both resets walk makeover_slots, and the flag column
 * they pass picks the rows. A new look also applies the chosen model's defaults, so
 * selected_model_name has to be set before makeup_reinit runs. The engine and the other libraries
 * are reached through the App reference, which must outlive this object.
 */
#include "game/game_config.hpp"

#include <filesystem>

#include "engine/engine.hpp"
#include "game/app.hpp"
#include "game/game_config_tables.hpp"
#include "game/lib/ads_library.hpp"
#include "game/lib/audio_library.hpp"
#include "game/lib/local_settings.hpp"
#include "game/lib/painted_image.hpp"
#include "game/names.hpp"

namespace makeover {

namespace {
constexpr engine::Color collision_rect_color{0, 1, 1, 1};
}

GameConfig::GameConfig(App& app, const std::string& image_suffix)
    : model_defaults(make_model_defaults()),
      makeup_head_file_name("makeup_head.png" + image_suffix + ".png"),
      dressup_full_save("dressup_full" + image_suffix + ".png"),
      makeup_config(make_makeup_config()),
      spa_voiceovers(make_spa_voiceovers()),
      makeup_voiceovers(make_makeup_voiceovers()),
      makeup_voiceovers_table(make_makeup_voiceovers()),
      dressup_other_voiceovers(make_dressup_other_voiceovers()),
      ad_config(make_ad_config()),
      appstore_config(make_appstore_config()),
      app_(app) {}

const std::vector<std::string>& GameConfig::game_scenes() {
    static const std::vector<std::string> scenes{scene_names::home, scene_names::spa,
                                                 scene_names::makeup, scene_names::dressup,
                                                 scene_names::show};
    return scenes;
}

void GameConfig::reset_slots(bool SlotRow::*which) {
    for (const SlotRow& row : makeover_slots)
        if (row.*which) {
            Slot& slot = this->*row.slot;
            slot.reset();
            // The slot is emptied first, so a row without reset_to ends up empty: the crown goes,
            // and the dress returns to "dress_makeup_1".
            if (row.reset_to)
                slot = row.reset_to;
        }
}

void GameConfig::makeup_reinit() {
    reset_slots(&SlotRow::new_look);
    // Has to follow the reset, which empties these two slots as well. For "ruby" they become
    // "hair_makeup_15" and "contacts_makeup_1"; a model without an entry leaves both empty.
    if (auto it = model_defaults.find(selected_model_name); it != model_defaults.end()) {
        selected_hair_file_name = it->second.hair;
        selected_contacts_file_name = it->second.contacts;
    }
    // The pictures of the last look go with it: a later scene must never show them.
    remove_temporary_file(makeup_head_file_name);
    remove_full_model_files();
}

void GameConfig::remove_full_model_files() {
    remove_temporary_file(dressup_full_save);
    remove_temporary_file(dressup_full_load);
}

void GameConfig::remove_temporary_file(const std::string& file_name) {
    // With an error code passed in, a failed delete is ignored instead of throwing, and a file
    // that was never saved is no error.
    std::error_code ec;
    std::filesystem::remove(std::filesystem::path(app_.engine().assets().temp_dir()) / file_name,
                            ec);
}

// Touches the rows from the crown to the creature; make-up, hair, necklace, earrings and the saved
// pictures stay.
void GameConfig::dressup_reload() {
    reset_slots(&SlotRow::new_outfit);
}

std::unique_ptr<engine::Rect> GameConfig::draw_collision_rect(const std::string& tool) {
    auto it = makeup_config.find(tool);
    if (it == makeup_config.end()) {
        app_.log("Missing collision rectangle for tool: " + tool);
        return nullptr;
    }
    // For "eyeshadow" this gives an 8 by 8 rectangle at (-28, 5). The caller owns it and has to
    // put it into the tool's group for that offset to be right.
    const CollisionRect& row = it->second;
    auto rect = std::make_unique<engine::Rect>(row.colrect_width, row.colrect_height);
    rect->set_position(row.colrect_x_adjust, row.colrect_y_adjust);
    rect->set_fill_color(collision_rect_color);
    rect->set_visible(row.colrect_visible_debug);
    return rect;
}

void GameConfig::play_random(const std::vector<std::string>& list) {
    // Without this check an empty list would ask for an index between 0 and -1.
    if (list.empty())
        return;
    const auto index = app_.engine().random().integer(0, int64_t(list.size()) - 1);
    play_random_specific(list[size_t(index)]);
}

void GameConfig::play_random_specific(const std::string& key) {
    app_.audio_library().play_audio_random(6, key, true);
}

void GameConfig::clean_up_scenes() {
    auto& scenes = app_.engine().scenes();
    // The current scene is left alone, and so are names the scene manager does not know.
    const std::string current = scenes.current_name();
    for (const auto& name : game_scenes())
        if (name != current && scenes.find(name))
            scenes.remove(name);
}

void GameConfig::on_config_processed() {
    if (on_update_appstore_config)
        on_update_appstore_config(appstore_config);
    app_.ads_library().set_dynamic_config_providers();
}

void GameConfig::attach_system_event_handlers() {
    // The handler captures this object, so it must live as long as the engine can send events. The
    // assignment replaces a handler set earlier.
    app_.engine().on_system_event = [this](const engine::SystemEvent& e) { on_system_event(e); };
}

void GameConfig::on_system_event(const engine::SystemEvent& e) {
    // Android keeps paint canvases alive across suspend only through their files.
    app_.painted_image().on_system_event(e);
    // Counts made since the last suspend are lost if the process is killed.
    if (e.type == engine::SystemEventType::suspend || e.type == engine::SystemEventType::exit)
        app_.local_settings().save();
}

}  // namespace makeover
