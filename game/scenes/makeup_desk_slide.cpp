/*
 * Moves the desk between its pages of items. Touches on the table go to follow_desk_slide, which
 * calls finish_slide with the finished slide; that picks the page, updates the dots and tweens the
 * items into place.
 */
#include "engine/engine.hpp"
#include "game/app.hpp"
#include "game/lib/desk_slide.hpp"
#include "game/scenes/makeup_scene.hpp"

namespace makeover {

std::unique_ptr<engine::Group> MakeupScene::draw_lower_nav() {
    return draw_page_dots(app_, scene_table, int(item_names.size()));
}

void MakeupScene::active_current_index() {
    show_active_dot(low_nav_group.get(), current_item_set_index, int(item_names.size()));
}

bool MakeupScene::desk_menu_slide(const engine::TouchEvent& e) {
    engine::DisplayObject* surface = table.get();
    if (!surface)
        return true;
    return follow_desk_slide(app_, *surface, e, [this](DeskSlide& slide) { finish_slide(slide); });
}

// The side menu is hidden and the sound played only when the page really changes.
void MakeupScene::finish_slide(const DeskSlide& slide) {
    const int before = current_item_set_index;
    current_item_set_index =
        page_after_slide(slide, current_item_set_index, int(item_names.size()), slide_min_speed);
    if (current_item_set_index != before) {
        app_.audio_library().play_audio("desk_swipe");
        active_current_index();
        tween_items_to(current_item_set_index);
        accessory_menu.hide_menu();
        return;
    }
    // On an unchanged page the items have still been dragged, so they are tweened back to their
    // place.
    tween_items_to(current_item_set_index);
}

void MakeupScene::tween_items_to(int page) {
    engine::Group* items = desk_items_group.get();
    if (!items)
        return;
    auto& tweens = app_.engine().tweens();
    // Only one tween may set the pages' place, else the older one drags them back afterwards.
    tweens.cancel_all(*items);
    engine::TweenTo to;
    // Pages count from 1: with a step of 400, page 1 rests at 0 and page 3 at -800.
    to.x = -page_step() * (page - 1);
    tweens.to(*items, to, {slide_time_ms});
}

}  // namespace makeover
