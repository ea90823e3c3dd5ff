#include "../../../engine/src/display/pixel_memory.hpp"

#include <gtest/gtest.h>

#include <cstring>

namespace {

using engine::detail::new_image_surface;
using engine::detail::SurfacePtr;

// The same drawing on a surface of cairo's own and on one of ours, byte for byte.
void expect_drawn_alike(cairo_format_t format, int width, int height) {
    SurfacePtr theirs(cairo_image_surface_create(format, width, height));
    SurfacePtr ours = new_image_surface(format, width, height);
    ASSERT_EQ(cairo_surface_status(ours.get()), CAIRO_STATUS_SUCCESS);
    ASSERT_EQ(cairo_image_surface_get_stride(ours.get()),
              cairo_image_surface_get_stride(theirs.get()));
    for (cairo_surface_t* surface : {theirs.get(), ours.get()}) {
        cairo_t* cr = cairo_create(surface);
        cairo_arc(cr, width / 2.0, height / 2.0, width / 3.0, 0, 6.2832);
        cairo_set_source_rgba(cr, 0.8, 0.2, 0.4, 0.7);
        cairo_fill(cr);
        cairo_destroy(cr);
        cairo_surface_flush(surface);
    }
    const size_t bytes = size_t(cairo_image_surface_get_stride(ours.get())) * height;
    EXPECT_EQ(std::memcmp(cairo_image_surface_get_data(ours.get()),
                          cairo_image_surface_get_data(theirs.get()), bytes),
              0);
}

TEST(PixelMemory, SurfacesStartClearAndDrawAsCairosOwn) {
    struct Case {
        cairo_format_t format;
        int width, height;
    };
    // Below and above the size that gets a mapping of its own, and an A8 row not a multiple of 4.
    for (const Case c : {Case{CAIRO_FORMAT_ARGB32, 40, 30}, Case{CAIRO_FORMAT_ARGB32, 1080, 300},
                         Case{CAIRO_FORMAT_A8, 1023, 700}}) {
        SCOPED_TRACE(c.width);
        expect_drawn_alike(c.format, c.width, c.height);
    }
}

// A source held by cairo (a pattern) past our handle keeps its pixels mapped.
TEST(PixelMemory, PixelsLiveAsLongAsTheSurface) {
    SurfacePtr surface = new_image_surface(CAIRO_FORMAT_ARGB32, 512, 512);
    cairo_t* cr = cairo_create(surface.get());
    cairo_set_source_rgb(cr, 0, 1, 0);
    cairo_paint(cr);
    cairo_destroy(cr);
    cairo_pattern_t* pattern = cairo_pattern_create_for_surface(surface.get());
    surface.reset();
    SurfacePtr target(cairo_image_surface_create(CAIRO_FORMAT_ARGB32, 512, 512));
    cr = cairo_create(target.get());
    cairo_set_source(cr, pattern);
    cairo_paint(cr);
    cairo_destroy(cr);
    cairo_pattern_destroy(pattern);
    cairo_surface_flush(target.get());
    const auto* pixels =
        reinterpret_cast<const uint32_t*>(cairo_image_surface_get_data(target.get()));
    EXPECT_EQ(pixels[0], 0xff00ff00u);
    EXPECT_EQ(pixels[512 * 512 - 1], 0xff00ff00u);
}

}  // namespace
