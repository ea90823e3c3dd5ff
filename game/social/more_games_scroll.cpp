// Drag scrolling of the more-games list: it follows the finger at two thirds of its speed, glides
// on after a release, slowing to a stop, and settles back when it passes an end.
#include <cmath>

#include "engine/engine.hpp"
#include "game/social/more_games_scene.hpp"

namespace makeover {

namespace {

// The list's edges in the container's units.
double top_of(const engine::Group& list) {
    // The bounds are the list's own, so its y is added to bring them into the frame that
    // container_top and list_visible_bottom are measured in.
    return list.y() + list.local_bounds().y_min;
}

double bottom_of(const engine::Group& list) {
    return list.y() + list.local_bounds().y_max;
}

}  // namespace

// Drives the scroll from the touch phases: moves go through move_menu_items, and a release or a
// cancelled touch hands over to continue_movement. The focus taken on began is given back in both
// endings.
bool MoreGamesScene::menu_move(engine::Group& list, const engine::TouchEvent& e) {
    auto* state = list.data<MoreGamesList>();
    auto& input = input_;
    switch (e.phase) {
        case engine::TouchPhase::began:
            input.set_focus(&list);
            break;
        case engine::TouchPhase::moved:
            if (state && list.height() > scroll_threshold) {
                // Must come before last_y is read: a glide leaves its own last position there, and
                // measuring the new touch from it would make the list jump.
                cancel_if_moving(list);
                // The first move of a drag only sets the starting point, so its delta is 0.
                if (!state->last_y)
                    state->last_y = e.y;
                move_menu_items(list, e.y);
                state->last_y = e.y;
            }
            break;
        case engine::TouchPhase::ended:
        case engine::TouchPhase::cancelled:
            input.release_focus();
            continue_movement(list, e.y);
            break;
    }
    return true;
}

// Moves the list one step towards y, or starts the settling glide and returns true if it already
// stands past the end it is heading for. The test precedes the step, so a step may overshoot and
// the next call brings the list back.
bool MoreGamesScene::move_menu_items(engine::Group& list, double y) {
    auto* state = list.data<MoreGamesList>();
    if (!state)
        return false;
    const double delta = (state->last_y.value_or(y) - y) / speed_divisor;
    // The fastest step of the drag, already divided: a finger moving 30 units gives 20. The glide
    // after the release starts from it.
    if (!state->max_speed || *state->max_speed < std::abs(delta))
        state->max_speed = std::abs(delta);
    auto& tweens = tweens_;
    if (delta > 0) {  // the finger moves up
        state->moving_up = true;
        const double rest = list_visible_bottom - end_margin;
        if (bottom_of(list) < rest) {
            settle_list(list, *state, rest - bottom_of(list));
            return true;
        }
        // A settling tween still running would keep writing y against the finger.
        tweens.cancel(state->settle);
        list.set_y(list.y() - delta);
        return false;
    }
    if (delta < 0) {
        state->moving_up = false;
        const double rest = container_top + end_margin;
        if (top_of(list) > rest) {
            settle_list(list, *state, rest - top_of(list));
            return true;
        }
        tweens.cancel(state->settle);
        list.set_y(list.y() - delta);
        return false;
    }
    return false;
}

void MoreGamesScene::settle_list(engine::Group& list, MoreGamesList& state, double offset) {
    auto& tweens = tweens_;
    // Repeated moves past an end each start a glide from the current y; the earlier one has to go
    // first, or two tweens would drive the list.
    tweens.cancel(state.settle);
    engine::TweenTo to;
    to.y = list.y() + offset;
    engine::TweenOptions options;
    options.time = settle_time;
    state.settle = tweens.to(list, to, std::move(options));
}

void MoreGamesScene::continue_movement(engine::Group& list, double y) {
    auto* state = list.data<MoreGamesList>();
    if (!state || !state->max_speed || state->is_moving)
        return;
    // Taking a fiftieth off at each firing brings the speed to about zero on the last one: from 20
    // it falls by 0.4 a time.
    const double step = *state->max_speed / momentum_firings;
    state->is_moving = true;
    auto target = list.handle_as<engine::Group>();
    state->momentum =
        timers_.start_for(target, momentum_step_time,
                          while_shown([this, target, step, y](const engine::TimerEvent& e) mutable {
                              engine::Group* moved = target.get();
                              auto* glide = moved ? moved->data<MoreGamesList>() : nullptr;
                              if (!glide || !glide->max_speed)
                                  return;
                              // The glide plays a finger that goes on moving, so its step is
                              // divided again in move_menu_items: a speed of 20 shifts the list by
                              // about 13.3.
                              y += glide->moving_up ? -*glide->max_speed : *glide->max_speed;
                              if (move_menu_items(*moved, y)) {
                                  if (engine::Timer* timer = e.timer.get())
                                      timer->cancel();  // an end was hit
                                  return;
                              }
                              glide->last_y = y;
                              *glide->max_speed -= step;
                          }),
                          momentum_firings);
}

void MoreGamesScene::cancel_if_moving(engine::Group& list) {
    auto* state = list.data<MoreGamesList>();
    if (!state || !state->is_moving)
        return;
    // The flag stays set after a glide has run out or hit an end, so this also clears the speed
    // and position left from a finished glide before a new drag.
    state->is_moving = false;
    state->max_speed.reset();
    state->last_y.reset();
    timers_.cancel(state->momentum);
}

}  // namespace makeover
