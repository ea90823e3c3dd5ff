// The contact sheets: one cell per catalogue record, and a placement record's cell (no picture of
// its own) labelled as such rather than left blank.
#include <cairo.h>
#include <gtest/gtest.h>

#include <string>

#include "content/resource_dir.hpp"

namespace {

namespace fs = std::filesystem;

// Pixels of the cell's picture area that differ from the sheet's background (its corner).
int marked_pixels(cairo_surface_t* sheet, int x0, int y0, int cell) {
    const unsigned char* data = cairo_image_surface_get_data(sheet);
    const int stride = cairo_image_surface_get_stride(sheet);
    auto pixel = [&](int x, int y) {
        return *reinterpret_cast<const uint32_t*>(data + y * stride + x * 4);
    };
    const uint32_t background = pixel(x0 + 1, y0 + 1);
    int marked = 0;
    for (int y = y0 + 4; y < y0 + cell - 4; ++y)
        for (int x = x0 + 4; x < x0 + cell - 4; ++x)
            marked += pixel(x, y) != background;
    return marked;
}

TEST(ContactSheets, PlacementRecordsAreLabelledNotBlank) {
    const content_test::ScratchDir scratch("sheets_run");
    ASSERT_FALSE(scratch.path().empty());
    const fs::path& out = scratch.path();
    const int status = content_test::finish(
        content_test::start({MAKEOVER_CONTENT_GEN, "--out", out.string(), "--previews"}));
    ASSERT_EQ(status, 0);
    constexpr int cell = 120, cols = 10, label = 14;
    int placements = 0;
    for (const char* scene : {"dressup", "show"}) {
        const auto table = nlohmann::ordered_json::parse(
            content_test::read_file(out / "json" / (std::string(scene) + ".json")));
        cairo_surface_t* sheet = cairo_image_surface_create_from_png(
            (out / "previews" / (std::string(scene) + "_sheet.png")).c_str());
        ASSERT_EQ(cairo_surface_status(sheet), CAIRO_STATUS_SUCCESS) << scene;
        ASSERT_EQ(cairo_image_surface_get_width(sheet), cols * cell) << scene;
        int i = 0;
        for (const auto& [key, record] : table.items()) {
            const int x0 = (i % cols) * cell, y0 = (i / cols) * (cell + label);
            ++i;
            // Every cell shows something: a picture, or the placement's shape and label.
            EXPECT_GT(marked_pixels(sheet, x0, y0, cell), 40) << scene << " " << key;
            placements += content_test::position_only(scene, key);
        }
        cairo_surface_destroy(sheet);
    }
    EXPECT_GE(placements, 3 + 24 + 10 + 10 + 10 + 1);
}

}  // namespace
