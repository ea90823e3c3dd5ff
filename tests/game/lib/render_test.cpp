/*
 * Checks how catalogued pictures are found, sized, placed, masked and replaced. A catalogue is a
 * JSON table per scene: it is preloaded through the helper library, its record gives size and
 * centre in percent, and the renderer turns these into an image with its data attached. Masks come
 * from a second table named after the scene, whose keys carry the suffix of the screen's image
 * variant. Replacing a picture and holding a mask depend on background decoding, so those tests
 * run with and without it. Where records, tables or picture files are missing, the result is empty
 * and a line is logged.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <thread>

#include "game/support/test_game.hpp"

using makeover::CatalogImage;
using makeover::testing::GameOptions;
using makeover::testing::screen_options;
using makeover::testing::TestGame;

namespace {

// A screen in pixels and the content positions expected for 0, 50 and 100 % on each axis.
struct LayoutCase {
    int pixel_width, pixel_height;
    double x0, y0, x50, y50, x100, y100;
};

// The frame keeps its size of 450 x 712.5 units and is centred on the screen. On 400 x 712 it
// starts at (400 - 450) / 2 = -25 and (712 - 712.5) / 2 = -0.25, so 100 % ends at 425 and 712.25.
TEST(Layout, PercentOfTheFrameInContentUnits) {
    const LayoutCase cases[] = {
        {800, 1424, -25, -0.25, 200, 356, 425, 712.25},
        {900, 1200, 0, -56.25, 225, 300, 450, 656.25},
        {800, 1734, -25, 77.25, 200, 433.5, 425, 789.75},
    };
    for (const auto& c : cases) {
        TestGame game(screen_options(c.pixel_width, c.pixel_height));
        auto& r = game.app->render();
        EXPECT_NEAR(r.get_center_x(0), c.x0, 1e-9) << c.pixel_width;
        EXPECT_NEAR(r.get_center_y(0), c.y0, 1e-9) << c.pixel_width;
        EXPECT_NEAR(r.get_center_x(50), c.x50, 1e-9) << c.pixel_width;
        EXPECT_NEAR(r.get_center_y(50), c.y50, 1e-9) << c.pixel_width;
        EXPECT_NEAR(r.get_center_x(100), c.x100, 1e-9) << c.pixel_width;
        EXPECT_NEAR(r.get_center_y(100), c.y100, 1e-9) << c.pixel_width;
    }
}

// A screen, with the file name suffix and the divisor of the picture variant it should choose.
struct VariantCase {
    int pixel_width, pixel_height;
    const char* suffix;
    int divisor;
};

TEST(Layout, ImageVariantFromThePixelScale) {
    // At a content width of 400 these screens have 1, 1.8 and 3.6 pixels to a unit; 1.8 takes the
    // "@2x" pictures and 3.6 the "@4x" ones.
    const VariantCase cases[] = {{400, 712, "", 1}, {720, 1280, "@2x", 2}, {1440, 2560, "@4x", 4}};
    for (const auto& c : cases) {
        TestGame game(screen_options(c.pixel_width, c.pixel_height));
        EXPECT_EQ(game.app->render().image_suffix, c.suffix);
        EXPECT_EQ(game.app->render().image_divisor, c.divisor);
    }
}

class Catalogue : public ::testing::Test {
  protected:
    void SetUp() override { fill(game); }
    // Static and given its game, so that tests needing other options can fill a game of their own
    // in the same way. The files are written before the table is preloaded.
    static void fill(TestGame& game) {
        // "x" has both a png and a jpg record, with different sizes and places, so a test can tell
        // which of them was taken.
        game.resources.write("json/makeup.json", R"({
            "x.png": {"img_width_px": 10, "img_height_px": 20, "center_x_perc": 50, "center_y_perc": 50},
            "x.jpg": {"img_width_px": 30, "img_height_px": 40, "center_x_perc": 0, "center_y_perc": 0},
            "plain.png": {"img_width_px": 8, "img_height_px": 8, "center_x_perc": 100, "center_y_perc": 100},
            "other.png": {"img_width_px": 8, "img_height_px": 8, "center_x_perc": 10, "center_y_perc": 20}
        })");
        // The mask record is keyed by the png variant name although the jpg picture wins, and it
        // names a jpg mask while the file written below is a png.
        game.resources.write("json/makeup_mask.json", R"({
            "x@2x.png": {"mask_filename": "x_mask@2x.jpg", "mask_width": 8, "mask_height": 8,
                         "adjust_x": 0, "adjust_y": 0}
        })");
        game.resources.write_png("images/makeup/x.jpg");
        game.resources.write_png("images/makeup/x.png");
        game.resources.write_png("images/makeup/plain.png");
        game.resources.write_png("images/makeup/other.png");
        game.resources.write_png("images/makeup_mask/x_mask@2x.png", 8, 8);
        game.app->helper_library().preload_json("makeup");
    }
    TestGame game{screen_options(800, 1424)};  // 400 x 712 exactly, "@2x"
};

// Asks for "x" without an extension and checks that the jpg record supplies size, key, path and
// place.
TEST_F(Catalogue, JpgRecordWinsAndImagesCarryTheirAnnotations) {
    auto image = game.app->render().new_image("makeup", "x");
    ASSERT_TRUE(image);
    EXPECT_EQ(image->key, "x.jpg");
    EXPECT_DOUBLE_EQ(image->width(), 30);
    EXPECT_DOUBLE_EQ(image->height(), 40);
    const auto* info = image->data<CatalogImage>();
    ASSERT_NE(info, nullptr);
    EXPECT_EQ(info->json_image_key, "x.jpg");
    EXPECT_EQ(info->file_name, "x.jpg");
    EXPECT_EQ(info->image_path, "images/makeup/x.jpg");
    // The jpg record lies at 0 %, which is the frame's corner at -25, -0.25 on this screen.
    EXPECT_DOUBLE_EQ(info->center_x, -25);
    EXPECT_DOUBLE_EQ(info->center_y, -0.25);
    // new_image does not move the object.
    EXPECT_DOUBLE_EQ(image->x(), 0);
}

// Follows a mask from its record to the image, and checks that a picture without a mask record
// gets none.
TEST_F(Catalogue, MaskFromTheVariantRecordScaledByTheDivisor) {
    auto image = game.app->render().new_image("makeup", "x");
    ASSERT_TRUE(image);
    const auto* info = image->data<CatalogImage>();
    EXPECT_TRUE(info->is_masked);
    // The name stays as the record has it, while the path leads to the png file that really
    // exists.
    EXPECT_EQ(info->mask_file_name, "x_mask@2x.jpg");
    EXPECT_EQ(info->mask_file_path, "images/makeup_mask/x_mask@2x.png");
    ASSERT_TRUE(image->mask());
    // An "@2x" mask has two pixels to a unit, so the divisor of 2 gives a scale of 1 / 2.
    EXPECT_DOUBLE_EQ(image->mask()->x_scale, 0.5);
    EXPECT_DOUBLE_EQ(image->mask()->y_scale, 0.5);
    auto plain = game.app->render().new_image("makeup", "plain");
    ASSERT_TRUE(plain);
    EXPECT_FALSE(plain->data<CatalogImage>()->is_masked);
    EXPECT_FALSE(plain->mask());
}

// A missing mask table must not stop the picture from being made, nor be searched for again with
// each new picture.
TEST_F(Catalogue, MissingMaskTableIsReadOnceAndLoggedOnce) {
    game.resources.write("json/spa.json", R"({"a.png": {"img_width_px": 4, "img_height_px": 4,
        "center_x_perc": 1, "center_y_perc": 1}})");
    game.resources.write_png("images/spa/a.png");
    auto& h = game.app->helper_library();
    h.preload_json("spa");
    EXPECT_TRUE(game.app->render().new_image("spa", "a"));
    // A mask table appearing later is never looked at: the memo remembers it was missing.
    game.resources.write("json/spa_mask.json", R"({"a@2x.png": {"mask_filename": "m.png"}})");
    EXPECT_TRUE(game.app->render().new_image("spa", "a"));
    EXPECT_EQ(game.count_logged("Missing json table: spa_mask"), 1u);
    EXPECT_EQ(h.get_scene_table("spa_mask"), nullptr);
    EXPECT_TRUE(game.app->render().missing_tables.count("spa_mask"));
}

// Goes through the ways of placing something by a catalogue record: an image, a group around an
// image, and an object put at another record's place.
TEST_F(Catalogue, PositionedImagesAndGroups) {
    auto& r = game.app->render();
    auto image = r.new_positioned_image("makeup", "plain");
    ASSERT_TRUE(image);
    EXPECT_DOUBLE_EQ(image->x(), 425);
    EXPECT_DOUBLE_EQ(image->y(), 712.25);

    // The group takes the record's place and the image stays at 0 inside it; placing both would
    // count the offset twice.
    engine::Group slot;
    auto* inserted = r.position_group_and_insert_image(slot, "makeup", "plain");
    ASSERT_NE(inserted, nullptr);
    EXPECT_EQ(slot.child_count(), 1u);
    EXPECT_DOUBLE_EQ(slot.x(), 425);
    EXPECT_DOUBLE_EQ(inserted->x(), 0);

    // The picture comes from "plain" and the place from "other": 10 % gives 45 - 25 = 20, and 20 %
    // gives 142.5 - 0.25 = 142.25.
    auto moved = r.new_positioned_image_other_key("makeup", "plain", "makeup", "other");
    ASSERT_TRUE(moved);
    EXPECT_DOUBLE_EQ(moved->x(), 10 * 4.5 - 25);
    EXPECT_DOUBLE_EQ(moved->y(), 20 * 7.125 - 0.25);

    engine::Rect rect(1, 1);
    EXPECT_EQ(r.new_positioned_object_other_key(&rect, "makeup", "other"), &rect);
    EXPECT_DOUBLE_EQ(rect.x(), 20);
    // A null object is handed back as null, so the result of a failed creation can be passed
    // straight in.
    EXPECT_EQ(r.new_positioned_object_other_key(nullptr, "makeup", "other"), nullptr);

    auto info = r.get_image_info("makeup", "plain");
    ASSERT_TRUE(info);
    EXPECT_DOUBLE_EQ(info->at("center_x").get<double>(), 425);
    // The path has been added to the record in the library's shared table, not just to the
    // returned copy.
    EXPECT_EQ(
        game.app->helper_library().get_scene_table("makeup")->at("plain.png").at("image_path"),
        "images/makeup/plain.png");
}

// A group's picture replaced: until the new one can be drawn the group shows the old one where it
// was, never nothing, and then the new one at its record's place; only the latest replacement
// comes in, none after the group was emptied, and none once the group or the game is gone.
TEST_F(Catalogue, AReplacedGroupPictureComesInOnceDecodedAndOnlyTheLatest) {
    for (const bool decode_ahead : {false, true}) {
        GameOptions options = screen_options(800, 1424);
        options.decode_ahead = decode_ahead;
        TestGame ahead(options);
        fill(ahead);
        auto& r = ahead.app->render();
        auto& assets = ahead.engine->assets();
        // True only if the group holds a single picture, the named one, and stands at that
        // picture's place; a group already moved but still showing the old picture fails.
        auto shows = [](const engine::Group& group, const char* key, double x) {
            return group.child_count() == 1 && group.child_at(0)->key == key && group.x() == x;
        };
        engine::Group slot;
        r.position_group_and_insert_image(slot, "makeup", "other");
        const double other_x = 10 * 4.5 - 25;
        r.replace_group_image(slot, "makeup", "plain");
        // Either state is right at this point, since the new picture may come in at once or after
        // its decode.
        EXPECT_TRUE(shows(slot, "other.png", other_x) || shows(slot, "plain.png", 425))
            << decode_ahead;
        // The short sleep gives the decoding threads real time between frames; the limit of 2000
        // frames ends the wait if the picture never comes.
        for (int frame = 0; frame < 2000 && !shows(slot, "plain.png", 425); ++frame) {
            ahead.engine->step_frame(false);
            EXPECT_TRUE(shows(slot, "other.png", other_x) || shows(slot, "plain.png", 425));
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        }
        EXPECT_TRUE(shows(slot, "plain.png", 425)) << decode_ahead;

        // The first and last request name the same picture with another between them, so a late
        // "x" would show if older requests were not dropped.
        r.replace_group_image(slot, "makeup", "other");
        r.replace_group_image(slot, "makeup", "x");
        r.replace_group_image(slot, "makeup", "other");
        assets.finish_when_ready();
        EXPECT_TRUE(shows(slot, "other.png", other_x)) << decode_ahead;

        r.replace_group_image(slot, "makeup", "plain");
        // Emptying the group also calls off the replacement still under way, so nothing may appear
        // once the decode is finished.
        makeover::Render::clear_display_group(&slot);
        assets.finish_when_ready();
        EXPECT_EQ(slot.child_count(), 0u) << decode_ahead;

        r.replace_group_image(slot, "makeup", "missing");
        EXPECT_EQ(slot.child_count(), 0u);

        // The group is destroyed while its replacement may still be waiting; finishing the decodes
        // afterwards must not touch it.
        auto gone = std::make_unique<engine::Group>();
        r.replace_group_image(*gone, "makeup", "plain");
        gone.reset();
        r.replace_group_image(slot, "makeup", "plain");
        // Depending on the mode the picture may be in already, so the count is noted rather than
        // assumed. The assets belong to the engine and can still be used after the game is gone.
        const size_t shown = slot.child_count();
        ahead.app.reset();
        assets.finish_when_ready();
        EXPECT_EQ(slot.child_count(), shown) << decode_ahead;
    }
}

// A mask held ahead is decoded on the asset service's workers and taken from that decode, waited
// for when it is asked for before the decode is done: the file's own pixels either way, as a mask
// read where it is asked for, for new_mask and a catalogued picture's mask alike. Without decoding
// ahead nothing is held and masks are read as ever.
TEST_F(Catalogue, AMaskHeldAheadIsTakenFromItsDecodeReadyOrWaitedFor) {
    for (const bool decode_ahead : {false, true}) {
        GameOptions options = screen_options(800, 1424);
        options.decode_ahead = decode_ahead;
        TestGame ahead(options);
        fill(ahead);
        // Large enough to take a while, and no two rows alike, so that a reduced or resized decode
        // would show.
        engine::Raster pattern(640, 480);
        // Each pixel is an opaque grey with the same value in its three colour bytes: x 1, y 1
        // gives 7 + 13 = 20, or 0xff141414.
        for (int y = 0; y < pattern.height(); ++y)
            for (int x = 0; x < pattern.width(); ++x)
                pattern.data()[size_t(y) * pattern.width() + x] =
                    0xff000000u | uint32_t((x * 7 + y * 13) & 0xff) * 0x010101u;
        const std::string big = "images/makeup_mask/big@2x.png";
        ASSERT_TRUE(engine::write_png(pattern, (ahead.resources.path() / big).string()));
        auto& r = ahead.app->render();
        auto& assets = ahead.engine->assets();
        // Read before anything is held, this mask supplies the path that the later ones must have.
        const auto read_here = assets.new_mask(big);
        ASSERT_TRUE(read_here);
        for (const bool wait_first : {false, true}) {
            // Belongs to one pass of the loop and is given up at its end, so each pass starts with
            // a hold of its own.
            engine::PictureHold hold = r.hold_mask("makeup_mask", "big@2x.png");
            EXPECT_EQ(bool(hold), decode_ahead);
            std::unique_ptr<engine::Image> decode;  // the held decode, when there is one
            if (decode_ahead && wait_first) {
                // Asking for the picture itself waits for its decode, so the mask below finds it
                // done; in the other pass the mask has to do the waiting.
                decode = assets.new_image(big, 0, 0);
                ASSERT_TRUE(decode && decode->raster());
            }
            const auto mask = r.new_mask("makeup_mask", "big@2x.png");
            ASSERT_TRUE(mask && mask->raster) << decode_ahead << wait_first;
            EXPECT_TRUE(
                std::equal(pattern.data(), pattern.data() + 640 * 480, mask->raster->data()) &&
                mask->raster->width() == 640 && mask->raster->height() == 480)
                << decode_ahead << wait_first;
            EXPECT_EQ(mask->path, read_here->path);
            if (decode) {
                // Compares pointers: the mask has to share the decoded pixels, not hold an equal
                // copy from a second decode.
                EXPECT_EQ(mask->raster, decode->raster());
            }
        }
        // A catalogued picture's mask goes the same way.
        engine::PictureHold hold = r.hold_mask("makeup_mask", "x_mask@2x.png");
        auto image = r.new_image("makeup", "x");
        ASSERT_TRUE(image && image->mask());
        EXPECT_EQ(image->mask()->raster->width(), 8);
        EXPECT_EQ(image->mask()->path, assets.full_path("images/makeup_mask/x_mask@2x.png",
                                                        engine::Assets::Dir::resource));
    }
}

// Checks the empty results and the messages for an unknown picture and an unknown table.
TEST_F(Catalogue, MissingRecordsGiveNothingAndLog) {
    auto& r = game.app->render();
    EXPECT_FALSE(r.new_image("makeup", "absent"));
    EXPECT_TRUE(game.logged("Unable to find image: absent"));
    EXPECT_FALSE(r.new_positioned_image("makeup", "absent"));
    EXPECT_TRUE(game.logged("Missing image while calling new_positioned_image makeup absent"));
    EXPECT_FALSE(r.get_image_info("nowhere", "x"));
    EXPECT_TRUE(game.logged("Missing table for image x"));

    engine::Group slot;
    // A place unlike any record's, so that a group moved in spite of the missing picture would be
    // noticed.
    slot.set_position(7, 7);
    EXPECT_EQ(r.position_group_and_insert_image(slot, "makeup", "absent"), nullptr);
    EXPECT_EQ(slot.child_count(), 0u);
    EXPECT_DOUBLE_EQ(slot.x(), 7);
}

// Gives each damaged picture a valid record, so that the failure has to come from reading the
// file, and adds one record whose file does not exist.
TEST_F(Catalogue, MissingOrCorruptPictureGivesNoImage) {
    const std::string pngs = std::string(MAKEOVER_TEST_DATA_DIR) + "/png-suite/png";
    std::string table = "{";
    std::vector<std::string> names;
    std::filesystem::create_directories(game.resources.path() / "images/spa");
    for (const auto& entry : std::filesystem::directory_iterator(pngs)) {
        const std::string name = entry.path().filename().string();
        // In the PNG test suite the names of the damaged files begin with "x"; the sound ones are
        // skipped.
        if (!name.starts_with("x"))
            continue;
        std::filesystem::copy_file(entry.path(), game.resources.path() / "images/spa" / name,
                                   std::filesystem::copy_options::overwrite_existing);
        // Builds the table as text, with a comma before each entry but the first.
        table += (names.empty() ? "\"" : ",\"") + name + "\": {\"img_width_px\": 4}";
        names.push_back(name);
    }
    table += names.empty() ? "\"gone.png\": {}}" : ",\"gone.png\": {}}";
    game.resources.write("json/spa.json", table);
    game.app->helper_library().preload_json("spa");
    // Without this, a directory with no damaged files would leave little to test and still pass.
    ASSERT_FALSE(names.empty());
    names.push_back("gone.png");
    for (const auto& name : names) {
        const size_t lines = game.console.size();
        EXPECT_FALSE(game.app->render().new_image("spa", name)) << name;
        EXPECT_GT(game.console.size(), lines) << name;
    }
}

// Covers the helpers that search, list and empty a group.
TEST(DisplayUtilities, FindClearAndListChildren) {
    TestGame game;
    engine::Group group;
    auto* a = group.add<engine::Group>();
    a->file_name = "same";
    auto* a1 = a->add<engine::Rect>(1, 1);
    auto* a2 = a->add<engine::Rect>(1, 1);
    auto* b = group.add<engine::Rect>(1, 1);
    b->file_name = "same";
    // Both a and b carry the name, and the later one, b, is expected.
    EXPECT_EQ(makeover::Render::find_object(group, "same"), b);
    EXPECT_EQ(makeover::Render::find_object(group, "none"), nullptr);
    // The list goes depth first, each parent before its children, and leaves out the group it was
    // asked about.
    EXPECT_EQ(makeover::Render::get_child_objects(group),
              (std::vector<engine::DisplayObject*>{a, a1, a2, b}));
    makeover::Render::clear_display_group(&group);
    EXPECT_EQ(group.child_count(), 0u);
    // Null has to be accepted and do nothing; the test passes by getting past this call.
    makeover::Render::clear_display_group(nullptr);
}

}  // namespace
