/*
 * Registers a factory for the scene under its name; the factory captures the app by reference, so
 * the app must outlive the registration.
 */
#include "game/scenes/show.hpp"

#include <memory>

#include "engine/engine.hpp"
#include "game/app.hpp"
#include "game/scenes/show_scene.hpp"

namespace makeover {

Show::Show(App& app) {
    app.engine().scenes().register_scene(scene_name,
                                         [&app] { return std::make_unique<ShowScene>(app); });
}

}  // namespace makeover
