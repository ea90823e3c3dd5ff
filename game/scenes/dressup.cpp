/*
 * Registers a factory that makes a DressupScene per call; it holds app by reference, so app must
 * outlive it.
 */
#include "game/scenes/dressup.hpp"

#include <memory>

#include "engine/engine.hpp"
#include "game/app.hpp"
#include "game/scenes/dressup_scene.hpp"

namespace makeover {

Dressup::Dressup(App& app) {
    app.engine().scenes().register_scene(scene_name,
                                         [&app] { return std::make_unique<DressupScene>(app); });
}

}  // namespace makeover
