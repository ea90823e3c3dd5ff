// A hand that shows a child who cannot read what to try next. After a few seconds without a touch
// in a play scene it fades in over what the scene names (a tool to drag to the face, a tray or a
// button to tap), shows the gesture twice and fades out; it goes at the next touch. It never
// shows while a dialog, an alert, an interstitial or a scene change is on screen, and it comes
// again only after a pause. A build setting switches it off.
#pragma once

#include <functional>
#include <memory>
#include <optional>
#include <string>

#include <nlohmann/json.hpp>

#include "engine/display.hpp"
#include "engine/events.hpp"
#include "engine/geometry.hpp"
#include "engine/handle.hpp"
#include "engine/timers.hpp"

namespace engine {
class Platform;
class Scenes;
struct Screen;
}  // namespace engine

namespace makeover {

class Dialogs;
class Render;
struct AdEvent;

// What the hand shows: a press on a point, or a drag from it to another.
struct HintGesture {
    engine::Point at;
    std::optional<engine::Point> to;  // a drag's end; none: a tap
};

class HintHand {
  public:
    static constexpr double idle_time = 6000;    // ms without a touch before the hand comes
    static constexpr double pause_time = 10000;  // ms at least from one showing's end to the next
    static constexpr double retry_time = 1000;   // ms before looking again while it cannot show
    static constexpr double fade_time = 250, press_time = 200, move_time = 900, tap_time = 700;
    static constexpr int repeats = 2;
    static constexpr double step_time = 1000.0 / 60;  // one animation step a frame
    static constexpr const char* picture = "hint_hand";
    // Where the fingertip lies in the picture, as a fraction of its size.
    static constexpr double tip_x = 0.3, tip_y = 0.06;

    HintHand(bool enabled, Render& render, const Dialogs& dialogs, engine::Scenes& scenes,
             const engine::Platform& platform, engine::Timers& timers,
             const engine::Screen& screen);

    bool enabled() const { return enabled_; }
    // A play scene's view offers its hints while it lives: `next` answers what to show now
    // (none: nothing). The idle time starts again.
    void offer(engine::Group& view, std::function<std::optional<HintGesture>()> next);
    // Every touch of the screen, before it is dispatched: the hand goes, and the idle time
    // starts again when the finger is lifted.
    void touched(engine::TouchPhase phase);
    // The ad network's events: no hand while an interstitial is on screen.
    void ad_event(const AdEvent& event);

    bool showing() const { return hand_.get() != nullptr; }
    // For the driver's dump: whether it is on, and the gesture shown now (null: none).
    nlohmann::ordered_json dump() const;

  private:
    void wait(double ms);
    void idle_ended();
    // Whether the offering scene is shown alone, with nothing over it.
    bool scene_uncovered() const;
    void show(const HintGesture& gesture);
    void step();
    // The hand's place, alpha and press at `t` ms into the showing.
    void pose(engine::DisplayObject& hand, double t) const;
    double duration() const;
    void hide();

    const bool enabled_;
    Render& render_;
    const Dialogs& dialogs_;
    engine::Scenes& scenes_;
    const engine::Platform& platform_;
    engine::Timers& timers_;
    const engine::Screen& screen_;
    engine::Handle<engine::Group> view_;
    std::function<std::optional<HintGesture>()> next_;
    engine::Handle<engine::Timer> idle_timer_, step_timer_;
    engine::Handle<engine::DisplayObject> hand_;
    HintGesture gesture_;
    double shown_at_ = 0;
    std::optional<double> last_end_;  // when the last showing ended
    bool finger_down_ = false, interstitial_ = false;
};

}  // namespace makeover
