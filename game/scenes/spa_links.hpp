// The spa's calls into the top menu, the banners, the ad break and analytics.
#pragma once

#include <functional>
#include <string>

#include "engine/display.hpp"

namespace makeover {

class App;

struct SpaMenuHooks {
    std::function<void()> on_next_tap, on_previous_tap, on_reload_tapped;
};

namespace spa_links {

// Sets the menu's hooks and inserts the menu with both arrows into the view.
void draw_top_menu(App& app, engine::Group& view, SpaMenuHooks hooks);
void show_banner(App& app);
void hide_banner(App& app);
void show_ad_and_continue(App& app, const std::string& next_scene, const std::string& key,
                          bool by_default);
void log_screen(App& app, const std::string& name);
void log_event(App& app, const std::string& category, const std::string& action);

}  // namespace spa_links
}  // namespace makeover
