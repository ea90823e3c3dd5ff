/*
 * Runs the hint hand on two timers: one waits for a quiet spell, the other animates the hand while
 * it is up. offer and touched restart the wait; when it ends, idle_ended asks the scene's callback
 * for a gesture, and show puts the picture into the view. step then poses the hand by the time
 * elapsed until the showing is over or the scene is covered, when it hides the hand and waits
 * again.
 */
#include "game/lib/hint_hand.hpp"

#include <algorithm>
#include <cmath>
#include <numbers>
#include <utility>

#include "engine/platform.hpp"
#include "engine/scenes.hpp"
#include "engine/screen.hpp"
#include "game/lib/ads_library.hpp"
#include "game/lib/dialogs.hpp"
#include "game/lib/render.hpp"
#include "game/names.hpp"

namespace makeover {

namespace {

constexpr double pressed_scale = 0.84;
constexpr double tap_dip = 4;  // units the hand sinks as it presses

// Slow at both ends: 0 gives 0, 0.25 gives about 0.16, 0.5 gives 0.5 and 1 gives 1.
double ease_in_out(double u) {
    u = std::clamp(u, 0.0, 1.0);
    return u * u * (3 - 2 * u);
}

}  // namespace

HintHand::HintHand(bool enabled, Render& render, const Dialogs& dialogs, engine::Scenes& scenes,
                   const engine::Platform& platform, engine::Timers& timers,
                   const engine::Screen& screen)
    : enabled_(enabled),
      render_(render),
      dialogs_(dialogs),
      scenes_(scenes),
      platform_(platform),
      timers_(timers),
      screen_(screen) {}

void HintHand::offer(engine::Group& view, std::function<std::optional<HintGesture>()> next) {
    if (!enabled_)
        return;
    // Takes down a hand still up for the earlier view before the view and callback are replaced.
    hide();
    view_ = view.handle_as<engine::Group>();
    next_ = std::move(next);
    wait(idle_time);
}

void HintHand::touched(engine::TouchPhase phase) {
    if (!enabled_)
        return;
    hide();
    // Any phase but began and moved counts as the finger lifted. While it is down no idle timer
    // runs, so a long hold is not taken for idleness.
    finger_down_ = phase == engine::TouchPhase::began || phase == engine::TouchPhase::moved;
    if (finger_down_)
        timers_.cancel(idle_timer_);
    else
        wait(idle_time);
}

void HintHand::ad_event(const AdEvent& event) {
    if (event.type != "interstitial")
        return;
    // std::exchange clears the flag and tells whether it was set, so an "error" with no ad on
    // screen, or a second "closed", does not restart the wait. With a finger down, the wait is
    // left to the lift in touched.
    if (event.phase == "shown")
        interstitial_ = true;
    else if ((event.phase == "closed" || event.phase == "error") &&
             std::exchange(interstitial_, false) && !finger_down_)
        wait(idle_time);  // the scene below is new to the child: the whole idle time again
}

void HintHand::wait(double ms) {
    // The old timer goes first, so that at most one wait is pending.
    timers_.cancel(idle_timer_);
    if (!view_.get())
        return;
    // Bound to the view: a scene that has gone shows nothing.
    idle_timer_ = timers_.start_for(view_, ms, [this](const engine::TimerEvent&) { idle_ended(); });
}

void HintHand::idle_ended() {
    if (finger_down_ || showing())
        return;
    const double now = timers_.now();
    // Waits only for what is left of the pause: 3000 ms if the last hand went 7000 ms ago. The end
    // of that wait comes back here and checks everything again.
    if (last_end_ && now < *last_end_ + pause_time) {
        wait(*last_end_ + pause_time - now);
        return;
    }
    // The callback is not asked while the scene is covered; that case and a callback without a
    // gesture both lead to the short retry.
    const std::optional<HintGesture> gesture =
        scene_uncovered() && next_ ? next_() : std::optional<HintGesture>();
    if (!gesture) {
        wait(retry_time);
        return;
    }
    show(*gesture);
}

bool HintHand::scene_uncovered() const {
    const engine::Scene* current = scenes_.current();
    // Comparing the views keeps an earlier scene's hint from coming up once another scene is
    // current.
    return current && current->view() == view_.get() && !scenes_.transitioning() &&
           !dialogs_.dialog_shown() && !platform_.alert_open() && !interstitial_;
}

void HintHand::show(const HintGesture& gesture) {
    engine::Group* view = view_.get();
    auto hand = render_.new_image(catalogues::misc, picture);
    if (!view || !hand) {
        wait(idle_time);
        return;
    }
    gesture_ = gesture;
    hand->key = picture;
    // With the anchor on the fingertip, set_position places the tip itself on the target, and
    // scaling shrinks or mirrors the hand around it.
    hand->set_anchor(tip_x, tip_y);
    hand->set_in_captures(false);  // never in the game's pictures of itself
    shown_at_ = timers_.now();
    // Posed before it is inserted, so that it joins the view fully transparent and in place.
    pose(*hand, 0);
    engine::DisplayObject* shown = view->insert(std::move(hand));
    hand_ = shown->handle();
    step_timer_ = timers_.start_for(
        hand_, step_time, [this](const engine::TimerEvent&) { step(); }, 0);
}

double HintHand::duration() const {
    // A tap showing lasts 2 * 250 + 2 * 700 = 1900 ms, a drag showing 2 * 250 + 2 * (2 * 200 +
    // 900) = 3100 ms.
    const double cycle = gesture_.to ? 2 * press_time + move_time : tap_time;
    return 2 * fade_time + repeats * cycle;
}

void HintHand::step() {
    engine::DisplayObject* hand = hand_.get();
    if (!hand)
        return;
    const double t = timers_.now() - shown_at_;
    // A dialog or an ad that came meanwhile ends the showing.
    if (t >= duration() || !scene_uncovered()) {
        hide();
        wait(idle_time);
        return;
    }
    pose(*hand, t);
}

// Everything is worked out from `t` and the gesture, with nothing carried over from the last step,
// so late or skipped steps do not make the animation drift.
void HintHand::pose(engine::DisplayObject& hand, double t) const {
    const double total = duration();
    double alpha = 1, press = 0;
    engine::Point at = gesture_.at;
    if (t < fade_time)
        alpha = t / fade_time;
    else if (t > total - fade_time)
        alpha = std::max(0.0, (total - t) / fade_time);
    // Time within the gestures proper. It stays at 0 during the fade-in and at its end during the
    // fade-out, so the hand rests while it fades.
    const double u = std::clamp(t - fade_time, 0.0, total - 2 * fade_time);
    if (gesture_.to) {
        // Press, move to the end while pressed, let go; then from the start again.
        const double cycle = 2 * press_time + move_time;
        const double c = std::fmod(u, cycle);
        // At the very end fmod wraps to 0, which would throw the hand back to the start; this
        // keeps it at the drag's end, let go, while it fades out. The tolerance absorbs rounding.
        const bool last_end = u >= repeats * cycle - 1e-9;
        if (last_end || c >= press_time + move_time) {
            at = *gesture_.to;
            press = last_end ? 0 : 1 - (c - press_time - move_time) / press_time;
        } else if (c >= press_time) {
            // At c = 650 this is (650 - 200) / 900 = 0.5, half the way.
            const double k = ease_in_out((c - press_time) / move_time);
            at = {gesture_.at.x + (gesture_.to->x - gesture_.at.x) * k,
                  gesture_.at.y + (gesture_.to->y - gesture_.at.y) * k};
            press = 1;
        } else {
            press = c / press_time;
        }
    } else {
        // Two presses, each down and up again.
        const double c = std::fmod(u, tap_time) / tap_time;
        // The sine is 0 at both ends of a tap and 1 in its middle, 350 ms in.
        press = u >= repeats * tap_time ? 0 : std::sin(c * std::numbers::pi);
    }
    const double scale = 1 - (1 - pressed_scale) * press;
    // The hand points up from below-right of its tip; near the right edge it turns to point from
    // below-left, and near the bottom from above, so that it stays on screen.
    const double w = hand.width(), h = hand.height();
    const double right = screen_.screen_origin_x() + screen_.actual_content_width();
    const double bottom = screen_.screen_origin_y() + screen_.actual_content_height();
    // The flip is chosen from the farther of a drag's two ends, so that the hand does not turn
    // over on the way.
    double far_x = gesture_.at.x, far_y = gesture_.at.y;
    if (gesture_.to) {
        far_x = std::max(far_x, gesture_.to->x);
        far_y = std::max(far_y, gesture_.to->y);
    }
    // A hand 100 wide reaches 70 to the right of its tip. If that passes the edge, the negative
    // scale mirrors it.
    const double flip_x = far_x + w * (1 - tip_x) > right ? -1 : 1;
    const double flip_y = far_y + h * (1 - tip_y) > bottom ? -1 : 1;
    // The dip turns with the flip, so that a hand mirrored upwards moves up as it presses.
    hand.set_position(at.x, at.y + tap_dip * press * flip_y);
    hand.set_scale(flip_x * scale, flip_y * scale);
    hand.set_alpha(alpha);
}

void HintHand::hide() {
    timers_.cancel(step_timer_);
    // The end time is noted only when a hand was really up; hiding nothing must not start the
    // pause anew.
    if (engine::DisplayObject* hand = hand_.get()) {
        hand->remove_self();
        last_end_ = timers_.now();
    }
    hand_.reset();
}

nlohmann::ordered_json HintHand::dump() const {
    nlohmann::ordered_json shown = nullptr;
    if (showing()) {
        shown = {{"at", {gesture_.at.x, gesture_.at.y}}};
        if (gesture_.to)
            shown["to"] = {gesture_.to->x, gesture_.to->y};
    }
    return {{"enabled", enabled_}, {"shown", shown}};
}

}  // namespace makeover
