// A scene's backdrop on a screen taller than its picture (today's 20:9 phones): mirrored copies
// of the picture go on above and below it, so that the sky reaches the top of the glass and the
// floor its bottom instead of an empty band.
#pragma once

#include <string>

#include "engine/display.hpp"

namespace engine {
struct Screen;
}  // namespace engine

namespace makeover {

class Render;

// Which of the picture's edges a copy may continue: a desk standing on the floor goes on only
// downward.
enum class BleedEdges { top_and_bottom, bottom };

// Puts the copies, drawn by `render` from the catalogue's `name` record, into `group` just behind
// `backdrop` (a child of `group`), where the visible screen reaches past the picture's edges.
void bleed_backdrop_to_screen(const engine::Screen& screen, Render& render,
                              const std::string& catalogue, const std::string& name,
                              engine::Group& group, const engine::DisplayObject& backdrop,
                              BleedEdges edges = BleedEdges::top_and_bottom);

}  // namespace makeover
