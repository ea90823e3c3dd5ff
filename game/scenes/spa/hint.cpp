// What the hint hand shows in the spa: a tool of the set on the desk dragged to the face, and
// once one was used, the next arrow.
#include "game/scenes/spa/spa.hpp"

namespace makeover {

std::optional<HintGesture> Spa::next_hint() {
    if (played())
        return next_arrow_hint();
    const engine::Group* set = desk_page(desk_items_group.get(), current_item_set_index);
    if (!set)
        return std::nullopt;
    const engine::DisplayObject* tool =
        first_shown_with<SpaToolData>(*set, [](const SpaToolData&) { return true; });
    return drag_hint(tool, face_issues_group.get());
}

}  // namespace makeover
