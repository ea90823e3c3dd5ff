// Timers on the engine clock, checked once per frame: a timer fires at most once per frame.
#pragma once

#include <cstdint>
#include <exception>
#include <functional>
#include <memory>
#include <vector>

#include "engine/handle.hpp"

namespace engine {

class Timer;

struct TimerEvent {
    int count = 0;        // firings so far, this one included (1 for the first)
    Handle<Timer> timer;  // may be cancelled from the callback
};

class Timer {
  public:
    void cancel() { cancelled_ = true; }
    bool cancelled() const { return cancelled_; }
    int count() const { return count_; }
    Handle<Timer> handle() { return {this, life_}; }

  private:
    friend class Timers;
    double delay_ = 0, next_due_ = 0;
    int iterations_ = 1;  // 0: without end
    int count_ = 0;
    bool cancelled_ = false;
    std::function<void(const TimerEvent&)> on_timer_;
    Handle<void> owner_;
    bool has_owner_ = false;
    Lifeline life_;
};

class Timers {
  public:
    // Fires after delay ms, `iterations` times (0: until cancelled). A timer bound to an owner
    // (any handle) stops quietly once the owner has died.
    Handle<Timer> start(double delay_ms, std::function<void(const TimerEvent&)> on_timer,
                        int iterations = 1);
    template <class T>
    Handle<Timer> start_for(Handle<T> owner, double delay_ms,
                            std::function<void(const TimerEvent&)> on_timer, int iterations = 1) {
        auto h = start(delay_ms, std::move(on_timer), iterations);
        bind(h, Handle<void>(owner));
        return h;
    }
    void cancel(const Handle<Timer>& timer);
    void cancel_all();
    // Called once per frame with the clock's time; fires due timers in due order.
    void update(double now_ms);
    double now() const { return now_; }
    size_t active_count() const;
    // Timers bound to an owner that stopped because the owner died first, since the start.
    size_t orphaned_count() const { return orphaned_; }
    // Exceptions escaping a callback go here (the runtime's unhandled-error hook).
    std::function<void(std::exception_ptr)> on_error;

  private:
    void bind(const Handle<Timer>& timer, Handle<void> owner);
    void fire(Timer& timer);
    double now_ = 0;
    size_t orphaned_ = 0;
    std::vector<std::unique_ptr<Timer>> timers_;
};

}  // namespace engine
