// What the hint hand shows in the dress-up scene: the open side menu's first item, else the
// dresses' icon of the category bar; once something was put on, the next arrow.
#include "game/scenes/dressup/dressup.hpp"

namespace makeover {

std::optional<HintGesture> Dressup::next_hint() {
    if (played())
        return next_arrow_hint();
    if (auto item = side_menu_hint(accessory_menu))
        return item;
    const engine::Group* view = category_bar.get();
    return view ? tap_hint(find_keyed(*view, "icon_dresses.png")) : std::nullopt;
}

}  // namespace makeover
