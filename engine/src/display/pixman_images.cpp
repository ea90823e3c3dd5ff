/*
 * Lays pixman images over the pixels of cairo image surfaces, copying nothing: one kind for
 * reading, one for drawing into. Both are made by image_over, whose null for a surface it can't
 * describe is passed on as a null image or an empty target.
 */
#include "pixman_images.hpp"

#include <algorithm>
#include <cmath>

namespace engine::detail {

namespace {

pixman_format_code_t pixman_format_of(cairo_surface_t* surface, bool* known) {
    *known = true;
    switch (cairo_image_surface_get_format(surface)) {
        case CAIRO_FORMAT_ARGB32:
            return PIXMAN_a8r8g8b8;
        case CAIRO_FORMAT_A8:
            return PIXMAN_a8;
        default:
            *known = false;
            // Only fills the return value: image_over gives up when `known` is false.
            return PIXMAN_a8r8g8b8;
    }
}

PixmanPtr image_over(cairo_surface_t* surface) {
    if (!surface || cairo_surface_status(surface) != CAIRO_STATUS_SUCCESS ||
        cairo_surface_get_type(surface) != CAIRO_SURFACE_TYPE_IMAGE)
        return nullptr;
    bool known = false;
    const pixman_format_code_t format = pixman_format_of(surface, &known);
    unsigned char* data = cairo_image_surface_get_data(surface);
    if (!known || !data)
        return nullptr;
    // Cairo's stride is in bytes, as pixman wants it, and can exceed the pixels: an A8 row 5 wide
    // takes 8.
    return PixmanPtr(pixman_image_create_bits(
        format, cairo_image_surface_get_width(surface), cairo_image_surface_get_height(surface),
        reinterpret_cast<uint32_t*>(data), cairo_image_surface_get_stride(surface)));
}

}  // namespace

PixmanPtr shared_pixman_image(cairo_surface_t* surface) {
    PixmanPtr image = image_over(surface);
    if (!image)
        return nullptr;
    // One pixel composited anywhere settles what pixman works out of an image on first use.
    uint32_t pixel = 0;
    // The 4 is the stride of a one-pixel row; only `pixel` is written, never the surface.
    PixmanPtr scratch(pixman_image_create_bits(PIXMAN_a8r8g8b8, 1, 1, &pixel, 4));
    pixman_image_composite32(PIXMAN_OP_OVER, image.get(), nullptr, scratch.get(), 0, 0, 0, 0, 0, 0,
                             1, 1);
    return image;
}

PixmanTarget pixman_target(cairo_surface_t* surface) {
    if (!surface || cairo_surface_get_type(surface) != CAIRO_SURFACE_TYPE_IMAGE ||
        cairo_image_surface_get_format(surface) != CAIRO_FORMAT_ARGB32)
        return {};
    double dx = 0, dy = 0;
    cairo_surface_get_device_offset(surface, &dx, &dy);
    double sx = 1, sy = 1;
    cairo_surface_get_device_scale(surface, &sx, &sy);
    // Pixman is given whole-pixel positions, so an offset of 12 passes while 12.5 or any scale
    // gives an empty target.
    if (sx != 1 || sy != 1 || dx != std::round(dx) || dy != std::round(dy))
        return {};
    PixmanTarget target{image_over(surface), int(dx), int(dy)};
    return target.image ? std::move(target) : PixmanTarget{};
}

// Alpha 0.5 gives 32767.5 + 0.5 = 32768, whose upper 8 bits are 128; values above 1 are clamped,
// and negatives and NaN fail the test and give 0.
uint16_t cairo_alpha_short(double alpha) {
    return alpha > 0 ? uint16_t(std::min(alpha, 1.0) * 65535.0 + 0.5) : 0;
}

}  // namespace engine::detail
