/*
 * Wraps the engine's scene manager for the game: changes of scene go through one fading go_to, and
 * clean_up_scenes clears out the game scenes that are not current.
 */
#include "game/scene_flow.hpp"

#include <nlohmann/json.hpp>

#include "engine/console.hpp"
#include "engine/scenes.hpp"
#include "game/names.hpp"

namespace makeover {

SceneFlow::SceneFlow(engine::Scenes& scenes, double fade_time, const engine::Console& console)
    : scenes_(scenes), fade_time_(fade_time), console_(console) {}

const std::vector<std::string>& SceneFlow::game_scenes() {
    static const std::vector<std::string> scenes{scene_names::home, scene_names::spa,
                                                 scene_names::makeup, scene_names::dressup,
                                                 scene_names::show};
    return scenes;
}

void SceneFlow::go_to(const std::string& scene) const {
    go_to(scene, Table());
}

void SceneFlow::go_to(const std::string& scene, const Table& params) const {
    // A refused change is only printed, so callers get no sign of it.
    if (!scenes_.go_to(scene, engine::SceneEffect::fade, fade_time_, params))
        console_.print("Scene not available: " + scene);
}

void SceneFlow::clean_up_scenes() const {
    const std::string current = scenes_.current_name();
    // Only scenes named in game_scenes() are removed; others are left alone, and names that
    // scenes_ does not find are skipped.
    for (const auto& name : game_scenes())
        if (name != current && scenes_.find(name))
            scenes_.remove(name);
}

}  // namespace makeover
