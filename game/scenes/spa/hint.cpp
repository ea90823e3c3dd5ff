// What the hint hand shows in the spa: a tool of the set on the desk dragged to the face, and
// once one was used, the next arrow.
#include "game/scenes/spa/spa.hpp"

namespace makeover {

std::optional<HintGesture> Spa::next_hint() {
    if (played())
        return next_arrow_hint();
    const engine::Group* items = desk_items_group.get();
    if (!items || current_item_set_index < 1 ||
        size_t(current_item_set_index) > items->child_count())
        return std::nullopt;
    const auto* set =
        dynamic_cast<const engine::Group*>(items->child_at(current_item_set_index - 1));
    if (!set)
        return std::nullopt;
    const engine::DisplayObject* tool =
        first_shown_with<SpaToolData>(*set, [](const SpaToolData&) { return true; });
    return drag_hint(tool, face_issues_group.get());
}

}  // namespace makeover
