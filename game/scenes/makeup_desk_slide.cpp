#include <cmath>

#include "engine/engine.hpp"
#include "game/app.hpp"
#include "game/scenes/makeup_scene.hpp"

namespace makeover {

namespace {

constexpr double dot_spacing = 14;
constexpr double dots_left_of_centre = 70;
constexpr double dots_above_bottom = 14;

}  // namespace

std::unique_ptr<engine::Group> MakeupScene::draw_lower_nav() {
    const auto& screen = app_.engine().screen();
    auto dots = std::make_unique<engine::Group>();
    dots->key = "page_dots";
    dots->set_position(screen.content_width / 2 - dots_left_of_centre,
                       screen.actual_content_height() - dots_above_bottom);
    for (int i = 1; i <= int(item_names.size()); ++i) {
        auto* dot = dots->add<engine::Group>();
        for (const char* name : {"circle_active", "circle_inactive"})
            if (auto image = app_.render().new_positioned_image(scene_table, name)) {
                image->set_position(dot_spacing * i, 0);
                dot->insert(std::move(image));
            }
    }
    return dots;
}

void MakeupScene::set_active_state(int dot, bool active) {
    engine::Group* dots = low_nav_group.get();
    auto* pair = dots ? dynamic_cast<engine::Group*>(dots->child_at(size_t(dot - 1))) : nullptr;
    if (!pair)
        return;
    const std::string wanted = active ? "circle_active" : "circle_inactive";
    for (size_t k = 0; k < pair->child_count(); ++k) {
        engine::DisplayObject* picture = pair->child_at(k);
        if (picture->key.rfind(wanted, 0) == 0) {
            picture->to_front();
            return;
        }
    }
}

void MakeupScene::active_current_index() {
    for (int i = 1; i <= int(item_names.size()); ++i)
        set_active_state(i, i == current_item_set_index);
}

bool MakeupScene::desk_menu_slide(const engine::TouchEvent& e) {
    engine::DisplayObject* surface = table.get();
    auto* slide = surface ? surface->data<MakeupDeskSlide>() : nullptr;
    if (!slide)
        return true;
    auto& input = app_.engine().input();
    switch (e.phase) {
        case engine::TouchPhase::began:
            input.set_focus(surface);
            break;
        case engine::TouchPhase::moved:
            if (!slide->last_touch_coord) {
                input.set_focus(surface);
                slide->last_touch_coord = e.x;
            }
            move_menu_items(*surface, e.x);
            slide->last_touch_coord = e.x;
            break;
        case engine::TouchPhase::ended:
        case engine::TouchPhase::cancelled:
            input.release_focus();
            finish_slide(*surface);
            slide->last_touch_coord.reset();
            slide->speed.reset();
            break;
    }
    return true;
}

void MakeupScene::move_menu_items(engine::DisplayObject& surface, double touch_x) {
    auto& slide = *surface.data<MakeupDeskSlide>();
    engine::Group* items = slide.desk_items_group.get();
    const double d = slide.last_touch_coord.value_or(touch_x) - touch_x;
    slide.speed = std::abs(d);
    if (!items || d == 0)
        return;
    // A tween still running would pull the pages away from under the finger.
    app_.engine().tweens().cancel_all(*items);
    slide.slide_direction = d > 0 ? "left" : "right";
    items->set_x(items->x() - d);
}

void MakeupScene::finish_slide(engine::DisplayObject& surface) {
    auto& slide = *surface.data<MakeupDeskSlide>();
    const bool flick = slide.speed && *slide.speed > slide_min_speed;
    const int last = int(item_names.size());
    const int before = current_item_set_index;
    if (slide.slide_direction == "right" && current_item_set_index > 1 && flick)
        --current_item_set_index;
    else if (slide.slide_direction == "left" && current_item_set_index < last && flick)
        ++current_item_set_index;
    if (current_item_set_index != before) {
        app_.audio_library().play_audio("desk_swipe");
        active_current_index();
        tween_items_to(current_item_set_index);
        accessory_menu.hide_menu();
        return;
    }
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
    to.x = -page_step() * (page - 1);
    tweens.to(*items, to, {slide_time_ms});
}

}  // namespace makeover
