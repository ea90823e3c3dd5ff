// The game's shared state and fixed configuration: the makeover state, the models' defaults, the
// brushes, the hand-over file names, the tools' collision rectangles, the voice-over lists and
// the per-store records.
#pragma once

#include <functional>
#include <map>
#include <memory>
#include <nlohmann/json.hpp>
#include <optional>
#include <string>
#include <vector>

#include "engine/display.hpp"
#include "game/store_records.hpp"

namespace makeover {

class App;

using Slot = std::optional<std::string>;

// Which model the player chose and the catalogue name of the item in every slot of her look.
struct MakeoverState {
    std::string selected_model_name = "hazel";
    bool is_music_enabled = true;
    Slot selected_hair_file_name = "hair_makeup_6";
    Slot selected_contacts_file_name = "contacts_makeup_5";
    Slot selected_eyeliner_right_file_name, selected_eyeliner_left_file_name;
    Slot selected_eyeshadow_right_file_name, selected_eyeshadow_left_file_name;
    Slot selected_blush_right_file_name, selected_blush_left_file_name;
    Slot selected_mascara_right_file_name, selected_mascara_left_file_name;
    Slot selected_lipstick_file_name;
    Slot selected_necklace_file_name;
    Slot selected_earrings_file_name;
    Slot selected_crown_file_name;
    Slot selected_tights_file_name;
    Slot selected_dress_file_name = "dress_makeup_1";
    Slot selected_cape_file_name;
    Slot selected_gloves_file_name;
    Slot selected_shoes_file_name;
    Slot selected_wand_file_name;
    Slot selected_creature_file_name;

    // Every field under its name, empty slots as null.
    nlohmann::ordered_json to_json() const;
};

// One item slot of the look: its name, and what the two resets do to it.
struct SlotRow {
    const char* name;
    Slot MakeoverState::*slot;
    bool new_look;                   // reset by makeup_reinit
    bool new_outfit;                 // reset by dressup_reload
    const char* reset_to = nullptr;  // what a reset leaves in it; nothing when null
};

// Every item slot, in the order the state is listed. The hair and the contact lenses are reset
// to the chosen model's defaults.
inline constexpr SlotRow makeover_slots[] = {
    {"selected_hair_file_name", &MakeoverState::selected_hair_file_name, true, false},
    {"selected_contacts_file_name", &MakeoverState::selected_contacts_file_name, true, false},
    {"selected_eyeliner_right_file_name", &MakeoverState::selected_eyeliner_right_file_name, true,
     false},
    {"selected_eyeliner_left_file_name", &MakeoverState::selected_eyeliner_left_file_name, true,
     false},
    {"selected_eyeshadow_right_file_name", &MakeoverState::selected_eyeshadow_right_file_name, true,
     false},
    {"selected_eyeshadow_left_file_name", &MakeoverState::selected_eyeshadow_left_file_name, true,
     false},
    {"selected_blush_right_file_name", &MakeoverState::selected_blush_right_file_name, true, false},
    {"selected_blush_left_file_name", &MakeoverState::selected_blush_left_file_name, true, false},
    {"selected_mascara_right_file_name", &MakeoverState::selected_mascara_right_file_name, true,
     false},
    {"selected_mascara_left_file_name", &MakeoverState::selected_mascara_left_file_name, true,
     false},
    {"selected_lipstick_file_name", &MakeoverState::selected_lipstick_file_name, true, false},
    {"selected_necklace_file_name", &MakeoverState::selected_necklace_file_name, true, false},
    {"selected_earrings_file_name", &MakeoverState::selected_earrings_file_name, true, false},
    {"selected_crown_file_name", &MakeoverState::selected_crown_file_name, true, true},
    {"selected_tights_file_name", &MakeoverState::selected_tights_file_name, true, true},
    {"selected_dress_file_name", &MakeoverState::selected_dress_file_name, true, true,
     "dress_makeup_1"},
    {"selected_cape_file_name", &MakeoverState::selected_cape_file_name, true, true},
    {"selected_gloves_file_name", &MakeoverState::selected_gloves_file_name, true, true},
    {"selected_shoes_file_name", &MakeoverState::selected_shoes_file_name, true, true},
    {"selected_wand_file_name", &MakeoverState::selected_wand_file_name, true, true},
    {"selected_creature_file_name", &MakeoverState::selected_creature_file_name, true, true},
};

struct ModelDefaults {
    std::string hair;
    std::string contacts;
};

// The part of a tool that touches the face, relative to the tool's own group.
struct CollisionRect {
    double colrect_x_adjust = 0, colrect_y_adjust = 0;
    double colrect_width = 0, colrect_height = 0;
    bool colrect_visible_debug = false;
};

class GameConfig : public MakeoverState {
  public:
    // The hand-over file names carry the device's image suffix.
    GameConfig(App& app, const std::string& image_suffix);

    const std::string model1_name = "hazel";
    const std::string model2_name = "ruby";
    const std::string model3_name = "ivy";
    const double scene_fade_time = 180;
    const std::map<std::string, ModelDefaults> model_defaults;

    const std::string default_brush_file_name = "white_brush_120.png";
    const double default_clear_brush_size = 15;
    const std::string large_brush_file_name = "white_brush_200.png";
    const double large_clear_brush_size = 30;

    const std::string makeup_head_file_name;
    const std::string dressup_full_save;
    const std::string dressup_full_load = "dressup_full.png";

    const std::map<std::string, CollisionRect> makeup_config;

    const std::vector<std::string> spa_voiceovers;
    const std::vector<std::string> makeup_voiceovers;
    const std::vector<std::string> makeup_voiceovers_table;
    const std::vector<std::string> dressup_other_voiceovers;

    AdConfig ad_config;
    AppstoreConfig appstore_config;
    // Set by the social panel: brings the app-store records up to date from the configuration
    // document, at start-up and after every accepted document. Unset, the records stay as built.
    std::function<void(AppstoreConfig&)> on_update_appstore_config;

    // The game scenes, in the order clean_up_scenes removes them.
    static const std::vector<std::string>& game_scenes();

    void makeup_reinit();
    // Deletes the full-model picture (both names) from the temporary directory.
    void remove_full_model_files();
    void dressup_reload();
    // Null, with a console line, for a tool without a row.
    std::unique_ptr<engine::Rect> draw_collision_rect(const std::string& tool);
    void play_random(const std::vector<std::string>& list);
    void play_random_specific(const std::string& key);
    void clean_up_scenes();
    // After a new configuration document was accepted: the app-store records, then the ad
    // providers, are read again.
    void on_config_processed();
    void attach_system_event_handlers();

  private:
    void remove_temporary_file(const std::string& file_name);
    // Resets every slot whose row has `which` set.
    void reset_slots(bool SlotRow::*which);
    void on_system_event(const engine::SystemEvent& e);
    App& app_;
};

}  // namespace makeover
