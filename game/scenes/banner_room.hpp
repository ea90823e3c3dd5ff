// The room a play scene leaves at the top of the screen: the banner (in the free flavour) and the
// top menu's row below it. The face and the side menu stay clear of both at every aspect.
#pragma once

#include <limits>

#include "engine/display.hpp"
#include "game/scenes/scene_context.hpp"

namespace makeover {

// The lowest edge of the top row (the menu button and the arrows, with their touch areas), at
// the lowest place the row takes in this flavour: below the banner's room where one may load.
[[nodiscard]] double top_row_bottom(const SceneContext& ctx);

// Where a banner may take the top of the screen, moves `model` down so that `face` starts
// below the banner's room; elsewhere leaves it where its catalogue put it.
void keep_face_below_banner(const SceneContext& ctx, engine::DisplayObject& model,
                            const engine::DisplayObject& face);

// Moves the side menu (its y is free: it slides along x) so that its frame starts below the
// top row, and where its frame would then reach below `lowest` (less the same gap), draws it
// just small enough to end there (the dress-up category bar on a short screen).
void keep_side_menu_below_top_row(const SceneContext& ctx, engine::Group& menu,
                                  double lowest = std::numeric_limits<double>::infinity());

}  // namespace makeover
