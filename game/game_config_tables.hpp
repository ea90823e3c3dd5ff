// The fixed tables of the game configuration, made once when it is built.
#pragma once

#include <map>
#include <string>
#include <vector>

#include "game/game_config.hpp"

namespace makeover {

std::map<std::string, ModelDefaults> make_model_defaults();
std::map<std::string, CollisionRect> make_makeup_config();
std::vector<std::string> make_spa_voiceovers();
std::vector<std::string> make_makeup_voiceovers();
std::vector<std::string> make_dressup_other_voiceovers();

}  // namespace makeover
