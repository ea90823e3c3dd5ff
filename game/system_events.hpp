// The suspend, resume and exit handler of start-up: every party that keeps something across a
// suspend (the paint canvases, the settings) listens to the system's events through it.
#pragma once

#include <functional>

#include "engine/events.hpp"
#include "game/lib/subscribers.hpp"

namespace makeover {

class SystemEvents {
  public:
    // `hook`: the engine's system-event hook, which attach_system_event_handlers takes.
    explicit SystemEvents(std::function<void(const engine::SystemEvent&)>& hook) : hook_(hook) {}

    Subscribers<const engine::SystemEvent&> listeners;

    void attach_system_event_handlers() {
        hook_ = [this](const engine::SystemEvent& e) { listeners(e); };
    }

  private:
    std::function<void(const engine::SystemEvent&)>& hook_;
};

}  // namespace makeover
