// What the hint hand shows in the makeup scene: the open side menu's first item; else a tool of
// the desk page dragged to the face (the removers aside) or a tray of the page; once something
// was put on, the next arrow.
#include "game/scenes/makeup/makeup.hpp"
#include "game/scenes/makeup/trays.hpp"

namespace makeover {

std::optional<HintGesture> Makeup::next_hint() {
    if (played())
        return next_arrow_hint();
    if (auto item = side_menu_hint(accessory_menu))
        return item;
    const engine::Group* page = desk_page(desk_items_group.get(), current_item_set_index);
    if (!page)
        return std::nullopt;
    const engine::DisplayObject* tool = first_shown_with<MakeupTool>(
        *page, [](const MakeupTool& t) { return t.tool != MakeupToolKind::makeup_remover; });
    if (tool)
        return drag_hint(tool, head_group.get());
    return tap_hint(first_shown_with<MakeupTray>(*page, [](const MakeupTray&) { return true; }));
}

}  // namespace makeover
