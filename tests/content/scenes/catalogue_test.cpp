// The catalogues against the game's names, and every picture against its record.
#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "content/resource_dir.hpp"

namespace {

using content_test::png_size;
using content_test::position_only;
using content_test::read_json;
using content_test::resources;
using content_test::variant;
namespace fs = std::filesystem;

// Record sizes are in 1x pixels, and the variant at scale 2 or 4 has to be that many times larger.
// The product is rounded only after scaling, so a record 45.5 wide asks for 46, 91 and 182 pixels.
// Rounding first would ask for 92 and 184.
TEST(ContentCatalogue, EveryRecordHasThreeVariantsOfItsSize) {
    int checked = 0;
    for (const std::string& scene : content_test::scene_tables()) {
        const nlohmann::json table = read_json(resources() / "json" / (scene + ".json"));
        ASSERT_TRUE(table.is_object()) << scene;
        for (const auto& [key, record] : table.items()) {
            // Records that only give a position have no picture to measure, so they are left out
            // of the count as well.
            if (position_only(scene, key))
                continue;
            for (int scale : {1, 2, 4}) {
                const fs::path file = resources() / "images" / scene / variant(key, scale);
                const auto size = png_size(file);
                // This stops the test, since the lines below dereference the optional size.
                ASSERT_TRUE(size) << file;
                EXPECT_EQ(size->first, std::lround(record["img_width_px"].get<double>() * scale))
                    << file;
                EXPECT_EQ(size->second, std::lround(record["img_height_px"].get<double>() * scale))
                    << file;
                ++checked;
            }
        }
    }
    // Guards against a pass with little or nothing checked, such as when the tables are empty. The
    // count grows by three per record, so at least 334 records must have been measured.
    EXPECT_GT(checked, 1000);
}

// Centres are percentages of the layout, and the ten percent of slack on both sides lets a picture
// hang partly over an edge. Position-only records are not skipped here, so they need a positive
// size too.
TEST(ContentCatalogue, RecordsLieInTheLayoutFrame) {
    for (const std::string& scene : content_test::scene_tables()) {
        const nlohmann::json table = read_json(resources() / "json" / (scene + ".json"));
        for (const auto& [key, r] : table.items()) {
            EXPECT_GT(r["img_width_px"].get<double>(), 0) << scene << "/" << key;
            EXPECT_GT(r["img_height_px"].get<double>(), 0) << scene << "/" << key;
            EXPECT_GE(r["center_x_perc"].get<double>(), -10) << scene << "/" << key;
            EXPECT_LE(r["center_x_perc"].get<double>(), 110) << scene << "/" << key;
            EXPECT_GE(r["center_y_perc"].get<double>(), -10) << scene << "/" << key;
            EXPECT_LE(r["center_y_perc"].get<double>(), 110) << scene << "/" << key;
        }
    }
}

TEST(ContentCatalogue, MaskTablesNameExistingMasks) {
    int tables = 0;
    for (const std::string& scene : content_test::scene_tables()) {
        const fs::path mask_table = resources() / "json" / (scene + "_mask.json");
        // A scene may do without a mask table, so a missing one is passed over and only the tables
        // found are counted.
        if (fs::exists(mask_table)) {
            ++tables;
            const nlohmann::json table = read_json(mask_table);
            ASSERT_TRUE(table.is_object()) << mask_table;
            for (const auto& [key, record] : table.items()) {
                std::string name = record["mask_filename"].get<std::string>();
                // The table may name the mask with another extension, while the picture on disk is
                // a PNG: "a.jpg" is looked up as "a.png". A name without a dot is kept whole,
                // because substr with npos takes everything, and gets ".png" added.
                name = name.substr(0, name.rfind('.')) + ".png";
                EXPECT_TRUE(png_size(resources() / "images" / (scene + "_mask") / name))
                    << scene << " mask " << key;
            }
        }
        const fs::path paint_table = resources() / "json" / (scene + "_paint_mask.json");
        if (fs::exists(paint_table)) {
            const nlohmann::json table = read_json(paint_table);
            ASSERT_TRUE(table.is_object()) << paint_table;
            // Paint mask tables use the picture's file name as the key, so no name is read from
            // the record and no extension is swapped.
            for (const auto& [key, record] : table.items())
                EXPECT_TRUE(png_size(resources() / "images" / (scene + "_paint_mask") / key))
                    << scene << " paint mask " << key;
        }
    }
    // Both ways of loading a scene run: one scene with a mask table, one without.
    EXPECT_GE(tables, 1);
    // Only the "_mask.json" tables are counted; paint mask tables do not move these bounds.
    EXPECT_LT(tables, 6);
}

// The dress-up scene scales a makeup picture by its dress-up record over its makeup record;
// that scale has to be the heads' ratio and the place the same spot on the smaller head.
TEST(ContentCatalogue, DressupPlacementsFollowTheMakeupHead) {
    const nlohmann::json makeup = read_json(resources() / "json/makeup.json");
    const nlohmann::json dressup = read_json(resources() / "json/dressup.json");
    for (const std::string model : {"hazel", "ruby", "ivy"}) {
        const std::string head = "head_" + model + ".png";
        // Both tables are const, and operator[] on a const json object requires the key to exist,
        // so its presence is asserted before the lookups.
        ASSERT_TRUE(makeup.contains(head) && dressup.contains(head)) << head;
        const auto& mh = makeup[head];
        const auto& dh = dressup[head];
        // If the head is 200 wide in makeup and 100 in dressup, rx is 0.5 and a necklace 80 wide
        // in makeup must be 40 wide in dressup. The two axes have their own ratios.
        const double rx = dh["img_width_px"].get<double>() / mh["img_width_px"].get<double>();
        const double ry = dh["img_height_px"].get<double>() / mh["img_height_px"].get<double>();
        int placed = 0;
        // The worn pictures are not filtered by model. The same keys are measured against the
        // heads of all three models, so those heads must agree in ratio and in relative place.
        for (const auto& [key, m] : makeup.items()) {
            const bool worn =
                key.rfind("hair_makeup_", 0) == 0 || key.rfind("necklace_makeup_", 0) == 0 ||
                key.rfind("earrings_makeup_", 0) == 0 || key.rfind("crown_makeup_", 0) == 0;
            if (!worn)
                continue;
            ASSERT_TRUE(dressup.contains(key)) << key;
            const auto& d = dressup[key];
            EXPECT_NEAR(d["img_width_px"].get<double>(), m["img_width_px"].get<double>() * rx, 0.01)
                << key;
            EXPECT_NEAR(d["img_height_px"].get<double>(), m["img_height_px"].get<double>() * ry,
                        0.01)
                << key;
            // Turns a percentage into layout units, 4.5 per percent across and 7.125 down, so that
            // the tolerance below is a distance and not a percentage.
            const auto centre = [](const nlohmann::json& r, const char* axis, double unit) {
                return r[std::string("center_") + axis + "_perc"].get<double>() * unit;
            };
            // Compares offsets from the head's centre, not absolute places, because the head may
            // stand elsewhere in the other scene. With rx at 0.5, a picture 20 units right of the
            // makeup head belongs 10 units right of the dressup head.
            EXPECT_NEAR(centre(d, "x", 4.5) - centre(dh, "x", 4.5),
                        (centre(m, "x", 4.5) - centre(mh, "x", 4.5)) * rx, 0.05)
                << key;
            EXPECT_NEAR(centre(d, "y", 7.125) - centre(dh, "y", 7.125),
                        (centre(m, "y", 7.125) - centre(mh, "y", 7.125)) * ry, 0.05)
                << key;
            ++placed;
        }
        // Fails if the prefixes above stop matching keys, which would otherwise leave the loop
        // with nothing to compare.
        EXPECT_GE(placed, 21 + 3);
    }
}

// Every side-menu series runs gapless from 1 and has at least eight items, more for dresses.
TEST(ContentCatalogue, DressupSeriesAreLongEnoughToScroll) {
    const nlohmann::json dressup = read_json(resources() / "json/dressup.json");
    for (const std::string category : {"dress", "cape", "creature", "shoes", "wand", "power"}) {
        int n = 0;
        // Counting stops at the first missing number. If a series has 1 to 7 and 9 but no 8, n
        // stays 7 and the minimum below fails.
        while (dressup.contains(category + "_accessory_" + std::to_string(n + 1) + ".png")) {
            ++n;
            // An accessory needs a makeup picture of the same category and number to go with it.
            EXPECT_TRUE(dressup.contains(category + "_makeup_" + std::to_string(n) + ".png"))
                << category << " " << n;
        }
        EXPECT_GE(n, category == "dress" ? 10 : 8) << category;
    }
}

TEST(ContentCatalogue, PathPicturesHaveTheirSizes) {
    struct Expected {
        const char* path;
        uint32_t w, h;
    };
    // Sizes are those of the 1x picture. An entry of 85 by 35 must therefore measure 170 by 70 at
    // scale 2 and 340 by 140 at scale 4.
    const Expected pictures[] = {
        {"images/misc/icon_music_on.png", 46, 46},
        {"images/misc/icon_music_off.png", 46, 46},
        {"images/misc/icon_close.png", 46, 46},
        {"images/misc/icon_expand.png", 46, 46},
        {"social/images/icon_rate.png", 85, 35},
        {"social/images/icon_take_picture.png", 85, 35},
        {"social/images/icon_send_email.png", 85, 35},
        {"social/images/icon_facebook.png", 85, 35},
        {"social/images/send_email.png", 225, 60},
        {"social/images/envelope_icon.png", 46, 30},
        {"social/images/icon_send_email_action.png", 85, 35},
        {"social/images/icon_cancel.png", 85, 35},
        {"social/images/more_games.png", 225, 60},
        {"social/images/icon_reload_games.png", 40, 40},
        {"social/images/default_icon.png", 60, 60},
    };
    for (const Expected& p : pictures) {
        for (int scale : {1, 2, 4}) {
            const auto size = png_size(resources() / variant(p.path, scale));
            ASSERT_TRUE(size) << p.path << " x" << scale;
            EXPECT_EQ(size->first, p.w * scale) << p.path;
            EXPECT_EQ(size->second, p.h * scale) << p.path;
        }
    }
    // The list mask is loaded by its plain name only, centred on the 380 x 464 dialog window.
    const auto mask = png_size(resources() / "social/images/more_games_mask.png");
    ASSERT_TRUE(mask);
    EXPECT_EQ(mask->first, 380u);
    EXPECT_EQ(mask->second, 464u);
}

}  // namespace
