// The makeup scene's calls into modules that are not part of the game yet (the side menu and
// the rate prompt), each kept as one function so that it is a single call to connect.
#pragma once

#include <memory>

#include "engine/display.hpp"

namespace makeover {

class App;

namespace makeup_links {

// The side menu's group, created closed; null while the game has no side menu.
std::unique_ptr<engine::Group> draw_side_menu(App& app, double items_x_adj_perc);
void hide_side_menu(App& app);
// True when the rate prompt was shown (and leads on by itself).
bool show_rate_popup_dialog(App& app);

}  // namespace makeup_links
}  // namespace makeover
