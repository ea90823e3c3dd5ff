// Dragging a desk object with the finger: the object captures the touch on the first move and
// follows the finger from where it was caught; on release it goes back to its desk place in
// 300 ms. An object caught on its way back keeps the desk place it first left from, so it never
// comes to rest where it was caught. What differs per object comes in as steps.
#pragma once

#include <functional>
#include <optional>

#include "engine/display.hpp"
#include "engine/events.hpp"
#include "engine/geometry.hpp"
#include "engine/tweens.hpp"

namespace engine {
class Input;
}

namespace makeover {

// The drag state, hung on the dragged object.
struct Drag : engine::ObjectData {
    bool move_began = false;
    double offset_x = 0, offset_y = 0;
    std::optional<engine::Point> home;  // the desk place, kept until the object is back
};

struct DragSteps {
    // Objects that stay where they are dropped (gems) have no desk place and keep their tweens.
    bool returns_home = true;
    std::function<void()> on_began;    // the touch went down
    std::function<void()> on_pick_up;  // the first move, once the touch is captured
    // Every move; when empty, the object follows the finger.
    std::function<void(const engine::TouchEvent&)> on_move;
    // The touch ended or was cancelled (also without a move), its capture released.
    std::function<void()> on_release;
};

class Dragging {
  public:
    static constexpr double return_time_ms = 300;

    Dragging(engine::Input& input, engine::Tweens& tweens) : input_(input), tweens_(tweens) {}

    // One touch event of a dragged object; every event is consumed.
    bool touch(engine::DisplayObject& object, const engine::TouchEvent& e, const DragSteps& steps);
    // Moves the object after the finger, keeping the offset from where it was caught.
    static void follow_finger(engine::DisplayObject& object, const engine::TouchEvent& e);
    // Tweens the object back in 300 ms: to its desk place unless `to` says where, with the other
    // values of `to` (a rotation, an alpha); `when_back` runs on arrival, the place forgotten.
    void go_back(engine::DisplayObject& object, engine::TweenTo to,
                 std::function<void(engine::DisplayObject&)> when_back = {});

  private:
    void pick_up(engine::DisplayObject& object, Drag& drag, const engine::TouchEvent& e,
                 const DragSteps& steps);
    void release(engine::DisplayObject& object, Drag& drag, const DragSteps& steps);

    engine::Input& input_;
    engine::Tweens& tweens_;
};

}  // namespace makeover
