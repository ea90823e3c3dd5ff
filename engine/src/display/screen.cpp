/*
 * Fits the content area into the screen's pixels at one uniform scale, from which the visible
 * content size, the origin and the image variant all follow.
 */
#include "engine/screen.hpp"

#include <algorithm>

namespace engine {

double Screen::pixel_scale() const {
    if (content_width <= 0 || content_height <= 0 || pixel_width <= 0 || pixel_height <= 0)
        return 1;
    // The smaller ratio keeps all content visible: 320 x 480 on 640 x 1136 gives min(2, 2.37) = 2,
    // a visible height of 568 and a y origin of -44.
    return std::min(pixel_width / content_width, pixel_height / content_height);
}

double Screen::actual_content_width() const {
    return pixel_width / pixel_scale();
}
double Screen::actual_content_height() const {
    return pixel_height / pixel_scale();
}
double Screen::screen_origin_x() const {
    return -(actual_content_width() - content_width) / 2;
}
double Screen::screen_origin_y() const {
    return -(actual_content_height() - content_height) / 2;
}

std::string Screen::image_suffix() const {
    const double s = pixel_scale();
    return std::string(s >= 3 ? image_suffixes[1] : s >= 1.5 ? image_suffixes[0] : "");
}

int Screen::image_divisor() const {
    const double s = pixel_scale();
    return s >= 3 ? 4 : s >= 1.5 ? 2 : 1;
}

}  // namespace engine
