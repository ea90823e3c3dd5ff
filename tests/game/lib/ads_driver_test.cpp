// The ad breaks, banners and interstitials of the free flavour through the driver, with the
// studio's server serving the `ads` switches and the simulated ad network answering as asked.
#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include "engine/raster.hpp"
#include "game/social/dialog_run.hpp"
#include "game/support/ads_support.hpp"

namespace {

using makeover::Table;
using makeover::testing::AdsGame;
using makeover::testing::AdsIdentity;
using makeover::testing::Event;
using makeover::testing::inside;
using makeover::testing::Json;
using makeover::testing::nodes_keyed;
using makeover::testing::ScratchDir;
using makeover::testing::store_key;
using server_test::StudioServer;

const std::string kKey = store_key().key;
const char* const kEnterSpa = "goto spa\nwait 400\n";
const char* const kNext = "tap-key icon_next_scene.png\n";

size_t count(const std::vector<std::string>& list, const std::string& item) {
    return size_t(std::count(list.begin(), list.end(), item));
}

size_t count(const std::vector<Event>& list, const std::string& action) {
    return size_t(std::count_if(list.begin(), list.end(),
                                [&](const Event& e) { return e.action == action; }));
}

class AdsOnline : public testing::Test {
  protected:
    AdsOnline() : server({store_key()}) {}
    // The document the server serves: an `ads` object and a tag that gives it a new hash.
    void serve(const Table& ads, const std::string& tag = "v1") {
        server.write(kKey + "/config.json", Table{{"ads", ads}, {"tag", tag}}.dump());
    }
    // A document whose catalogue holds one game, `game_1`, with its page.
    void serve_one_game() {
        server.write(kKey + "/config.json", Table{{"more_games",
                                                   {{"game_1",
                                                     {{"title", "Pony Dress-Up"},
                                                      {"description", "Dress the ponies."},
                                                      {"url", "https://example.com/games/pony"}}}}}}
                                                .dump());
    }
    // A Google free game of this network behaviour that has taken the served document.
    std::unique_ptr<AdsGame> start(const std::string& behaviour = "fill",
                                   const std::string& platform = "Linux",
                                   bool real_catalogue = false) {
        AdsIdentity identity;
        identity.behaviour = behaviour;
        identity.platform = platform;
        identity.real_catalogue = real_catalogue;
        identity.server = server.url();
        auto game = std::make_unique<AdsGame>(identity);
        game->run("network-settle 10000\n");
        return game;
    }
    bool visited_ad_scene(AdsGame& game) const {
        return game.game.engine->scenes().find(makeover::scene_names::ads) != nullptr;
    }

    StudioServer server;
};

TEST_F(AdsOnline, HomeToSpaShowsAnInterstitialOnlyWhenTheDocumentAsksForIt) {
    // No document: the home switch defaults to off, so the model leads straight to the spa.
    {
        auto game = start();
        EXPECT_TRUE(game->dump().at("dynamic_config").at("config").is_null());
        game->run("wait 1200\ntap-key button_hazel.png\nwait 100\n");
        EXPECT_EQ(game->scene(), "spa");
        EXPECT_FALSE(visited_ad_scene(*game));
        EXPECT_EQ(count(game->calls(), "show_interstitial"), 0u);
        EXPECT_EQ(count(game->events(), "show_interstitial"), 0u);
    }
    serve({{"home", "on"}});
    // With "on" and an interstitial loaded: the ad scene puts it up, and the spa comes under it.
    {
        auto game = start();
        game->run("wait 1200\ntap-key button_hazel.png\nwait 100\n");
        EXPECT_EQ(game->scene(), makeover::scene_names::ads);
        EXPECT_FALSE(game->on_screen().at("interstitial").is_null());
        game->run("wait 700\n");
        EXPECT_EQ(game->scene(), "spa");
        EXPECT_FALSE(game->on_screen().at("interstitial").is_null());
        const auto events = game->events();
        ASSERT_GE(events.size(), 3u);
        EXPECT_EQ(events[events.size() - 2], (Event{"admob", "showing_interstitial", ""}));
        // The counter starts at 1 and goes up first: the first attempt reports 2.
        EXPECT_EQ(events.back(), (Event{"ads", "show_interstitial", "total_number=2 "}));
    }
    // With "on" before any interstitial has loaded: the more-games catalogue in its place.
    {
        auto game = start();
        game->run("wait 300\ntap-key button_hazel.png\nwait 400\n");
        EXPECT_EQ(game->scene(), "home");
        ASSERT_EQ(game->dialogs.size(), 1u);
        game->dialogs[0]();
        EXPECT_EQ(game->scene(), "spa");
        EXPECT_FALSE(visited_ad_scene(*game));
    }
}

TEST_F(AdsOnline, MakeupToDressupPassesTheAdSceneAndTheInterstitialOutlivesIt) {
    auto game = start();
    game->run("wait 1200\ngoto makeup\nwait 600\n" + std::string(kNext) + "wait 100\n");
    EXPECT_EQ(game->scene(), makeover::scene_names::ads);
    game->run("wait 700\n");
    EXPECT_EQ(game->scene(), "dressup");
    const auto card = game->on_screen().at("interstitial");
    ASSERT_FALSE(card.is_null());
    EXPECT_EQ(card.at("ad_unit"), "ca-app-pub-6988042549128930/4965871684");
    // Over everything, it swallows the taps meant for the dress-up scene below.
    auto menu_sounds = [&game] {
        size_t n = 0;
        for (const auto& s : game->game.app->audio_library().started())
            n += s.key == "top_menu_open";
        return n;
    };
    game->run("tap-key images/misc/icon_expand.png\nwait 300\n");
    EXPECT_EQ(menu_sounds(), 0u);

    // The close button comes after its countdown; closing asks for the next interstitial.
    EXPECT_EQ(game->driver.run_script("close-ad\n"), 1);
    EXPECT_NE(game->driver.error().find("close button comes in"), std::string::npos);
    game->run("wait 3000\nclose-ad\nwait 200\n");
    EXPECT_TRUE(game->on_screen().at("interstitial").is_null());
    const auto ad_events = game->ad_events();
    EXPECT_EQ(ad_events.back(), "interstitial closed");
    EXPECT_EQ(game->calls().back(), "load_interstitial");
    EXPECT_EQ(game->driver.run_script("close-ad\n"), 1);
    EXPECT_NE(game->driver.error().find("no interstitial is on screen"), std::string::npos);
    game->run("tap-key images/misc/icon_expand.png\nwait 300\n");
    EXPECT_EQ(menu_sounds(), 1u);
}

// The hint hand never shows over an interstitial, however long it stays; once it is closed, the
// scene below gets its hint after the whole idle time.
TEST_F(AdsOnline, NoHintHandWhileAnInterstitialIsOnScreen) {
    auto game = start();
    game->run("wait 1200\ngoto makeup\nwait 600\n" + std::string(kNext) + "wait 800\n");
    ASSERT_EQ(game->scene(), "dressup");
    ASSERT_FALSE(game->on_screen().at("interstitial").is_null());
    for (int second = 0; second < 15; ++second) {
        game->run("wait 1000\n");
        ASSERT_TRUE(game->dump().at("hint").at("shown").is_null()) << second;
    }
    game->run("close-ad\nwait 5500\n");
    EXPECT_TRUE(game->dump().at("hint").at("shown").is_null());
    game->run("wait 1500\n");
    EXPECT_TRUE(game->dump().at("hint").at("shown").is_object());
}

TEST_F(AdsOnline, AfterAnAdErrorABreakGoesStraightOn) {
    auto game = start("error");
    game->run("wait 400\n");
    EXPECT_FALSE(game->ads().at("internet_on"));
    game->run(kEnterSpa);
    game->run(std::string(kNext) + "wait 100\n");
    EXPECT_EQ(game->scene(), "makeup");
    EXPECT_TRUE(game->dialogs.empty());
    EXPECT_FALSE(visited_ad_scene(*game));
    EXPECT_EQ(count(game->ad_events(), "banner error"), 1u);
    EXPECT_GE(count(game->ad_events(), "interstitial error"), 1u);
}

TEST_F(AdsOnline, WithoutFillButWithAdsReachableTheCatalogueIsOfferedAndClosingGoesOn) {
    auto game = start("no-fill");
    game->run(kEnterSpa);
    game->run("wait 700\n");  // the spa's banner has loaded
    EXPECT_TRUE(game->ads().at("internet_on"));
    game->run(std::string(kNext) + "wait 400\n");
    EXPECT_EQ(game->scene(), "spa");
    ASSERT_EQ(game->dialogs.size(), 1u);
    game->dialogs[0]();
    game->run("wait 400\n");
    EXPECT_EQ(game->scene(), "makeup");
    // The one request of the run stays unanswered: no second one is asked for.
    EXPECT_EQ(count(game->calls(), "load_interstitial"), 1u);
}

// The same break with the real catalogue: a game's tap opens its page and keeps the dialog, its
// close circle goes on to the next scene.
TEST_F(AdsOnline, TheCatalogueOfABreakOpensAGamesPageAndItsCloseCircleGoesOn) {
    serve_one_game();
    auto game = start("no-fill", "Linux", true);
    game->run(kEnterSpa);
    game->run(std::string("wait 700\n") + kNext + "wait 450\n");
    EXPECT_EQ(game->game.engine->scenes().overlay_name(), makeover::scene_names::more_games_scene);
    game->run("tap-key game_1\nwait 100\n");
    EXPECT_EQ(game->game.platform().opened_urls(),
              std::vector<std::string>{"https://example.com/games/pony"});
    EXPECT_EQ(game->game.engine->scenes().overlay_name(), makeover::scene_names::more_games_scene);
    EXPECT_EQ(game->scene(), "spa");
    game->run("tap-key dialog_close\nwait 450\n");
    EXPECT_EQ(game->game.engine->scenes().overlay_name(), "");
    EXPECT_EQ(game->scene(), "makeup");
}

// In place of an interstitial the catalogue has a large Play button wholly on screen below its
// window, which goes on as the close circle does; opened from the top menu it has none. The
// break's catalogue is kept in the build tree (screens/) at a phone's and a tablet's size.
TEST_F(AdsOnline, TheCatalogueOfABreakHasAPlayButtonThatGoesOnAsItsCloseCircleDoes) {
    serve_one_game();
    const std::string screens = std::string(MAKEOVER_BINARY_DIR) + "/screens";
    std::filesystem::create_directories(screens);
    for (const auto& [w, h] : {std::pair{1080, 1920}, std::pair{768, 1024}}) {
        AdsIdentity identity;
        identity.behaviour = "no-fill";
        identity.real_catalogue = true;
        identity.server = server.url();
        identity.pixel_width = w;
        identity.pixel_height = h;
        AdsGame game(identity);
        game.run("network-settle 10000\n");
        game.run(std::string(kEnterSpa) + "wait 700\n" + kNext + "wait 450\n");
        ASSERT_EQ(game.game.engine->scenes().overlay_name(),
                  makeover::scene_names::more_games_scene);
        const std::string size = std::to_string(w) + "x" + std::to_string(h);
        game.run("screenshot " + screens + "/more_games_break_" + size + ".png");
        const auto d = game.dump();
        const auto play = nodes_keyed(d["display"], "more_games_play");
        ASSERT_EQ(play.size(), 1u) << size;
        const auto windows = nodes_keyed(d["display"], "dialog_window");
        ASSERT_FALSE(windows.empty());
        const auto& box = play[0]["bounds"];
        const auto& frame = windows.back()["children"][0]["children"][0]["bounds"];
        // Large, below the window's frame, and on screen.
        EXPECT_GE(double(box[2]) - double(box[0]), 150) << size;
        EXPECT_GE(double(box[3]) - double(box[1]), 44) << size;
        EXPECT_GT(double(box[1]), double(frame[3])) << size;
        const double aw = d["content"]["actual_width"], ah = d["content"]["actual_height"];
        const double ox = (aw - double(d["content"]["width"])) / 2;
        const double oy = (ah - double(d["content"]["height"])) / 2;
        EXPECT_TRUE(inside(box, Json::array({-ox, -oy, aw - ox, ah - oy}))) << size;
        game.run("tap-key more_games_play\nwait 450\n");
        EXPECT_EQ(game.game.engine->scenes().overlay_name(), "") << size;
        EXPECT_EQ(game.scene(), "makeup") << size;
    }
    // The top menu's catalogue: no Play button.
    auto game = start("no-fill", "Linux", true);
    game->run(
        "goto spa\nwait 400\ntap-key images/misc/icon_expand.png\nwait 400\n"
        "tap-key icon_more_games.png\nwait 450\n");
    ASSERT_EQ(game->game.engine->scenes().overlay_name(), makeover::scene_names::more_games_scene);
    EXPECT_TRUE(nodes_keyed(game->dump()["display"], "more_games_play").empty());
}

TEST_F(AdsOnline, AnInterstitialSwitchedOffGoesStraightOnAndStillAsksForALoad) {
    serve({{"dressup", "OFF"}});
    // Errors clear the outstanding request, so the break's own request reaches the network.
    auto game = start("error");
    game->run("wait 400\ngoto dressup\nwait 600\n");
    const size_t loads = count(game->calls(), "load_interstitial");
    game->run(std::string(kNext) + "wait 100\n");
    EXPECT_EQ(game->scene(), "show");
    EXPECT_FALSE(visited_ad_scene(*game));
    EXPECT_EQ(count(game->calls(), "load_interstitial"), loads + 1);
}

TEST_F(AdsOnline, OnlyTheTextOffInAnyCaseAndPaddingForbidsTheSpaInterstitial) {
    const std::pair<std::string, bool> cases[] = {{" off ", false}, {"Off", false}, {"no", true}};
    for (const auto& [value, shown] : cases) {
        serve({{"spa", value}}, value);
        auto game = start();
        game->run("wait 1200\n" + std::string(kEnterSpa) + kNext + "wait 100\n");
        EXPECT_EQ(game->scene(), shown ? makeover::scene_names::ads : "makeup") << value;
        EXPECT_EQ(count(game->calls(), "show_interstitial"), shown ? 1u : 0u) << value;
    }
}

struct NullCase {
    Table ads;
    bool interstitial_at_home, spa_banner;
};

// A null member is an absent one: the caller's default (no interstitial at home, the spa's
// banner shown), as for every other remote lookup; the switches themselves still work.
TEST_F(AdsOnline, ANullSwitchGivesTheDefault) {
    const NullCase cases[] = {
        {{{"home", nullptr}, {"banner_spa", nullptr}}, false, true},
        {{{"home", "on"}, {"banner_spa", "off"}}, true, false},
    };
    for (const auto& c : cases) {
        serve(c.ads, c.ads.dump());
        auto game = start();
        game->run("wait 1200\ntap-key button_hazel.png\nwait 100\n");
        EXPECT_EQ(visited_ad_scene(*game), c.interstitial_at_home) << c.ads.dump();
        EXPECT_EQ(count(game->calls(), "show_interstitial"), c.interstitial_at_home ? 1u : 0u)
            << c.ads.dump();
        game->run("wait 1200\n");
        ASSERT_EQ(game->scene(), "spa") << c.ads.dump();
        EXPECT_EQ(count(game->calls(), "show_banner"), c.spa_banner ? 1u : 0u) << c.ads.dump();
    }
}

TEST_F(AdsOnline, BannerSwitchesAndTheStripFollowTheDocument) {
    serve({{"banner_makeup", "ON"}, {"banner_bg_title", "Hello"}, {"banner_bg_color", "FF0000"}});
    auto game = start();
    game->run(std::string(kEnterSpa) + "wait 700\n");
    // The spa's switch is absent, so "on": the banner, the red strip and the menu below both.
    const auto banner = game->on_screen().at("banner");
    ASSERT_FALSE(banner.is_null());
    EXPECT_EQ(banner.at("type"), "smart_banner");
    EXPECT_DOUBLE_EQ(banner.at("height").get<double>(), 50);  // 800 px across: a phone at 2
    const auto strip = game->ads().at("banner_background");
    ASSERT_FALSE(strip.is_null());
    EXPECT_EQ(strip.at("title"), "Hello");
    EXPECT_DOUBLE_EQ(strip.at("height").get<double>(), 65);
    auto& menu = game->game.app->top_menu();
    EXPECT_DOUBLE_EQ(menu.top_menu_group->y(), 90);
    const ScratchDir shots;
    const std::string shot = (shots.path() / "spa.png").string();
    game->run("screenshot " + shot + "\n");
    const auto picture = engine::decode_image_file(shot);
    ASSERT_TRUE(picture.raster);
    // Two pixels a unit: the banner's paper at y 20, the strip's red at y 60, the menu button
    // below the strip at y 90.
    const auto paper = picture.raster->rgba(400, 40);
    EXPECT_GT(paper.r, 240);
    EXPECT_GT(paper.b, 240);
    const auto red = picture.raster->rgba(400, 120);
    EXPECT_EQ(red.r, 255);
    EXPECT_EQ(red.g, 0);
    const auto* button = menu.main_menu_group.get();
    ASSERT_NE(button, nullptr);
    EXPECT_GT(button->content_bounds().y_min, 65);

    // Only exactly "on" shows a banner: the makeup scene has none, and its menu keeps the room.
    game->run("goto makeup\nwait 1000\n");
    EXPECT_TRUE(game->on_screen().at("banner").is_null());
    EXPECT_TRUE(game->ads().at("banner_background").is_null());
    EXPECT_EQ(game->calls().back(), "hide_banner");
    EXPECT_DOUBLE_EQ(menu.top_menu_group->y(), 100);
}

TEST_F(AdsOnline, TwoProvidersTakeTurnsAndANewDocumentRestartsTheTurns) {
    const Table ads{{"interstitial_providers", {"admob", "house"}}};
    serve(ads);
    auto game = start();
    auto shown = [&game] { return count(game->events(), "showing_interstitial"); };
    auto provider_index = [&game] { return game->ads().at("current_provider_index").get<int>(); };
    // First break: admob's turn, shown.
    game->run("wait 1200\n" + std::string(kEnterSpa) + kNext + "wait 700\n");
    EXPECT_EQ(shown(), 1u);
    EXPECT_EQ(provider_index(), 2);
    game->run("wait 3000\nclose-ad\nwait 1300\n");
    // A new document: the turns start again at the first name.
    serve(ads, "second");
    game->game.app->dynamic_config().request_config();
    game->run("network-settle 10000\n");
    EXPECT_EQ(game->dump().at("dynamic_config").at("config").at("tag"), "second");
    EXPECT_EQ(provider_index(), 1);
    game->run(std::string(kEnterSpa) + kNext + "wait 700\n");
    EXPECT_EQ(shown(), 2u);
    game->run("wait 3000\nclose-ad\nwait 1300\n");
    // The house provider's turn: counted, but nothing is put on screen.
    game->run(std::string(kEnterSpa) + kNext + "wait 700\n");
    EXPECT_EQ(shown(), 2u);
    EXPECT_TRUE(game->on_screen().at("interstitial").is_null());
    const auto events = game->events();
    EXPECT_EQ(events.back(), (Event{"ads", "show_interstitial", "total_number=4 "}));
}

}  // namespace
