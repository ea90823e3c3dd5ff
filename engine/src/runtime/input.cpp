#include "engine/input.hpp"

#include <cmath>
#include <exception>

#include "hit_order.hpp"

namespace engine {

Input::Input(Stage& stage) : stage_(stage) {}

Group& Input::root() const {
    if (dispatch_root)
        if (Group* g = dispatch_root())
            return *g;
    return stage_;
}

void Input::set_focus(DisplayObject* object) {
    // A focus lasts for the current touch only.
    if (object && down_)
        focus_ = object->handle();
    else
        focus_.reset();
}

void Input::touch(TouchPhase phase, double x, double y, int id, double time_ms) {
    if (on_touch_seen)
        on_touch_seen(phase);
    const bool began = phase == TouchPhase::began;
    const bool ending = phase == TouchPhase::ended || phase == TouchPhase::cancelled;
    if (began && down_ && id == active_id_)
        abandon_touch(time_ms);
    if (began ? down_ : (!down_ || id != active_id_))
        return;  // another finger, or the rest of a touch that was never let in
    const bool is_blocked = is_blocked_now();
    if (began && is_blocked)
        return;
    if (began)
        start_touch(x, y, id, time_ms);
    if (std::hypot(x - start_x_, y - start_y_) > tap_distance)
        moved_beyond_tap_ = true;

    TouchEvent e{phase, x, y, start_x_, start_y_, id, time_ms, nullptr};
    if (is_blocked) {
        // Only the object holding the touch hears how it ends, so it can let go.
        if (ending)
            deliver_to_focus(e);
    } else if (focus_) {
        deliver_to_focus(e);
    } else {
        dispatch_touch(e);
    }

    const bool tap = phase == TouchPhase::ended && !is_blocked && !moved_beyond_tap_ &&
                     time_ms - start_time_ <= tap_time_ms;
    if (ending)
        end_touch();
    // The ended handler may have started a transition: then the tap is dropped too.
    if (tap && !is_blocked_now())
        dispatch_tap(TapEvent{x, y, 1, time_ms, nullptr});
    stage_.collect();
}

bool Input::is_blocked_now() const {
    return blocked && blocked();
}

void Input::start_touch(double x, double y, int id, double time_ms) {
    down_ = true;
    moved_beyond_tap_ = false;
    active_id_ = id;
    start_x_ = x;
    start_y_ = y;
    start_time_ = time_ms;
    focus_.reset();
}

// The same finger starting again means its end was lost (a release outside the window): the
// holder of the old touch hears it cancelled.
void Input::abandon_touch(double time_ms) {
    TouchEvent e{TouchPhase::cancelled,
                 start_x_,
                 start_y_,
                 start_x_,
                 start_y_,
                 active_id_,
                 time_ms,
                 nullptr};
    deliver_to_focus(e);
    end_touch();
}

void Input::end_touch() {
    down_ = false;
    focus_.reset();
}

namespace {

template <class Event>
bool call(const std::function<bool(const Event&)>& listener, const Event& e,
          const std::function<void(std::exception_ptr)>& on_error) {
    // A copy: the handler may replace or clear its own listener.
    auto fn = listener;
    try {
        return fn(e);
    } catch (...) {
        if (on_error)
            on_error(std::current_exception());
        return true;  // a failed handler ends this event's dispatch
    }
}

template <class Event, class Listener>
bool dispatch(Group& root, Event e, Listener listener,
              const std::function<void(std::exception_ptr)>& on_error) {
    for (auto& handle : objects_under(root, Point{e.x, e.y})) {
        DisplayObject* o = handle.get();
        if (!o || !(o->*listener) || !attached_to(*o, root))
            continue;
        e.target = o;
        if (call(o->*listener, e, on_error))
            return true;
    }
    return false;
}

}  // namespace

void Input::deliver_to_focus(TouchEvent e) {
    DisplayObject* o = focus_.get();
    if (!o || !o->on_touch)
        return;
    e.target = o;
    call(o->on_touch, e, on_error);
}

bool Input::dispatch_touch(const TouchEvent& e) {
    return dispatch(root(), e, &DisplayObject::on_touch, on_error);
}

bool Input::dispatch_tap(const TapEvent& e) {
    return dispatch(root(), e, &DisplayObject::on_tap, on_error);
}

}  // namespace engine
