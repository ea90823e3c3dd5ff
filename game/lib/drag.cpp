/*
 * Moves an object with the finger and tweens it back afterwards, its state kept in a Drag hung on
 * the object at its first touch. The first move goes through pick_up and then, like the later
 * ones, to the caller's on_move step or to follow_finger; the end goes to release. Releasing does
 * not send the object home by itself: the caller has to call go_back, for instance from
 * on_release.
 */
#include "game/lib/drag.hpp"

#include "engine/input.hpp"

namespace makeover {

namespace {

Drag& drag_of(engine::DisplayObject& object) {
    Drag* drag = object.data<Drag>();
    return drag ? *drag : object.attach<Drag>();
}

void call(const std::function<void()>& step) {
    if (step)
        step();
}

}  // namespace

bool Dragging::touch(engine::DisplayObject& object, const engine::TouchEvent& e,
                     const DragSteps& steps) {
    Drag& drag = drag_of(object);
    switch (e.phase) {
        case engine::TouchPhase::began:
            call(steps.on_began);
            break;
        case engine::TouchPhase::moved:
            if (!drag.move_began)
                pick_up(object, drag, e, steps);
            if (steps.on_move)
                steps.on_move(e);
            else
                follow_finger(object, e);
            break;
        case engine::TouchPhase::ended:
        case engine::TouchPhase::cancelled:
            release(object, drag, steps);
            break;
    }
    return true;
}

void Dragging::pick_up(engine::DisplayObject& object, Drag& drag, const engine::TouchEvent& e,
                       const DragSteps& steps) {
    drag.move_began = true;
    input_.set_focus(&object);
    // An object at x 100 caught by a finger at 130 gets the offset -30, so a finger at 150 puts it
    // at 120.
    drag.offset_x = object.x() - e.x;
    drag.offset_y = object.y() - e.y;
    if (steps.returns_home) {
        // A home still set means the last return has not arrived, so the present position is not
        // the desk place.
        if (!drag.home)
            drag.home = engine::Point{object.x(), object.y()};
        // Caught on its way back: it stays in the hand.
        tweens_.cancel_all(object);
    }
    call(steps.on_pick_up);
}

void Dragging::release(engine::DisplayObject& object, Drag& drag, const DragSteps& steps) {
    auto& input = input_;
    if (input.focus() == &object)
        input.release_focus();
    drag.move_began = false;
    // Done before on_release, which may start the return tween: cancelling afterwards would stop
    // that one too.
    if (steps.returns_home)
        tweens_.cancel_all(object);
    call(steps.on_release);
}

void Dragging::follow_finger(engine::DisplayObject& object, const engine::TouchEvent& e) {
    const Drag* drag = object.data<Drag>();
    if (drag)
        object.set_position(e.x + drag->offset_x, e.y + drag->offset_y);
}

void Dragging::go_back(engine::DisplayObject& object, engine::TweenTo to,
                       std::function<void(engine::DisplayObject&)> when_back) {
    const Drag& drag = drag_of(object);
    // A target with either coordinate set is used as it stands, without the desk place.
    if (drag.home && !to.x && !to.y) {
        to.x = drag.home->x;
        to.y = drag.home->y;
    }
    engine::TweenOptions options{return_time_ms};
    options.on_complete = [when_back = std::move(when_back)](engine::DisplayObject& back) {
        // Cleared before when_back runs, so a later drag records its own starting place.
        if (Drag* d = back.data<Drag>())
            d->home.reset();
        if (when_back)
            when_back(back);
    };
    tweens_.to(object, to, std::move(options));
}

}  // namespace makeover
