/*
 * Builds a sliding menu, fills it with a numbered series of pictures and scrolls them by touch.
 * The menu group holds the frame picture and a masked group, whose first child is the item list;
 * scrolling state lives on that list, so replacing the list starts the scrolling afresh.
 * draw_side_menu has to come first, since the other steps reach these objects through its handles;
 * then open_close_menu tells the caller when to call load_accessories. A drag goes through
 * side_menu_move to move_menu_items, and on release a timer feeds the same function with invented
 * finger positions until the speed runs out or a limit is met.
 */
#include "game/objects/accessory_menu.hpp"

#include <algorithm>
#include <cmath>
#include <memory>

#include "engine/engine.hpp"
#include "game/lib/render.hpp"
#include "game/lib/touch_size.hpp"
#include "game/names.hpp"

namespace makeover {

namespace {

const char* const frame_scene = catalogues::makeup;
const char* const frame_name = "accessory_menu_frame";
const char* const frame_mask_path = "images/makeup/accessory_menu_frame_mask.png";

// Numbers start at 1: category "crown" and number 3 give "crown_accessory_3".
std::string item_name(const std::string& category, int number) {
    return category + "_accessory_" + std::to_string(number);
}

// A missing or non-numeric field counts as 0, so a record without a height still counts as an item
// of its series.
double number(const Table& record, const char* field) {
    auto it = record.find(field);
    return it != record.end() && it->is_number() ? it->get<double>() : 0.0;
}

AccessoryList* list_state(engine::DisplayObject& list) {
    return list.data<AccessoryList>();
}

}  // namespace

AccessoryMenu::AccessoryMenu(const SideMenuServices& services) : s_(services) {}

// The list is found by its place, as the frame group's first child. Whatever replaces it must go
// in at index 0, as load_accessories does.
engine::Group* AccessoryMenu::item_list() const {
    engine::Group* frame = frame_group.get();
    if (!frame || frame->child_count() == 0)
        return nullptr;
    return dynamic_cast<engine::Group*>(frame->child_at(0));
}

std::unique_ptr<engine::Group> AccessoryMenu::draw_side_menu(const SideMenuSettings& settings) {
    cur_accessory_name.reset();
    menu_group.reset();
    frame_group.reset();
    scroll_hint.reset();

    // The order matters from here on: the open position is noted before anything slides, the
    // picture's handle is taken before the picture is moved away, and hide_menu comes last because
    // it needs menu_group and measures the finished menu.
    auto menu = std::make_unique<engine::Group>();
    SideMenuFrame frame = draw_side_menu_frame(settings);
    menu->attach<SideMenuGroup>().original_x = menu->x();

    auto& list = *frame.frame_group->add<engine::Group>();
    if (frame.frame_picture)
        list.attach<AccessoryList>().accessory_menu_frame = frame.frame_picture->handle();
    else
        list.attach<AccessoryList>();

    if (frame.frame_picture)
        menu->insert(std::move(frame.frame_picture));
    frame_group = menu->insert(std::move(frame.frame_group))->handle_as<engine::Group>();
    menu_group = menu->handle_as<engine::Group>();
    add_scroll_hint(*menu);

    hide_menu();
    menu->data<SideMenuGroup>()->menu_state = "closed";
    return menu;
}

SideMenuFrame AccessoryMenu::draw_side_menu_frame(const SideMenuSettings& settings) {
    SideMenuFrame frame;
    frame.frame_picture = s_.render.new_positioned_image(frame_scene, frame_name);
    frame.frame_group = std::make_unique<engine::Group>();
    // Without a picture there is nothing to measure against, so the group goes back unplaced and
    // unmasked, and the menu still works as a plain column.
    if (!frame.frame_picture)
        return frame;
    const double left = frame.frame_picture->content_bounds().x_min;
    const double content_width = s_.screen.content_width;
    // With the frame's left edge at 200, a content width of 320 and a share of 0.45, the column
    // stands at 200 + 120 * 0.45 = 254.
    frame.frame_group->set_position(left + (content_width - left) * settings.items_x_adj_perc,
                                    frame.frame_picture->y());
    if (auto mask = s_.assets.new_mask(frame_mask_path)) {
        mask->y = frame_mask_y;
        mask->x_scale = 1;
        mask->y_scale = frame_mask_y_scale;
        frame.frame_group->set_mask(std::move(mask));
    }
    return frame;
}

void AccessoryMenu::add_scroll_hint(engine::Group& menu) {
    const engine::Group* frame = frame_group.get();
    // More than one child means that the frame picture was inserted, below the frame group. With
    // the group alone, child 0 would be the group itself and no edge to place the hint by.
    const engine::DisplayObject* picture = menu.child_count() > 1 ? menu.child_at(0) : nullptr;
    auto hint = s_.render.new_image(catalogues::misc, "icon_scroll_down");
    if (!frame || !picture || !hint)
        return;
    // Over the items, which it leaves every touch to: it has no listener of its own.
    hint->set_position(frame->x(), picture->content_bounds().y_max - scroll_hint_inset);
    hint->set_visible(false);
    scroll_hint = menu.insert(std::move(hint))->handle();
}

void AccessoryMenu::update_scroll_hint() {
    engine::DisplayObject* hint = scroll_hint.get();
    if (!hint)
        return;
    engine::Group* list = item_list();
    AccessoryList* state = list ? list_state(*list) : nullptr;
    const engine::DisplayObject* frame = state ? state->accessory_menu_frame.get() : nullptr;
    bool more_below = false;
    // The threshold lies 10 units past the scrolling limit. With the frame's bottom at 400 the
    // limit is 365, and the arrow shows while the list ends below 375; after a snap the list ends
    // at 345, so it is hidden. An empty list hides it too.
    if (frame && list->child_count() > 0)
        more_below = list->content_bounds().y_max >
                     frame->content_bounds().y_max - limit_inset + rest_beyond_limit / 2;
    hint->set_visible(more_below);
}

bool AccessoryMenu::close_on_tap_outside(const engine::TapEvent& tap) {
    engine::Group* menu = menu_group.get();
    if (!menu || menu->data<SideMenuGroup>()->menu_state != "open")
        return false;
    engine::Group* list = item_list();
    AccessoryList* state = list ? list_state(*list) : nullptr;
    const engine::DisplayObject* frame = state ? state->accessory_menu_frame.get() : nullptr;
    // A tap on the frame is left alone. With no frame picture, a tap anywhere closes the open
    // menu.
    if (frame && frame->content_bounds().contains({tap.x, tap.y}))
        return false;
    hide_menu();
    return true;
}

// Both callers have checked that the menu group exists; it is used here without another check.
void AccessoryMenu::slide_to(double x) {
    engine::Group* menu = menu_group.get();
    auto& tweens = s_.tweens;
    // A new slide replaces one still running, so the two never fight over x.
    tweens.cancel_all(*menu);
    engine::TweenTo to;
    to.x = x;
    engine::TweenOptions options;
    options.time = slide_ms;
    tweens.to(*menu, to, std::move(options));
}

void AccessoryMenu::open_menu() {
    engine::Group* menu = menu_group.get();
    if (!menu)
        return;
    auto& state = *menu->data<SideMenuGroup>();
    // The state changes as the slide begins, not when it ends, so a tap during the slide already
    // reverses it.
    state.menu_state = "open";
    s_.console.print("MENU OPEN CALLED");
    slide_to(state.original_x);
}

void AccessoryMenu::hide_menu() {
    engine::Group* menu = menu_group.get();
    if (!menu)
        return;
    menu->data<SideMenuGroup>()->menu_state = "closed";
    s_.console.print("MENU HIDE CALLED");
    // Its width and then some, and at least far enough to leave the screen whole: on a wide
    // screen the frame stands nearer the right edge than its own width.
    const auto& screen = s_.screen;
    const double right = screen.screen_origin_x() + screen.actual_content_width();
    // With the screen's right edge at 320 and a menu 100 wide starting at 200, 120 is needed to
    // leave, so the shift is 120 + 20 = 140. Hiding twice only pushes the menu further out:
    // opening slides to original_x, not back by a distance.
    const double to_leave = right - menu->content_bounds().x_min;
    slide_to(menu->x() + std::max(menu->width(), to_leave) + hide_extra);
}

bool AccessoryMenu::open_close_menu(const std::string& category) {
    engine::Group* menu = menu_group.get();
    if (!menu)
        return false;
    // While open, the category already shown closes the menu, and another one keeps it open and
    // asks for a refill. A closed menu asks for a refill even for the category it showed last.
    if (menu->data<SideMenuGroup>()->menu_state == "open") {
        if (!cur_accessory_name || *cur_accessory_name == category) {
            hide_menu();
            return false;
        }
        cur_accessory_name = category;
        s_.console.print("MENU OPENED RELOADING ITEMS");
        return true;
    }
    cur_accessory_name = category;
    open_menu();
    return true;
}

AccessoryMenu::SeriesSize AccessoryMenu::series_size(const std::string& scene,
                                                     const std::string& category) {
    SeriesSize size;
    for (int i = 1; i <= longest_series; ++i) {
        auto info = s_.render.get_image_info(scene, item_name(category, i));
        // The first missing number ends the series: with items 1, 2 and 4 in the catalogue, the
        // count is 2 and item 4 is never reached.
        if (!info)
            break;
        const double height = number(*info, "img_height_px");
        ++size.count;
        size.total_height += height;
        size.max_height = std::max(size.max_height, height);
    }
    return size;
}

int AccessoryMenu::get_series_count(const std::string& scene, const std::string& category) {
    return series_size(scene, category).count;
}

double AccessoryMenu::get_series_total_height(const std::string& scene,
                                              const std::string& category) {
    return series_size(scene, category).total_height;
}

double AccessoryMenu::get_accessory_max_height(const std::string& scene,
                                               const std::string& category) {
    return series_size(scene, category).max_height;
}

// The pictures belong to the returned vector until the caller moves them out. It ends at the first
// image that cannot be made, so it can be shorter than the count taken from the records.
std::vector<AccessoryPicture> AccessoryMenu::preload_accessories(const std::string& scene,
                                                                 const std::string& category) {
    std::vector<AccessoryPicture> pictures;
    for (int i = 1; i <= longest_series; ++i) {
        auto image = s_.render.new_image(scene, item_name(category, i));
        if (!image)
            break;
        pictures.push_back({i, std::move(image)});
    }
    return pictures;
}

void AccessoryMenu::clear_accessories() {
    engine::Group* list = item_list();
    if (!list)
        return;
    // Coasting and tweens stop before the items go, so that neither acts on a list being emptied.
    // The list itself stays in place for item_list.
    cancel_if_moving(*list);
    // The items' pulses end with them.
    s_.tweens.cancel_all_under(*list);
    Render::clear_display_group(list);
    update_scroll_hint();
}

void AccessoryMenu::load_accessories(const std::string& scene, const std::string& category,
                                     TapHandler on_tap, bool with_stop_item) {
    engine::Group* frame = frame_group.get();
    if (!frame)
        return;
    // A new list replaces the old one, which drops its scroll offset and speed. The handle to the
    // frame picture is kept only in the list's data, so it must be copied before the old list is
    // destroyed.
    AccessoryList fresh;
    if (engine::Group* old = item_list()) {
        cancel_if_moving(*old);
        fresh.accessory_menu_frame = list_state(*old)->accessory_menu_frame;
        s_.tweens.cancel_all_under(*old);
        frame->destroy_child(old);
    }
    engine::Group& list = *frame->insert_at(0, std::make_unique<engine::Group>());
    list.attach<AccessoryList>(std::move(fresh));

    const SeriesSize size = series_size(scene, category);
    engine::DisplayObject* frame_picture = list_state(list)->accessory_menu_frame.get();
    const double frame_height = frame_picture ? frame_picture->height() : 0;
    const int n = size.count;
    // A series that fits is spread over the frame, a longer one is packed. In a frame 400 high,
    // three items of 60 need 180 + 120 + 60 = 360, so they stand (400 - 60) / 3, about 113, apart;
    // five need 560, so each step is 60 + 40 = 100.
    const bool spread = size.total_height + item_gap * n + frame_margin <= frame_height;

    double y = first_item_top + size.max_height / 2;
    for (AccessoryPicture& picture : preload_accessories(scene, category)) {
        // Pictures beyond the recorded count were not part of the fit, so they are left out. This
        // also keeps n = 0 away from the division below.
        if (picture.accessory_number > n)
            break;
        const double step =
            spread ? (frame_height - frame_margin) / n : picture.image->height() + item_gap;
        picture.image->set_hit_test_masked(false);
        // The group around the picture carries the item's number and its tap handler, while drags
        // are handled by the list.
        auto item = std::make_unique<engine::Group>();
        item->attach<AccessoryItem>(category, picture.accessory_number);
        make_touchable(*item);
        item->on_tap = on_tap;
        item->insert(std::move(picture.image));
        item->set_position(0, y);
        y += step;
        list.insert(std::move(item));
    }
    if (with_stop_item)
        if (auto stop = s_.render.new_image(catalogues::misc, "icon_stop")) {
            // y has already moved one step past the last item. The stop picture was not counted in
            // the fit, so it can make even a spread list reach below the frame.
            stop->set_position(0, y + stop_item_gap);
            stop->set_alpha(stop_item_alpha);
            stop->attach<AccessoryItem>(category, 0, true);
            make_touchable(*stop);
            stop->on_tap = on_tap;
            list.insert(std::move(stop));
        }
    // The handler holds this menu's address, so the AccessoryMenu has to outlive the list.
    list.on_touch = [this](const engine::TouchEvent& e) { return side_menu_move(e); };
    update_scroll_hint();
}

bool AccessoryMenu::side_menu_move(const engine::TouchEvent& event) {
    auto* list = dynamic_cast<engine::Group*>(event.target);
    AccessoryList* state = list ? list_state(*list) : nullptr;
    if (!state)
        return true;
    auto& input = s_.input;
    switch (event.phase) {
        case engine::TouchPhase::moved:
            cancel_if_moving(*list);
            // An empty coordinate marks the start of a drag. Focus is taken at the first movement
            // rather than at the press, so a press without movement can still become an item's
            // tap.
            if (!state->last_touch_coord) {
                input.set_focus(list);
                state->last_touch_coord = event.y;
            }
            // The move is measured from the previous coordinate, so that is overwritten only
            // afterwards.
            move_menu_items(*list, event.y);
            state->last_touch_coord = event.y;
            break;
        case engine::TouchPhase::ended:
        case engine::TouchPhase::cancelled:
            input.release_focus();
            continue_accessory_movement(*list, event.y);
            break;
        case engine::TouchPhase::began:
            break;
    }
    return true;
}

void AccessoryMenu::snap(engine::Group& list, double by) {
    auto& tweens = s_.tweens;
    // An earlier snap is dropped first, since the new target is reckoned from where the list
    // stands now.
    tweens.cancel_all(list);
    engine::TweenTo to;
    to.y = list.y() + by;
    engine::TweenOptions options;
    options.time = snap_ms;
    // Like the coasting timer, the tween ends with the list.
    options.on_complete = [this](engine::DisplayObject&) { update_scroll_hint(); };
    tweens.to(list, to, std::move(options));
}

bool AccessoryMenu::move_menu_items(engine::Group& list, double y) {
    AccessoryList* state = list_state(list);
    engine::DisplayObject* frame = state ? state->accessory_menu_frame.get() : nullptr;
    if (!frame)
        return false;
    // Positive when the finger goes up: from 300 to 285 gives 15 / 1.5 = 10, and the list rises by
    // 10. With no previous coordinate the difference is 0 and nothing moves.
    const double d = (state->last_touch_coord.value_or(y) - y) / drag_divisor;
    // The fastest step of the drag is kept, not the last one; it becomes the starting speed of the
    // coasting.
    if (!state->max_speed || *state->max_speed < std::abs(d))
        state->max_speed = std::abs(d);
    const engine::Bounds box = frame->content_bounds(), items = list.content_bounds();
    if (d > 0) {
        state->direction = "up";
        // The limit is tested before the move, so one step may overshoot and the next one snaps.
        // With the frame's bottom at 400 the limit is 365; a list ending at 360 is moved by 365 -
        // 360 - 20 = -15 and rests at 345.
        if (box.y_max - limit_inset <= items.y_max) {
            list.set_y(list.y() - d);
            update_scroll_hint();
            return false;
        }
        snap(list, box.y_max - limit_inset - items.y_max - rest_beyond_limit);
        return true;
    }
    if (d < 0) {
        state->direction = "down";
        // The same at the top: with the frame's top at 0 the limit is 35, and a list starting at
        // 40 is moved by 35 - 40 + 20 = 15, to 55.
        if (box.y_min + limit_inset >= items.y_min) {
            list.set_y(list.y() - d);
            update_scroll_hint();
            return false;
        }
        snap(list, box.y_min + limit_inset - items.y_min + rest_beyond_limit);
        return true;
    }
    return false;
}

void AccessoryMenu::continue_accessory_movement(engine::Group& list, double y) {
    AccessoryList* state = list_state(list);
    // A touch that never moved has no speed and starts no coasting, and a list already coasting
    // gets no second timer.
    if (!state || !state->max_speed || state->is_moving)
        return;
    // A top speed of 10 loses 0.2 a tick. Over 50 ticks the imagined finger travels 255, and the
    // list, after the drag divisor, 170, unless a limit stops it.
    const double decrement = *state->max_speed / coasting_ticks;
    state->is_moving = true;
    auto handle = list.handle_as<engine::Group>();
    // The finger's position has to last from tick to tick, so the callback shares it instead of
    // holding a plain number, which it could not change.
    auto finger = std::make_shared<double>(y);
    state->moving_timer = s_.timers.start_for(
        handle, coasting_delay_ms,
        [this, handle, finger, decrement](const engine::TimerEvent& e) {
            if (engine::Group* target = handle.get())
                coast_tick(*target, *finger, decrement, e.count);
        },
        coasting_ticks);
}

void AccessoryMenu::coast_tick(engine::Group& list, double& finger, double decrement, int count) {
    AccessoryList* state = list_state(list);
    // A tick that arrives after the coasting was cancelled finds the speed cleared and must not
    // read it.
    if (!state->is_moving || !state->max_speed)
        return;
    finger += state->direction == "up" ? -*state->max_speed : *state->max_speed;
    // At a limit only the coasting ends; the snap just started is a tween and runs on.
    if (move_menu_items(list, finger)) {
        cancel_if_moving(list);
        return;
    }
    // Each tick then measures just its own step. Divided by 1.5, that step stays below the current
    // speed, so move_menu_items does not raise the speed again.
    state->last_touch_coord = finger;
    *state->max_speed -= decrement;
    if (count >= coasting_ticks)
        cancel_if_moving(list);
}

void AccessoryMenu::cancel_if_moving(engine::Group& list) {
    AccessoryList* state = list_state(list);
    // During a plain drag is_moving is false, so calling this on every movement leaves the drag's
    // speed and coordinate alone. Only a coasting list is cleared, which makes the next movement
    // count as a new drag.
    if (!state || !state->is_moving)
        return;
    state->is_moving = false;
    state->max_speed.reset();
    state->last_touch_coord.reset();
    if (engine::Timer* timer = state->moving_timer.get())
        timer->cancel();
}

}  // namespace makeover
