// The social panel through the driver: the top menu's photo item opens it over the play scene
// with the screen's picture and the build's buttons; its photo button saves, a second later, a
// photo of the play scene with its menus and without the panel, one new file per tap; its rate
// and e-mail buttons leave through it. Screenshots of the panel on a phone are kept in the build
// tree (screens/) for a person to look at.
#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

#include "game/social/panel_run.hpp"
#include "game/social/social_scene.hpp"

namespace makeover::testing {
namespace {

constexpr const char* rate_image = "social/images/icon_rate.png";
constexpr const char* photo_image = "social/images/icon_take_picture.png";
constexpr const char* email_image = "social/images/icon_send_email.png";
constexpr const char* shown_shot = "zestwickgamesllcgametmpshot.jpeg";
const std::string kScreens = std::string(MAKEOVER_BINARY_DIR) + "/screens";

double width_of(const Json& node) {
    return double(node["bounds"][2]) - double(node["bounds"][0]);
}
double height_of(const Json& node) {
    return double(node["bounds"][3]) - double(node["bounds"][1]);
}
double centre_x(const Json& bounds) {
    return (double(bounds[0]) + double(bounds[2])) / 2;
}
double centre_y(const Json& bounds) {
    return (double(bounds[1]) + double(bounds[3])) / 2;
}
Json frame_of(const Json& window) {
    return window["children"][0]["children"][0]["bounds"];
}
std::vector<Json> social_buttons_in(const Json& window) {
    return nodes_where(window, [](const Json& n) {
        return n["kind"] == "image" && n["key"].is_string() &&
               std::string(n["key"]).starts_with("social/images/icon_");
    });
}

TEST(SocialPanel, ThePhotoItemOpensThePanelWithTheScreensPictureAndTheBuildsButtons) {
    struct Case {
        std::string store, version;
        std::vector<std::pair<std::string, int>> buttons;  // image and slot
    };
    const std::vector<Case> cases{
        {"google", "1.0.0-free", {{rate_image, 0}, {photo_image, 1}, {email_image, 2}}},
        {"none", "1.0.0-paid", {{rate_image, 0}, {photo_image, 1}}},  // no e-mail without a store
        {"google", "FTU1.0", {{photo_image, 1}}},                     // the photo in its own slot
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.store + " " + c.version);
        PanelRun run({.store = c.store, .version = c.version});
        run.open_panel();
        const Json d = run.dump();
        EXPECT_EQ(d["overlay"], scene_names::social_scene);
        EXPECT_FALSE(run.top_menu()["visible"]);
        const Json window = run.dialog();
        ASSERT_FALSE(window.is_null());
        const Json frame = frame_of(window);
        const double cx = centre_x(frame), cy = centre_y(frame);

        // The capture at 405 units high with the screen's aspect, 21.5 units above the centre.
        const auto pictures = nodes_keyed(window, shown_shot);
        ASSERT_EQ(pictures.size(), 1u);
        const Json& picture = pictures[0];
        EXPECT_NEAR(height_of(picture), 405, 0.01);
        EXPECT_NEAR(width_of(picture), 400 * 405 / 712.0, 0.01);
        EXPECT_NEAR(centre_x(picture["bounds"]), cx, 0.01);
        EXPECT_NEAR(centre_y(picture["bounds"]), cy - 21.5, 0.01);
        const auto capture = run.picture(run.temp_file("zestwickgamesllcgametmpshot@2x.jpeg"));
        ASSERT_TRUE(capture);
        EXPECT_EQ(capture->width(), 800);  // the whole stage at full device resolution
        EXPECT_EQ(capture->height(), 1424);

        // Each button 85 x 35 in its slot of the row 8 units inside the window's bottom left.
        const auto buttons = social_buttons_in(window);
        EXPECT_EQ(buttons.size(), c.buttons.size());
        for (const auto& [image, slot] : c.buttons) {
            const auto found = nodes_keyed(window, image);
            ASSERT_EQ(found.size(), 1u) << image;
            const Json& b = found[0]["bounds"];
            EXPECT_NEAR(double(b[0]), cx - 182 + slot * 93, 0.01) << image;
            EXPECT_NEAR(double(b[1]), cy + 189, 0.01) << image;
            EXPECT_NEAR(width_of(found[0]), 85, 0.01) << image;
            EXPECT_NEAR(height_of(found[0]), 35, 0.01) << image;
        }
        if (c.store != "none" && c.version != "FTU1.0") {  // these report nothing
            EXPECT_EQ(run.event_count("top_nav_menu", "take_photo_tapped"), 1u);
        }

        // The close circle: the menu comes back once the panel has slid out.
        run.run("tap-key dialog_close\nwait 200");
        EXPECT_FALSE(run.top_menu()["visible"]);
        run.run("wait 250");
        EXPECT_TRUE(run.dump()["overlay"].is_null());
        EXPECT_TRUE(run.top_menu()["visible"]);
    }
}

double whitish_share(const engine::Raster& picture, const PixelRect& box) {
    size_t n = 0;
    for (int y = box.y0; y < box.y1; ++y)
        for (int x = box.x0; x < box.x1; ++x) {
            const auto p = picture.rgba(x, y);
            n += p.r > 235 && p.g > 235 && p.b > 235;
        }
    return double(n) / double(std::max(1, (box.x1 - box.x0) * (box.y1 - box.y0)));
}

TEST(SocialPanel, ItsPictureIsTheScreenWithoutTheMenuTheBannerAndItsStrip) {
    for (const std::string version : {"1.0.0-paid", "1.0.0-free"}) {
        SCOPED_TRACE(version);
        PanelRun run({.version = version});
        run.run(PanelRun::open_menu);
        const Json before = run.dump();
        const auto screen = run.screenshot("before.png");
        run.run("tap-key icon_take_photo.png\nwait 450");
        const auto capture = run.picture(run.temp_file("zestwickgamesllcgametmpshot@2x.jpeg"));
        ASSERT_TRUE(screen && capture);
        const PixelRect menu = pixel_rect(before, run.top_menu()["bounds"]);
        const Json strip = run.dump()["ads"]["banner_background"];
        if (version == "1.0.0-paid") {
            EXPECT_TRUE(strip.is_null());
            EXPECT_LT(differing_share(*capture, *screen, std::nullopt, menu), 0.01);
        } else {
            // The strip was hidden for the capture only.
            ASSERT_TRUE(strip.is_object());
            EXPECT_TRUE(strip["visible"]);
            const PixelRect band = pixel_rect(before, Json::array({0, 0, 400, strip["height"]}));
            EXPECT_GT(differing_share(*capture, *screen, band), 0.1);
            const PixelRect below{0, band.y1, 800, 1424};
            EXPECT_LT(differing_share(*capture, *screen, below, menu), 0.01);
            // The test banner's white face is on screen, not in the picture, as on a phone.
            EXPECT_GT(whitish_share(*screen, band), 0.5);
            EXPECT_LT(whitish_share(*capture, band), 0.05);
        }
        EXPECT_GT(differing_share(*capture, *screen, menu), 0.1);  // the icons in the menu's box
    }
}

TEST(SocialPanel, ThePhotoButtonSavesThePlaySceneWithItsMenusASecondLater) {
    PanelRun run({.store = "apple", .desktop_platform = true});
    run.open_panel();
    run.run("tap-key " + std::string(photo_image) + "\nwait 980");
    EXPECT_EQ(run.photo_file_count(), 0u);
    run.run("wait 40");
    ASSERT_EQ(run.photo_file_count(), 1u);
    const Json d = run.dump();
    EXPECT_TRUE(d["overlay"].is_null());
    EXPECT_TRUE(run.top_menu()["visible"]);
    const auto shown = run.screenshot("scene.png");
    const auto& saved = run.game->platform().photo_library();
    ASSERT_EQ(saved.size(), 1u);
    const auto photo = run.picture((run.photo_folder() / saved[0]).string());
    ASSERT_TRUE(shown && photo);
    EXPECT_EQ(photo->width(), 800);
    EXPECT_EQ(photo->height(), 1424);
    EXPECT_LT(differing_share(*photo, *shown), 0.01);
    EXPECT_EQ(run.event_count("social", "take_photo_tapped"), 1u);

    // Two more photos: three files, none replacing another.
    for (int i = 0; i < 2; ++i) {
        run.open_panel();
        run.run("tap-key " + std::string(photo_image) + "\nwait 1100");
    }
    EXPECT_EQ(run.photo_file_count(), 3u);
    ASSERT_EQ(saved.size(), 3u);
    EXPECT_NE(saved[0], saved[1]);
    EXPECT_NE(saved[1], saved[2]);
    EXPECT_NE(saved[0], saved[2]);
    EXPECT_EQ(run.event_count("social", "take_photo_tapped"), 3u);
}

TEST(SocialPanel, TheRateAndEmailButtonsLeaveThroughThePanel) {
    PanelRun run;
    run.open_panel();
    run.run("tap-key " + std::string(rate_image) + "\nwait 450");
    EXPECT_TRUE(run.dump()["overlay"].is_null());
    EXPECT_EQ(run.game->platform().rating_popups().size(), 1u);
    EXPECT_EQ(run.event_count("social", "rate_tapped"), 1u);
    EXPECT_TRUE(run.top_menu()["visible"]);

    // The invitation dialog replaces the panel at once.
    run.open_panel();
    run.run("tap-key " + std::string(email_image) + "\nwait 450");
    EXPECT_EQ(run.dump()["overlay"], scene_names::send_email_scene);
    const auto texts = texts_in(run.dialog());
    EXPECT_NE(std::find(texts.begin(), texts.end(), "Invite a friend"), texts.end());
    EXPECT_EQ(run.event_count("social", "send_email"), 1u);
}

TEST(SocialPanel, OnAPhoneEverythingStaysInTheWindow) {
    PanelRun run({.version = "1.0.0-free",
                  .pixel_width = 1080,
                  .pixel_height = 1920,
                  .desktop_platform = true});
    run.open_panel();
    std::filesystem::create_directories(kScreens);
    run.run("screenshot " + kScreens + "/social_panel.png");
    const Json window = run.dialog();
    const Json frame = frame_of(window);
    ASSERT_EQ(social_buttons_in(window).size(), 3u);
    for (const auto& button : social_buttons_in(window))
        EXPECT_TRUE(inside(button["bounds"], frame)) << button["key"];
    const auto pictures = nodes_keyed(window, shown_shot);
    ASSERT_EQ(pictures.size(), 1u);
    EXPECT_TRUE(inside(pictures[0]["bounds"], frame));
    EXPECT_NEAR(height_of(pictures[0]), 405, 0.01);
}

}  // namespace
}  // namespace makeover::testing
