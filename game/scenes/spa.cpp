/*
 * Registers a factory for the scene under its name; the lambda holds a reference to the app, which
 * must therefore outlive it.
 */
#include "game/scenes/spa.hpp"

#include <memory>

#include "engine/engine.hpp"
#include "game/app.hpp"
#include "game/scenes/spa_scene.hpp"

namespace makeover {

Spa::Spa(App& app) {
    app.engine().scenes().register_scene(scene_name,
                                         [&app] { return std::make_unique<SpaScene>(app); });
}

}  // namespace makeover
