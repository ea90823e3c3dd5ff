/*
 * Thin helpers that pass menu, banner, advert and analytics calls from the spa on to the services
 * held by App.
 */
#include "game/scenes/spa_links.hpp"

#include "engine/engine.hpp"
#include "game/app.hpp"

namespace makeover::spa_links {

// The menu belongs to App and outlives this call, so the hooks are moved into it, replacing the
// earlier ones, before anything is drawn. The navigation menu goes inside the group that
// draw_menus returned.
void draw_top_menu(App& app, engine::Group& view, SpaMenuHooks hooks) {
    auto& menu = app.top_menu();
    menu.on_next_tap = std::move(hooks.on_next_tap);
    menu.on_previous_tap = std::move(hooks.on_previous_tap);
    menu.on_reload_tapped = std::move(hooks.on_reload_tapped);
    engine::Group* top = view.insert(menu.draw_menus("home"));
    top->insert(menu.draw_navigation_menu("both"));
}

void show_banner(App& app) {
    // Attached before the banner is requested, so it is in place when the banner loads.
    app.top_menu().attach_banner_load_shift_down();
    app.ads_library().show_banner_key("banner_spa", "smart_banner", "right", "top");
}

void hide_banner(App& app) {
    app.ads_library().hide_ads();
}

void show_ad_and_continue(App& app, const std::string& next_scene, const std::string& key,
                          bool by_default) {
    app.ads_scene().show_ad_and_continue(next_scene, key, by_default);
}

void log_screen(App& app, const std::string& name) {
    app.analytics_library().set_screen(name);
}

void log_event(App& app, const std::string& category, const std::string& action) {
    app.analytics_library().log_event(category, action);
}

}  // namespace makeover::spa_links
