// What the hint hand can show in a game scene: a tap on something on screen, a drag from a tool
// to the face, the next arrow, the open side menu's first item.
#include <cmath>

#include "engine/screen.hpp"
#include "game/lib/top_menu.hpp"
#include "game/scenes/game_scene.hpp"

namespace makeover {

std::optional<engine::Point> GameScene::shown_centre(const engine::DisplayObject* object) const {
    if (!object)
        return std::nullopt;
    for (const engine::DisplayObject* o = object; o; o = o->parent())
        if (!o->visible() || o->alpha() <= 0)
            return std::nullopt;
    const engine::Bounds box = object->content_bounds();
    const engine::Point centre{box.center_x(), box.center_y()};
    const auto& screen = ctx_.screen;
    const double left = screen.screen_origin_x(), top = screen.screen_origin_y();
    if (!std::isfinite(centre.x) || !std::isfinite(centre.y) || centre.x < left || centre.y < top ||
        centre.x > left + screen.actual_content_width() ||
        centre.y > top + screen.actual_content_height())
        return std::nullopt;
    return centre;
}

std::optional<HintGesture> GameScene::tap_hint(const engine::DisplayObject* object) const {
    const auto at = shown_centre(object);
    if (!at)
        return std::nullopt;
    return HintGesture{*at, std::nullopt};
}

std::optional<HintGesture> GameScene::drag_hint(const engine::DisplayObject* from,
                                                const engine::DisplayObject* to) const {
    const auto at = shown_centre(from), end = shown_centre(to);
    if (!at || !end)
        return std::nullopt;
    return HintGesture{*at, *end};
}

std::optional<HintGesture> GameScene::next_arrow_hint() const {
    const engine::Group* menu = ctx_.top_menu.top_menu_group.get();
    return menu ? tap_hint(find_keyed(*menu, "icon_next_scene.png")) : std::nullopt;
}

std::optional<HintGesture> GameScene::side_menu_hint(const AccessoryMenu& menu) const {
    const engine::Group* group = menu.menu_group.get();
    const auto* state = group ? group->data<SideMenuGroup>() : nullptr;
    const engine::Group* list = menu.item_list();
    if (!state || state->menu_state != "open" || !list)
        return std::nullopt;
    // The first item shown in the menu's window, the stop item aside.
    const engine::Group* frame = menu.frame_group.get();
    const engine::Bounds window = frame ? frame->content_bounds() : engine::Bounds{};
    for (size_t i = 0; i < list->child_count(); ++i) {
        const engine::DisplayObject* item = list->child_at(i);
        const auto* fields = item->data<AccessoryItem>();
        const auto at = shown_centre(item);
        if (fields && !fields->is_stop_item && at &&
            (!frame || (at->y > window.y_min && at->y < window.y_max)))
            return HintGesture{*at, std::nullopt};
    }
    return std::nullopt;
}

const engine::Group* GameScene::desk_page(const engine::Group* items, int index) {
    if (!items || index < 1 || size_t(index) > items->child_count())
        return nullptr;
    return dynamic_cast<const engine::Group*>(items->child_at(size_t(index) - 1));
}

engine::DisplayObject* GameScene::find_keyed(const engine::Group& group, const std::string& key) {
    // A picture made from its catalogue is named by its file; one placed by hand by its key.
    for (engine::DisplayObject* o : engine::descendants(group))
        if (o->key == key || (o->key.empty() && o->file_name == key))
            return o;
    return nullptr;
}

}  // namespace makeover
