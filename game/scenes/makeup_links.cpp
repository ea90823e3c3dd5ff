#include "game/scenes/makeup_links.hpp"

#include "game/app.hpp"

namespace makeover::makeup_links {

std::unique_ptr<engine::Group> draw_side_menu(App& app, double) {
    app.log("Side menu not available");
    return nullptr;
}

void hide_side_menu(App&) {}

bool show_rate_popup_dialog(App&) {
    return false;
}

}  // namespace makeover::makeup_links
