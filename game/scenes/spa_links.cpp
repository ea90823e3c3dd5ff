#include "game/scenes/spa_links.hpp"

#include "engine/engine.hpp"
#include "game/app.hpp"

namespace makeover::spa_links {

namespace {
constexpr double ad_break_fade_ms = 300;
}

void draw_top_menu(App& app, engine::Group&, SpaMenuHooks) {
    // The top menu is not part of the game yet: the scene is built without it.
    app.log("Top menu not available");
}

void show_banner(App&) {}

void hide_banner(App&) {}

void show_ad_and_continue(App& app, const std::string& next_scene, const std::string&, bool) {
    // Without the advertising service every break goes straight on, as in the paid flavour.
    if (!app.engine().scenes().go_to(next_scene, engine::SceneEffect::fade, ad_break_fade_ms))
        app.log("Scene not available: " + next_scene);
}

void log_screen(App& app, const std::string& name) {
    app.log("Analytics screen: " + name);
}

void log_event(App& app, const std::string& category, const std::string& action) {
    app.log("Analytics event: " + category + " " + action);
}

}  // namespace makeover::spa_links
