// The photo of the screen and the panel's buttons: the photo saved a second after the tap as it
// is on screen, one new photo per tap, the capture for the panel from the top menu's photo item,
// a capture that cannot be written, and which buttons the panel shows for each build.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "engine/raster.hpp"
#include "game/scenes/spa/spa_run.hpp"
#include "game/social/social_scene.hpp"

namespace makeover::testing {
namespace {

namespace fs = std::filesystem;

// The photo and the panel's capture both pass through this one file in the temporary directory, so
// its presence shows that a capture was written even when no photo reached the library.
constexpr const char* shot = "zestwickgamesllcgametmpshot@2x.jpeg";

// The share of pixels whose colour differs by more than a JPEG's rounding.
double differing_share(const engine::Raster& a, const engine::Raster& b) {
    // Pictures of different sizes count as wholly different, which fails the callers' limit of
    // 0.01 and keeps the loop from reading outside the smaller one.
    if (a.width() != b.width() || a.height() != b.height())
        return 1;
    size_t n = 0;
    for (int y = 0; y < a.height(); ++y)
        for (int x = 0; x < a.width(); ++x) {
            const auto p = a.rgba(x, y), q = b.rgba(x, y);
            // A pixel adds at most 1 however many of its channels differ, and a difference of
            // exactly 24 still passes: red 100 against 124 is equal, 100 against 125 is not.
            n += std::abs(p.r - q.r) > 24 || std::abs(p.g - q.g) > 24 || std::abs(p.b - q.b) > 24;
        }
    // For an 800 x 1424 picture that is a share of 1,139,200 pixels, so a limit of 0.01 lets up to
    // 11,391 of them differ.
    return double(n) / (double(a.width()) * a.height());
}

struct PhotoRun : SpaRun {
    PhotoRun() { run("wait 1000\n"); }
    SocialScene& social() { return game.app->social_scene(); }
    // This refers to the platform's own list, so each call sees the photos saved up to that
    // moment.
    const std::vector<std::string>& photos() { return game.platform().photo_library(); }
    std::string temp_file(const std::string& name) const {
        return (game.temp.path() / name).string();
    }
};

TEST(SocialPhoto, IsSavedASecondAfterTheTapAsTheScreenShowsIt) {
    PhotoRun run;
    run.social().take_picture_tap();
    EXPECT_EQ(run.event_count("social", "take_photo_tapped"), 1u);
    // The two waits stop 980 and 1020 ms after the tap, so the photo has to arrive within 20 ms of
    // the full second.
    run.run("wait 980\n");
    EXPECT_TRUE(run.photos().empty());
    EXPECT_FALSE(fs::exists(run.temp_file(shot)));
    run.run("wait 40\n");
    ASSERT_EQ(run.photos(), std::vector<std::string>{"Test.jpeg"});
    // The screen is taken after the photo, so the comparison relies on the scene hardly changing
    // in between.
    const std::string screen = run.temp_file("screen.png");
    run.run("screenshot " + screen + "\n");
    const auto photo = engine::decode_image_file(run.temp_file(shot)).raster;
    const auto shown = engine::decode_image_file(screen).raster;
    ASSERT_TRUE(photo && shown);
    EXPECT_EQ(photo->width(), 800);  // full device resolution
    EXPECT_EQ(photo->height(), 1424);
    EXPECT_LT(differing_share(*photo, *shown), 0.01);
}

TEST(SocialPhoto, EveryTapGivesANewPhoto) {
    PhotoRun run;
    run.social().take_picture_tap();
    run.run("wait 300\n");
    // The first photo is still 700 ms away here. The next wait of 1500 ms covers both pending
    // photos, and each must be saved under its own name.
    run.social().take_picture_tap();  // before the first one is taken
    run.run("wait 1500\n");
    run.social().take_picture_tap();
    run.run("wait 1100\n");
    EXPECT_EQ(run.photos(), (std::vector<std::string>{"Test.jpeg", "Test-2.jpeg", "Test-3.jpeg"}));
    EXPECT_EQ(run.event_count("social", "take_photo_tapped"), 3u);
}

TEST(SocialPhoto, TheTopMenusPhotoItemCapturesTheScreenForThePanel) {
    PhotoRun run;
    auto& app = *run.game.app;
    AppstoreRecord* record = app.helper_library().get_paid_appstore_config();
    ASSERT_NE(record, nullptr);
    auto& social = run.social();
    EXPECT_TRUE(social.external_controls.empty());
    app.top_menu().take_photo_tap();
    EXPECT_EQ(run.sound_count("picture"), 1u);
    EXPECT_EQ(run.event_count("top_nav_menu", "take_photo_tapped"), 1u);
    // Pointers are compared: the panel has to hold the library's own record, not one with equal
    // contents.
    EXPECT_EQ(run.social().dialog_params, record);
    engine::Group* menu = app.top_menu().top_menu_group.get();
    ASSERT_NE(menu, nullptr);
    EXPECT_TRUE(social.external_controls.at("top_menu").same(menu));
    // The size is in content units, half of the capture's 800 x 1424 pixels.
    EXPECT_EQ(social.tmp_shot_width, 400);
    EXPECT_EQ(social.tmp_shot_height, 712);
    const auto capture = engine::decode_image_file(run.temp_file(shot)).raster;
    ASSERT_TRUE(capture);
    EXPECT_EQ(capture->width(), 800);
    EXPECT_TRUE(run.photos().empty());  // the panel's capture is no photo

    // The same map serves for hiding and for showing, so the menu registered by the tap above is
    // the one that must vanish and return.
    SocialScene::make_external_controls_invisible(social.external_controls);
    EXPECT_FALSE(menu->visible());
    SocialScene::make_external_controls_visible(social.external_controls);
    EXPECT_TRUE(menu->visible());
}

TEST(SocialPhoto, ACaptureThatCannotBeWrittenLeavesNoOldPictureAndNoPhoto) {
    PhotoRun run;
    // An old picture is planted first, so that a failed capture which left it in place would be
    // noticed.
    run.game.temp.write(shot, "an earlier capture");
    // The disk is as good as full: the new capture cannot be written.
    const FileSizeLimit full_disk(256);
    EXPECT_FALSE(run.social().save_screenshot_tmp());
    EXPECT_FALSE(fs::exists(run.temp_file(shot)));
    EXPECT_TRUE(run.game.logged("Unable to save the screen capture: " + std::string(shot)));
    // The failed save removed the file, so it is planted again; its 18 characters fit under the
    // limit that is still in force.
    run.game.temp.write(shot, "an earlier capture");
    // Called directly, this skips the tap's delay of a second: the planted file is already gone at
    // the next line, with no wait in between.
    run.social().take_screenshot();
    EXPECT_FALSE(fs::exists(run.temp_file(shot)));
    EXPECT_TRUE(run.photos().empty());
    AppstoreRecord record;
    // With no capture on disk the dialog must still open, and the picture's size falls to zero.
    run.social().show_dialog(record);
    EXPECT_EQ(run.social().tmp_shot_width, 0);
    EXPECT_EQ(run.social().tmp_shot_height, 0);
}

TEST(SocialPhoto, TheSharingButtonOnlyReportsItsUse) {
    PhotoRun run;
    run.social().facebook_tap();
    run.social().send_email_tap();
    EXPECT_EQ(run.event_count("social", "facebook_tapped"), 1u);
    EXPECT_EQ(run.event_count("social", "send_email"), 1u);
    // The wait outlasts a delay like the photo's second, so a late effect of either tap would
    // still show in the checks below.
    run.run("wait 1500\n");
    auto& platform = run.game.platform();
    EXPECT_FALSE(platform.alert_open());
    EXPECT_TRUE(platform.opened_urls().empty());
    EXPECT_TRUE(platform.rating_popups().empty());
    EXPECT_TRUE(platform.photo_library().empty());
}

// A button that is left out does not move the others up: the expected lists hold slot numbers, so
// a lone photo button stays in slot 1.
TEST(SocialButtons, EachBuildShowsItsSlots) {
    struct Case {
        std::string version, store;
        bool facebook;
        std::vector<int> slots;
    };
    const std::vector<Case> cases{
        {"1.0-free", "google", false, {0, 1, 2}},  {"1.0-paid", "amazon", false, {0, 1, 2}},
        {"1.0-paid", "none", false, {0, 1}},  // no e-mail without a store
        {"FTU1.0", "google", false, {1}},     // the photo alone, in its own slot
        {"1.0-paid", "apple", true, {0, 1, 2, 3}}, {"FTU1.0", "apple", true, {1, 3}},
    };
    for (const auto& c : cases) {
        GameOptions o;
        o.info.version = c.version;
        o.info.target_store = c.store;
        TestGame game(o);
        // The configuration is loaded by hand before its record is asked for, as this test runs no
        // scene.
        game.app->helper_library().init_config(game.app->game_config().appstore_config);
        AppstoreRecord* record = game.app->helper_library().get_paid_appstore_config();
        ASSERT_NE(record, nullptr) << c.store;
        // The flag is set on the loaded record, so the case decides about slot 3 whatever the
        // configuration says.
        record->enable_facebook = c.facebook;
        std::vector<int> slots;
        for (const SocialButton* b : game.app->social_scene().shown_buttons(*record))
            slots.push_back(b->slot);
        EXPECT_EQ(slots, c.slots) << c.version << " " << c.store;
    }
    const auto& all = SocialScene::social_buttons();
    ASSERT_EQ(all.size(), 4u);
    const std::vector<std::string> images{
        "social/images/icon_rate.png", "social/images/icon_take_picture.png",
        "social/images/icon_send_email.png", "social/images/icon_facebook.png"};
    // The list's order is the slot order, so an index into it serves as the slot number too.
    for (int slot = 0; slot < 4; ++slot) {
        EXPECT_EQ(all[size_t(slot)].slot, slot);
        EXPECT_EQ(all[size_t(slot)].image, images[size_t(slot)]);
        // A step of 93 is a button's 85 units and a gap of 8; slot 3 starts at 279 and ends at
        // 364, the row's full width.
        EXPECT_EQ(SocialScene::button_position(slot).x, slot * 93);
        EXPECT_EQ(SocialScene::button_position(slot).y, 0);
    }
}

}  // namespace
}  // namespace makeover::testing
