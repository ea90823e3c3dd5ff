// Tweens of display properties, advanced once per frame. A tween whose object died stops quietly.
#pragma once

#include <exception>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "engine/display.hpp"
#include "engine/handle.hpp"

namespace engine {

enum class Easing { linear, in_quad, out_quad, in_out_quad };

// Target values; unset properties are left alone.
struct TweenTo {
    std::optional<double> x{}, y{}, alpha{}, rotation{}, x_scale{}, y_scale{}, width{}, height{};
};

class Tween {
  public:
    void cancel() { cancelled_ = true; }
    bool cancelled() const { return cancelled_; }
    Handle<Tween> handle() { return {this, life_}; }

  private:
    friend class Tweens;
    Handle<DisplayObject> target_;
    std::string target_name_;  // its catalogue key or file name, to name it once it is gone
    TweenTo to_, from_;
    double start_ = 0, duration_ = 0, delay_ = 0;
    bool started_ = false, cancelled_ = false, done_ = false, survives_cancel_all_ = false;
    Easing easing_ = Easing::linear;
    std::function<void(DisplayObject&)> on_complete_;
    Lifeline life_;
};

struct TweenOptions {
    double time = 500;  // ms
    double delay = 0;
    Easing easing = Easing::linear;
    std::function<void(DisplayObject&)> on_complete{};
    // Not stopped by cancel_all (the engine's own timing tweens, e.g. scene transitions).
    bool survives_cancel_all = false;
};

class Tweens {
  public:
    Handle<Tween> to(DisplayObject& target, TweenTo values, TweenOptions options);
    void cancel(const Handle<Tween>& tween);
    void cancel_all(const DisplayObject& target);
    // Every tween of `root` and of the objects under it (a view about to be destroyed).
    void cancel_all_under(const DisplayObject& root);
    void cancel_all();
    void update(double now_ms);
    // Sets the time new tweens start from without moving running ones: the frame loop sets it
    // first, so that a tween started by a timer starts at that frame's time.
    void set_now(double now_ms) { now_ = now_ms; }
    double now() const { return now_; }
    size_t active_count() const;
    // Tweens stopped because their object died while they still drove it (its owner destroyed
    // it without cancelling them), since the start: the automation driver's check.
    size_t orphaned_count() const { return orphaned_; }
    // The key or file name of the object the last of them drove ("" for one without).
    const std::string& last_orphan() const { return last_orphan_; }
    std::function<void(std::exception_ptr)> on_error;

  private:
    void step(Tween& tween);
    size_t orphaned_ = 0;
    std::string last_orphan_;
    double now_ = 0;
    std::vector<std::unique_ptr<Tween>> tweens_;
};

double ease(Easing easing, double t);  // t in 0..1

}  // namespace engine
