// Layered pictures line up with the picture they belong to, in their catalogue's layout frame.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "content/resource_dir.hpp"

namespace {

using content_test::png_size;
using content_test::read_json;
using content_test::resources;

// Edges in layout units, with y growing downwards, so top is less than bottom.
struct Box {
    double left, top, right, bottom;
};

Box box_of(const nlohmann::json& r) {
    const double w = r["img_width_px"].get<double>(), h = r["img_height_px"].get<double>();
    const double x = r["center_x_perc"].get<double>() * 4.5;
    const double y = r["center_y_perc"].get<double>() * 7.125;
    return {x - w / 2, y - h / 2, x + w / 2, y + h / 2};
}

bool inside(const Box& inner, const Box& outer) {
    // Rounding moves a centre by at most 0.00005 percent, under 0.0004 units, so the slack hides
    // no visible shift.
    constexpr double slack = 0.01;  // percentages are stored to four decimals
    return inner.left >= outer.left - slack && inner.top >= outer.top - slack &&
           inner.right <= outer.right + slack && inner.bottom <= outer.bottom + slack;
}

// Starting rfind at position 0 tests only the beginning of s and does not search the rest.
bool starts_with(const std::string& s, const std::string& prefix) {
    return s.rfind(prefix, 0) == 0;
}

nlohmann::json table(const std::string& name) {
    return read_json(resources() / "json" / (name + ".json"));
}

// The head capture covers only the head picture's box, so every layer of the head lies in it.
TEST(ContentAlignment, MakeupHeadLayersLieInTheHeadPicture) {
    const nlohmann::json makeup = table("makeup");
    // Ruby's head stands for all three; the next test requires the other two records to equal it.
    const Box head = box_of(makeup["head_ruby.png"]);
    int checked = 0;
    for (const auto& [key, r] : makeup.items()) {
        for (const char* layer : {"eyeliner_makeup_", "eyelashes_makeup_", "eye_shadow_makeup_",
                                  "blush_makeup_", "lips_makeup_", "contacts_makeup_"}) {
            if (starts_with(key, layer)) {
                EXPECT_TRUE(inside(box_of(r), head)) << key;
                ++checked;
            }
        }
    }
    // A floor of 71 layers, so that renamed pictures cannot leave the loop with nothing to check.
    EXPECT_GE(checked, 16 + 32 + 10 + 4 + 4 + 5);
}

// Hair, jewellery and colour pictures are shared, so the three girls share one head.
TEST(ContentAlignment, TheThreeModelsShareOnePlace) {
    const nlohmann::json makeup = table("makeup"), spa = table("spa");
    // Whole records are compared, so size and centre must both agree.
    for (const char* stem : {"head_", "body_"})
        for (const char* other : {"hazel", "ivy"})
            EXPECT_EQ(makeup[std::string(stem) + other + ".png"],
                      makeup[std::string(stem) + "ruby.png"])
                << stem << other;
    for (const char* other : {"hazel", "ivy"}) {
        EXPECT_EQ(spa[std::string("model_") + other + ".png"], spa["model_ruby.png"]);
        for (int frame = 1; frame <= 5; ++frame)
            EXPECT_EQ(spa[std::string(other) + "_eyelids_" + std::to_string(frame) + ".png"],
                      spa["ruby_eyelids_" + std::to_string(frame) + ".png"]);
    }
}

TEST(ContentAlignment, SpaFaceIssuesLieOnTheModel) {
    const nlohmann::json spa = table("spa");
    // Hazel's box serves for each girl because the model records are required to be equal above.
    const Box model = box_of(spa["model_hazel.png"]);
    std::vector<std::string> keys = {"eye_puffy_right",
                                     "eye_puffy_left",
                                     "eye_strip_right",
                                     "eye_strip_left",
                                     "eye_right_cucumber",
                                     "eye_left_cucumber",
                                     "dirt",
                                     "freckles",
                                     "mist",
                                     "cleanser_mask",
                                     "exfoliator_mask",
                                     "gel_mask"};
    // Adds 5 eyelid frames and 40 eyebrow hairs for each girl, 135 names on top of the 12 shared
    // ones.
    for (const char* m : {"hazel", "ruby", "ivy"}) {
        for (int i = 1; i <= 5; ++i)
            keys.push_back(std::string(m) + "_eyelids_" + std::to_string(i));
        for (int i = 1; i <= 40; ++i)
            keys.push_back(std::string(m) + "_eyebrow_hair_" + std::to_string(i));
    }
    for (const std::string& key : keys) {
        // Must come before the lookup: operator[] on a const table needs the key to exist.
        ASSERT_TRUE(spa.contains(key + ".png")) << key;
        EXPECT_TRUE(inside(box_of(spa[key + ".png"]), model)) << key;
    }
}

// The desk strips and cucumbers fly to these records and are then replaced by the face ones.
TEST(ContentAlignment, StripsAndCucumbersLandOnTheirEyes) {
    const nlohmann::json spa = table("spa");
    for (const char* side : {"right", "left"}) {
        const Box puffy = box_of(spa[std::string("eye_puffy_") + side + ".png"]);
        const Box strip = box_of(spa[std::string("eye_strip_") + side + ".png"]);
        // Centres may differ by up to 3 layout units on each axis, so the swap from one picture to
        // the other is hardly seen.
        EXPECT_NEAR((puffy.left + puffy.right) / 2, (strip.left + strip.right) / 2, 3) << side;
        EXPECT_NEAR((puffy.top + puffy.bottom) / 2, (strip.top + strip.bottom) / 2, 3) << side;
        const Box cucumber = box_of(spa[std::string("eye_") + side + "_cucumber.png"]);
        const Box lids = box_of(spa["hazel_eyelids_5.png"]);
        // Asks only for horizontal overlap: the cucumber may not lie wholly to the left or right
        // of the eyelid picture.
        EXPECT_GT(cucumber.right, lids.left) << side;
        EXPECT_LT(cucumber.left, lids.right) << side;
    }
    // The right eye stands on the viewer's left, and the two puffy pictures may not overlap.
    EXPECT_LT(box_of(spa["eye_puffy_right.png"]).right, box_of(spa["eye_puffy_left.png"]).left);
}

// A paint mask is set on the whole canvas, so each variant matches its colour picture's.
TEST(ContentAlignment, PaintMasksMatchTheirCanvas) {
    for (const char* scene : {"spa", "makeup"}) {
        const auto path = resources() / "json" / (std::string(scene) + "_paint_mask.json");
        // A scene without a paint mask table is passed over, not failed.
        if (!std::filesystem::exists(path))
            continue;
        const nlohmann::json masks = read_json(path), pictures = table(scene);
        for (const auto& [key, record] : masks.items()) {
            const auto at = key.find('@');
            const std::string base = key.substr(0, at == std::string::npos ? key.rfind('.') : at);
            const int scale = at == std::string::npos ? 1 : key[at + 1] - '0';
            ASSERT_TRUE(pictures.contains(base + ".png")) << key;
            const auto size =
                png_size(resources() / "images" / (std::string(scene) + "_paint_mask") / key);
            ASSERT_TRUE(size) << key;
            // The catalogue holds the size at scale 1, so a picture 100 wide needs a mask 200 wide
            // at @2x.
            EXPECT_EQ(size->first, pictures[base + ".png"]["img_width_px"].get<double>() * scale)
                << key;
            EXPECT_EQ(size->second, pictures[base + ".png"]["img_height_px"].get<double>() * scale)
                << key;
        }
    }
}

// Tools and trays stand on the table's upper half, where the phone shows them.
TEST(ContentAlignment, DeskItemsRestOnTheTable) {
    const nlohmann::json makeup = table("makeup"), spa = table("spa");
    const Box desk = box_of(makeup["table.png"]);
    // y grows downwards, so the upper half runs from desk.top to this middle line.
    const double upper_half = (desk.top + desk.bottom) / 2;
    int checked = 0;
    // Items of both scenes are measured against the makeup scene's table.
    for (const nlohmann::json* t : {&makeup, &spa}) {
        for (const auto& [key, r] : t->items()) {
            const bool desk_item = key.find("_table") != std::string::npos ||
                                   key.find("_cloth") != std::string::npos ||
                                   starts_with(key, "makeup_remover");
            if (!desk_item || key == "table.png" || key.find("reflection") != std::string::npos)
                continue;
            const Box b = box_of(r);
            // Only the centre is held to the table vertically, so a tall item may rise above its
            // edge.
            const double cy = (b.top + b.bottom) / 2;
            EXPECT_GE(cy, desk.top) << key;
            EXPECT_LE(cy, upper_half) << key;
            // 25 to 425 is the middle 400 units of the 450-unit frame, so the whole width of an
            // item must fit there.
            EXPECT_GE(b.left, 25) << key;
            EXPECT_LE(b.right, 425) << key;
            ++checked;
        }
    }
    // Guards against the name filters matching too little for the test to mean anything.
    EXPECT_GE(checked, 60);
}

}  // namespace
