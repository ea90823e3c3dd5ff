/*
 * Moves properties of display objects over time. Tweens::to queues a tween; update steps the
 * queued ones in order, then erases those cancelled or done. A property takes part when its
 * optional in TweenTo is set, and pointers to those members let one loop serve reading, blending
 * and writing. Targets are held by handle, so an object may die while its tween is still queued.
 */
#include "engine/tweens.hpp"

#include <algorithm>

namespace engine {

double ease(Easing easing, double t) {
    t = std::clamp(t, 0.0, 1.0);
    switch (easing) {
        case Easing::linear:
            return t;
        case Easing::in_quad:
            return t * t;
        case Easing::out_quad:
            return t * (2 - t);
        case Easing::in_out_quad:
            // The two halves meet at t = 0.5, where this one gives -1 + 3 * 0.5 = 0.5, the same as
            // 2 * t * t.
            return t < 0.5 ? 2 * t * t : -1 + (4 - 2 * t) * t;
    }
    return t;
}

namespace {

// Runs `fn` on every property set in `values`, with the matching member of the other records.
template <class Fn>
void for_each_property(const TweenTo& values, Fn&& fn) {
    using Member = std::optional<double> TweenTo::*;
    static constexpr Member members[] = {&TweenTo::x,        &TweenTo::y,       &TweenTo::alpha,
                                         &TweenTo::rotation, &TweenTo::x_scale, &TweenTo::y_scale,
                                         &TweenTo::width,    &TweenTo::height};
    for (Member m : members)
        if (values.*m)
            fn(m);
}

double read(const DisplayObject& o, std::optional<double> TweenTo::*m) {
    if (m == &TweenTo::x)
        return o.x();
    if (m == &TweenTo::y)
        return o.y();
    if (m == &TweenTo::alpha)
        return o.alpha();
    if (m == &TweenTo::rotation)
        return o.rotation();
    if (m == &TweenTo::x_scale)
        return o.x_scale();
    if (m == &TweenTo::y_scale)
        return o.y_scale();
    if (m == &TweenTo::width)
        return o.width();
    return o.height();
}

void write(DisplayObject& o, std::optional<double> TweenTo::*m, double v) {
    if (m == &TweenTo::x)
        o.set_x(v);
    else if (m == &TweenTo::y)
        o.set_y(v);
    else if (m == &TweenTo::alpha)
        o.set_alpha(v);
    else if (m == &TweenTo::rotation)
        o.set_rotation(v);
    else if (m == &TweenTo::x_scale)
        o.set_x_scale(v);
    else if (m == &TweenTo::y_scale)
        o.set_y_scale(v);
    else if (m == &TweenTo::width)
        o.set_width(v);
    else
        o.set_height(v);
}

}  // namespace

Handle<Tween> Tweens::to(DisplayObject& target, TweenTo values, TweenOptions options) {
    auto tween = std::make_unique<Tween>();
    tween->target_ = target.handle();
    tween->target_name_ = target.key.empty() ? target.file_name : target.key;
    tween->to_ = values;
    tween->duration_ = std::max(0.0, options.time);
    tween->delay_ = std::max(0.0, options.delay);
    // now_ is the time of the last update, so a tween made between frames counts its delay from
    // that frame.
    tween->start_ = now_ + tween->delay_;
    tween->easing_ = options.easing;
    tween->on_complete_ = std::move(options.on_complete);
    tween->survives_cancel_all_ = options.survives_cancel_all;
    tweens_.push_back(std::move(tween));
    return tweens_.back()->handle();
}

void Tweens::cancel(const Handle<Tween>& tween) {
    if (Tween* t = tween.get())
        t->cancel();
}

void Tweens::cancel_all(const DisplayObject& target) {
    for (auto& t : tweens_)
        if (t->target_.same(&target) && !t->survives_cancel_all_)
            t->cancel();
}

void Tweens::cancel_all_under(const DisplayObject& root) {
    for (auto& t : tweens_) {
        if (t->survives_cancel_all_)
            continue;
        // Climbs from the target to its ancestors, so a tween on root itself is cancelled too. A
        // dead target ends the walk at once; its tween is left for step to count as orphaned.
        for (const DisplayObject* o = t->target_.get(); o; o = o->parent())
            if (o == &root) {
                t->cancel();
                break;
            }
    }
}

void Tweens::cancel_all() {
    for (auto& t : tweens_)
        if (!t->survives_cancel_all_)
            t->cancel();
}

size_t Tweens::active_count() const {
    return std::count_if(tweens_.begin(), tweens_.end(), [](const auto& t) {
        return !t->cancelled() && !t->done_ && !t->target_.expired();
    });
}

void Tweens::update(double now_ms) {
    now_ = now_ms;
    // Tweens started by an on_complete below begin with the next frame.
    const size_t count = tweens_.size();
    // An on_complete may append to tweens_ and make it reallocate, so the loop goes by index; the
    // Tween objects sit behind unique_ptr and stay where they are.
    for (size_t i = 0; i < count; ++i)
        step(*tweens_[i]);
    std::erase_if(tweens_, [](const auto& t) { return t->cancelled() || t->done_; });
}

void Tweens::step(Tween& t) {
    if (t.cancelled() || t.done_)
        return;
    DisplayObject* target = t.target_.get();
    if (!target) {
        ++orphaned_;
        last_orphan_ = t.target_name_;
        t.cancel();
        return;
    }
    if (now_ < t.start_)
        return;
    // Start values are read on the first step after the delay, not in to, so the motion begins
    // from wherever the object stands by then.
    if (!t.started_) {
        t.started_ = true;
        for_each_property(t.to_, [&](auto m) { t.from_.*m = read(*target, m); });
    }
    // With a start of 100 and a duration of 200, now_ = 150 gives 0.25. A zero duration counts as
    // finished, which also avoids dividing by zero.
    const double progress = t.duration_ > 0 ? (now_ - t.start_) / t.duration_ : 1.0;
    const double k = ease(t.easing_, progress);
    for_each_property(t.to_, [&](auto m) {
        const double from = *(t.from_.*m), to = *(t.to_.*m);
        // The last step writes the end value itself, so no rounding from the blend remains.
        write(*target, m, progress >= 1 ? to : from + (to - from) * k);
    });
    if (progress < 1)
        return;
    // Set before the callback runs, so an active_count made inside it no longer includes this
    // tween.
    t.done_ = true;
    auto on_complete = std::move(t.on_complete_);
    try {
        if (on_complete)
            on_complete(*target);
    } catch (...) {
        if (on_error)
            on_error(std::current_exception());
    }
}

}  // namespace engine
