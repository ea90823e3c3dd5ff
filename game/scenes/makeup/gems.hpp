// Gems on the model's face: added from the side menu at random places on the head, taken off
// last-first, and dragged about while they still meet the head.
#pragma once

#include <string>

#include "engine/display.hpp"
#include "engine/events.hpp"
#include "game/scenes/makeup/makeup.hpp"

namespace makeover {

// Carried by a gem: where it last met the head during a drag.
struct MakeupGem : engine::ObjectData {
    double last_collided_x = 0, last_collided_y = 0;
};

class MakeupGems {
  public:
    static constexpr double pulse_ms = 400;
    static constexpr double pulse_scale = 1.2;

    MakeupGems(const SceneContext& ctx, Makeup& scene) : ctx_(ctx), scene_(scene) {}

    // The gem picture ("gem_accessory_<n>"), or null when the face holds `max_gems` already.
    engine::DisplayObject* add_gem(const std::string& picture);
    void remove_last_gem();
    bool gem_touch(engine::DisplayObject& gem, const engine::TouchEvent& e);

  private:
    void follow(engine::DisplayObject& gem, const engine::TouchEvent& e);

    const SceneContext& ctx_;
    Makeup& scene_;
};

}  // namespace makeover
