// The fixed tables of the game configuration.
#include "game/game_constants.hpp"

namespace makeover {

namespace {

// The keys are the same three names that GameConstants holds as model1_name to model3_name, so
// renaming a model means changing both.
std::map<std::string, ModelDefaults> make_model_defaults() {
    return {
        {"ruby", {"hair_makeup_15", "contacts_makeup_1"}},
        {"ivy", {"hair_makeup_7", "contacts_makeup_2"}},
        {"hazel", {"hair_makeup_21", "contacts_makeup_4"}},
    };
}

// Each row reads x offset, y offset, width, height, in the field order of CollisionRect; tweezers
// is a 6 by 6 rectangle offset by -44 and 7. The debug flag is left out and so stays false.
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

// Called twice by the constructor, so makeup_voiceovers and makeup_voiceovers_table are separate
// vectors with equal contents.
std::vector<std::string> make_makeup_voiceovers() {
    return {"voice_fantastic",  "voice_sweet", "voice_wicked",
            "voice_impressive", "voice_rad",   "voice_very_cool"};
}

}  // namespace

// The tables are const members, so they can be filled only here in the initialiser list, not later
// in a body.
GameConstants::GameConstants()
    : model_defaults(make_model_defaults()),
      makeup_config(make_makeup_config()),
      spa_voiceovers{"voice_spa_fun", "voice_sweet", "voice_very_cool", "voice_fantastic"},
      makeup_voiceovers(make_makeup_voiceovers()),
      makeup_voiceovers_table(make_makeup_voiceovers()),
      dressup_other_voiceovers{"voice_unique",       "voice_creative", "voice_impressive",
                               "voice_love_fashion", "voice_sweet",    "voice_fantastic",
                               "voice_wicked",       "voice_cute"} {}

}  // namespace makeover
