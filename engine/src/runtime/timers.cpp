#include "engine/timers.hpp"

#include <algorithm>
#include <exception>

namespace engine {

Handle<Timer> Timers::start(double delay_ms, std::function<void(const TimerEvent&)> on_timer,
                            int iterations) {
    auto timer = std::make_unique<Timer>();
    timer->delay_ = std::max(0.0, delay_ms);
    timer->next_due_ = now_ + timer->delay_;
    timer->iterations_ = std::max(0, iterations);
    timer->on_timer_ = std::move(on_timer);
    timers_.push_back(std::move(timer));
    return timers_.back()->handle();
}

void Timers::bind(const Handle<Timer>& timer, Handle<void> owner) {
    if (Timer* t = timer.get()) {
        t->owner_ = std::move(owner);
        t->has_owner_ = true;
    }
}

void Timers::cancel(const Handle<Timer>& timer) {
    if (Timer* t = timer.get())
        t->cancel();
}

void Timers::cancel_all() {
    for (auto& t : timers_)
        t->cancel();
}

size_t Timers::active_count() const {
    return std::count_if(timers_.begin(), timers_.end(),
                         [](const auto& t) { return !t->cancelled(); });
}

void Timers::update(double now_ms) {
    now_ = now_ms;
    // Timers started by a callback below wait for the next frame.
    std::vector<Timer*> due;
    for (auto& t : timers_)
        if (!t->cancelled() && t->next_due_ <= now_)
            due.push_back(t.get());
    std::stable_sort(due.begin(), due.end(),
                     [](const Timer* a, const Timer* b) { return a->next_due_ < b->next_due_; });

    for (Timer* t : due) {
        if (t->has_owner_ && t->owner_.expired()) {
            ++orphaned_;
            t->cancel();
        }
        if (t->cancelled())
            continue;
        fire(*t);
    }
    std::erase_if(timers_, [](const auto& t) { return t->cancelled(); });
}

void Timers::fire(Timer& t) {
    ++t.count_;
    const bool last = t.iterations_ != 0 && t.count_ >= t.iterations_;
    // Keep the rhythm of the delay, but a timer that fell behind (short delays, long frames)
    // starts again from now instead of firing to catch up.
    t.next_due_ += t.delay_;
    if (t.next_due_ <= now_)
        t.next_due_ = now_ + t.delay_;
    TimerEvent event{t.count_, t.handle()};
    // The callback may replace itself through the timer; run a copy.
    auto callback = t.on_timer_;
    try {
        if (callback)
            callback(event);
    } catch (...) {
        if (on_error)
            on_error(std::current_exception());
    }
    if (last)
        t.cancel();
}

}  // namespace engine
