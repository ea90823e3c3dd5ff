/*
 * Derives the content size from the pixel size by fixing one side, 400 wide for tall screens or
 * 600 high for wide ones, and scaling the other in whole-number arithmetic, rounded up.
 */
#include "game/lib/render_setup.hpp"

#include <algorithm>

namespace makeover {

namespace {

// ceil(a / b) for positive whole numbers, exact where a real division would round 450 to 451.
long long ceil_div(long long a, long long b) {
    // Adding b - 1 carries any remainder over to the next whole number: 7 by 3 gives 9 / 3 = 3,
    // while 6 by 3 gives 8 / 3 = 2.
    return (a + b - 1) / b;
}

}  // namespace

RenderSetup::RenderSetup(const engine::Screen& screen) : screen_(screen) {
    // Without a width the ratio keeps its default of 1.
    if (screen.pixel_width > 0)
        aspect_ratio = double(screen.pixel_height) / screen.pixel_width;
}

int RenderSetup::compute_content_width(int pixel_width, int pixel_height) {
    // Raising both to at least 1 rules out division by zero, and the wide type keeps the products
    // below from overflowing int.
    const long long w = std::max(pixel_width, 1), h = std::max(pixel_height, 1);
    // aspect > 1.5 exactly when 2h > 3w
    if (2 * h > 3 * w)
        return 400;
    // 768 by 1024 gives 460800 / 1024 = 450.
    return int(ceil_div(600 * w, h));
}

int RenderSetup::compute_content_height(int pixel_width, int pixel_height) {
    const long long w = std::max(pixel_width, 1), h = std::max(pixel_height, 1);
    if (2 * h < 3 * w)
        return 600;
    // 1080 by 1920 gives 711.1, rounded up to 712. At a ratio of exactly 1.5 both functions
    // divide, and the results are 400 and 600.
    return int(ceil_div(400 * h, w));
}

int RenderSetup::compute_content_width() const {
    return compute_content_width(screen_.pixel_width, screen_.pixel_height);
}

int RenderSetup::compute_content_height() const {
    return compute_content_height(screen_.pixel_width, screen_.pixel_height);
}

double RenderSetup::get_scale_factor() const {
    const double actual = screen_.actual_content_width();
    return actual > 0 ? screen_.pixel_width / actual : 1;
}

}  // namespace makeover
