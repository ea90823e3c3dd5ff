// Touch dispatch: front-to-back hit testing, consumption, focus (capture), taps.
#pragma once

#include <exception>
#include <functional>

#include "engine/display.hpp"
#include "engine/events.hpp"

namespace engine {

class Input {
  public:
    explicit Input(Stage& stage);

    // Raw touch from the back end or the driver (content units). While one touch is down,
    // others are ignored. Touches are dropped while `blocked` answers true (transitions), but
    // the object holding the focus still hears its touch end, so it can let go.
    void touch(TouchPhase phase, double x, double y, int id, double time_ms);

    // Every later event of the current touch goes to `object`, wherever the finger is.
    void set_focus(DisplayObject* object);
    void release_focus() { set_focus(nullptr); }
    DisplayObject* focus() const { return focus_.get(); }

    // Only objects under this root take part (the top overlay when one is shown); null: stage.
    std::function<Group*()> dispatch_root;
    std::function<bool()> blocked;
    std::function<void(std::exception_ptr)> on_error;
    // Told of every raw touch before it is dispatched, blocked or not (a player is active).
    std::function<void(TouchPhase)> on_touch_seen;
    // A touch that never strays further than this distance (content units) from its start and
    // ends within this time of it is a tap; the tap follows the touch's ended event.
    double tap_distance = 10;
    double tap_time_ms = 500;

    bool touch_down() const { return down_; }

  private:
    bool dispatch_touch(const TouchEvent& e);
    bool dispatch_tap(const TapEvent& e);
    void deliver_to_focus(TouchEvent e);
    bool is_blocked_now() const;
    void start_touch(double x, double y, int id, double time_ms);
    void end_touch();
    void abandon_touch(double time_ms);
    Group& root() const;
    Stage& stage_;
    Handle<DisplayObject> focus_;
    bool down_ = false;
    bool moved_beyond_tap_ = false;
    int active_id_ = 0;
    double start_x_ = 0, start_y_ = 0, start_time_ = 0;
};

}  // namespace engine
