/*
 * Fills in the engine's screen description: the pixel size is stored as given, and each content
 * dimension is computed from both pixel dimensions.
 */
#include "game/config.hpp"

#include "game/lib/render_setup.hpp"

namespace makeover {

engine::Screen Config::make_screen(int pixel_width, int pixel_height) {
    engine::Screen screen;
    screen.pixel_width = pixel_width;
    screen.pixel_height = pixel_height;
    screen.content_width = RenderSetup::compute_content_width(pixel_width, pixel_height);
    screen.content_height = RenderSetup::compute_content_height(pixel_width, pixel_height);
    return screen;
}

}  // namespace makeover
