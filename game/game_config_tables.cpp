// The fixed tables of the game configuration.
#include "game/game_config_tables.hpp"

namespace makeover {

std::map<std::string, ModelDefaults> make_model_defaults() {
    return {
        {"ruby", {"hair_makeup_15", "contacts_makeup_1"}},
        {"ivy", {"hair_makeup_7", "contacts_makeup_2"}},
        {"hazel", {"hair_makeup_21", "contacts_makeup_4"}},
    };
}

std::map<std::string, CollisionRect> make_makeup_config() {
    return {
        {"eyeliner", {0, -40, 2, 2}},   {"eyeshadow", {-28, 5, 8, 8}},
        {"blush", {0, -14, 15, 15}},    {"mascara", {0, -40, 2, 15}},
        {"lipstick", {0, -40, 5, 5}},   {"makeup_remover", {0, 0, 5, 5}},
        {"cleanser", {0, 0, 25, 25}},   {"hose", {-40, -20, 25, 25}},
        {"exfoliator", {0, 0, 20, 20}}, {"gel", {0, 0, 30, 30}},
        {"tweezers", {-44, 7, 6, 6}},   {"eye_strips", {0, 0, 25, 25}},
        {"cucumbers", {0, 0, 25, 25}},  {"mist", {0, -50, 25, 25}},
        {"powder", {0, -20, 25, 25}},
    };
}

std::vector<std::string> make_spa_voiceovers() {
    return {"voice_spa_fun", "voice_sweet", "voice_very_cool", "voice_fantastic"};
}

std::vector<std::string> make_makeup_voiceovers() {
    return {"voice_fantastic",  "voice_sweet", "voice_wicked",
            "voice_impressive", "voice_rad",   "voice_very_cool"};
}

std::vector<std::string> make_dressup_other_voiceovers() {
    return {"voice_unique", "voice_creative",  "voice_impressive", "voice_love_fashion",
            "voice_sweet",  "voice_fantastic", "voice_wicked",     "voice_cute"};
}

nlohmann::ordered_json MakeoverState::to_json() const {
    auto slot = [](const Slot& s) { return s ? nlohmann::ordered_json(*s) : nullptr; };
    return {
        {"selected_model_name", selected_model_name},
        {"is_music_enabled", is_music_enabled},
        {"selected_hair_file_name", slot(selected_hair_file_name)},
        {"selected_contacts_file_name", slot(selected_contacts_file_name)},
        {"selected_eyeliner_right_file_name", slot(selected_eyeliner_right_file_name)},
        {"selected_eyeliner_left_file_name", slot(selected_eyeliner_left_file_name)},
        {"selected_eyeshadow_right_file_name", slot(selected_eyeshadow_right_file_name)},
        {"selected_eyeshadow_left_file_name", slot(selected_eyeshadow_left_file_name)},
        {"selected_blush_right_file_name", slot(selected_blush_right_file_name)},
        {"selected_blush_left_file_name", slot(selected_blush_left_file_name)},
        {"selected_mascara_right_file_name", slot(selected_mascara_right_file_name)},
        {"selected_mascara_left_file_name", slot(selected_mascara_left_file_name)},
        {"selected_lipstick_file_name", slot(selected_lipstick_file_name)},
        {"selected_necklace_file_name", slot(selected_necklace_file_name)},
        {"selected_earrings_file_name", slot(selected_earrings_file_name)},
        {"selected_crown_file_name", slot(selected_crown_file_name)},
        {"selected_tights_file_name", slot(selected_tights_file_name)},
        {"selected_dress_file_name", slot(selected_dress_file_name)},
        {"selected_cape_file_name", slot(selected_cape_file_name)},
        {"selected_gloves_file_name", slot(selected_gloves_file_name)},
        {"selected_shoes_file_name", slot(selected_shoes_file_name)},
        {"selected_wand_file_name", slot(selected_wand_file_name)},
        {"selected_creature_file_name", slot(selected_creature_file_name)},
    };
}

}  // namespace makeover
