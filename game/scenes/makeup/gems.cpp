/*
 * Places gems at random points over the head, removes the last one and lets the player drag them
 * without leaving the head. The gems are children of the scene's gems_group, whose child count
 * serves as the gem count for the limit in add_gem. A touch goes through Dragging, which calls
 * back into follow for each move.
 */
#include "game/scenes/makeup/gems.hpp"

#include <cmath>

#include "engine/engine.hpp"
#include "game/lib/drag.hpp"
#include "game/lib/effects.hpp"
#include "game/lib/helper_library.hpp"
#include "game/lib/render.hpp"
#include "game/names.hpp"

namespace makeover {

engine::DisplayObject* MakeupGems::add_gem(const std::string& picture) {
    engine::Group* gems = scene_.gems_group.get();
    engine::DisplayObject* head = scene_.head.get();
    if (!gems || !head || gems->child_count() >= static_cast<size_t>(scene_.max_gems))
        return nullptr;
    auto gem = ctx_.render.new_image(catalogues::makeup, picture);
    if (!gem)
        return nullptr;
    const engine::Bounds box = head->content_bounds();
    // A box narrower than 1 may hold no whole number: from 10.2 to 10.8 the range would run from
    // 11 down to 10. From 10.2 to 11.2 it is 11 to 11, which is valid.
    if (box.width() < 1 || box.height() < 1)
        return nullptr;
    auto& random = ctx_.random;
    const double x = static_cast<double>(random.integer(
        static_cast<int64_t>(std::ceil(box.x_min)), static_cast<int64_t>(std::floor(box.x_max))));
    const double y = static_cast<double>(random.integer(
        static_cast<int64_t>(std::ceil(box.y_min)), static_cast<int64_t>(std::floor(box.y_max))));
    // The point was drawn in content coordinates, while a gem's position is relative to its group.
    const engine::Point local = gems->content_to_local({x, y});
    gem->set_position(local.x, local.y);
    gem->attach<MakeupGem>();
    // The handler captures the context and the scene, not this, because the MakeupGems object may
    // be gone when the gem is touched.
    const SceneContext& ctx = ctx_;
    Makeup& scene = scene_;
    auto handle = gem->handle();
    gem->on_touch = [&ctx, &scene, handle](const engine::TouchEvent& e) {
        engine::DisplayObject* self = handle.get();
        return self ? MakeupGems(ctx, scene).gem_touch(*self, e) : true;
    };
    return gems->insert(std::move(gem));
}

void MakeupGems::remove_last_gem() {
    engine::Group* gems = scene_.gems_group.get();
    if (gems && gems->child_count() > 0)
        gems->destroy_child(gems->child_at(gems->child_count() - 1));
}

bool MakeupGems::gem_touch(engine::DisplayObject& gem, const engine::TouchEvent& e) {
    if (!gem.data<MakeupGem>())
        return true;
    DragSteps steps;
    // A gem stays where it is dropped.
    steps.returns_home = false;
    steps.on_pick_up = [this, &gem] {
        ctx_.effects.scale_and_return(gem, pulse_ms, pulse_scale, pulse_scale);
    };
    steps.on_move = [this, &gem](const engine::TouchEvent& move) { follow(gem, move); };
    return Dragging(ctx_.input, ctx_.tweens).touch(gem, e, steps);
}

// Moves the gem first and tests afterwards: if the step takes it off the head, it goes back to the
// position saved just before, so it stops at the edge.
void MakeupGems::follow(engine::DisplayObject& gem, const engine::TouchEvent& e) {
    auto* data = gem.data<MakeupGem>();
    engine::DisplayObject* head = scene_.head.get();
    if (!data || !has_collided(&gem, head))
        return;
    data->last_collided_x = gem.x();
    data->last_collided_y = gem.y();
    Dragging::follow_finger(gem, e);
    if (!has_collided(&gem, head))
        gem.set_position(data->last_collided_x, data->last_collided_y);
}

}  // namespace makeover
