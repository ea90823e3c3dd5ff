/*
 * Registers a factory that captures the App and not this object, so only the App must outlive it.
 */
#include "game/scenes/makeup.hpp"

#include <memory>

#include "engine/engine.hpp"
#include "game/app.hpp"
#include "game/scenes/makeup_scene.hpp"

namespace makeover {

Makeup::Makeup(App& app) {
    app.engine().scenes().register_scene(scene_name,
                                         [&app] { return std::make_unique<MakeupScene>(app); });
}

}  // namespace makeover
