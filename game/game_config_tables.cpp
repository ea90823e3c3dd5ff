// The fixed tables of the game configuration.
#include "game/game_config_tables.hpp"

namespace makeover {

// makeup_reinit looks the chosen model up here, so the keys must equal the model names in
// GameConfig. For "hazel" it replaces the initial "hair_makeup_6" with "hair_makeup_21".
std::map<std::string, ModelDefaults> make_model_defaults() {
    return {
        {"ruby", {"hair_makeup_15", "contacts_makeup_1"}},
        {"ivy", {"hair_makeup_7", "contacts_makeup_2"}},
        {"hazel", {"hair_makeup_21", "contacts_makeup_4"}},
    };
}

// A row lists x offset, y offset, width and height; the debug flag is left out and stays false,
// which keeps the rectangles hidden. The keys are the tool names given to draw_collision_rect.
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

// Called twice by the constructor, so the two make-up lists hold the same names in separate
// vectors.
std::vector<std::string> make_makeup_voiceovers() {
    return {"voice_fantastic",  "voice_sweet", "voice_wicked",
            "voice_impressive", "voice_rad",   "voice_very_cool"};
}

std::vector<std::string> make_dressup_other_voiceovers() {
    return {"voice_unique", "voice_creative",  "voice_impressive", "voice_love_fashion",
            "voice_sweet",  "voice_fantastic", "voice_wicked",     "voice_cute"};
}

nlohmann::ordered_json MakeoverState::to_json() const {
    nlohmann::ordered_json state = {{"selected_model_name", selected_model_name},
                                    {"is_music_enabled", is_music_enabled}};
    // The ordered object keeps this order after the first two members. A slot without a row would
    // be missing here and in both resets.
    for (const SlotRow& row : makeover_slots) {
        const Slot& slot = this->*row.slot;
        state[row.name] = slot ? nlohmann::ordered_json(*slot) : nullptr;
    }
    return state;
}

}  // namespace makeover
