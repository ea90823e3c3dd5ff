// The ad break per flavour and platform: parameters carried through it unchanged, the paid
// flavour straight on without the ad plug-in, the ftu flavour's catalogue, iOS's music.
#include <gtest/gtest.h>

#include <string>

#include "game/lib/ads_scene.hpp"
#include "game/support/ads_support.hpp"

using makeover::testing::AdsGame;
using makeover::testing::AdsIdentity;
using makeover::testing::TestGame;

namespace {

// Copies the parameters it is created with into the test's own variable, so the test can read them
// without reaching into a scene that the engine owns.
class ParamsScene : public engine::Scene {
  public:
    explicit ParamsScene(engine::SceneParams& seen) : seen_(seen) {}
    void create(engine::Group&, const engine::SceneParams& params) override { seen_ = params; }

  private:
    engine::SceneParams& seen_;
};

TEST(AdBreak, WithAdsOffFadesToTheNextSceneWithItsParameters) {
    TestGame game;
    engine::SceneParams seen;
    game.engine->scenes().register_scene("show",
                                         [&seen] { return std::make_unique<ParamsScene>(seen); });
    game.app->ads_library().disable_ads();  // as start-up does in the paid flavour
    game.app->ads_scene().show_ad_and_continue("show", "dressup", true, {{"width", 300}});
    // The next scene is current from the start of the fade; only transitioning() tells that the
    // fade still runs, and it is over within 320 ms.
    EXPECT_EQ(game.engine->scenes().current_name(), "show");
    EXPECT_EQ(seen, (engine::SceneParams{{"width", 300}}));
    EXPECT_TRUE(game.engine->scenes().transitioning());
    game.engine->advance(320);
    EXPECT_FALSE(game.engine->scenes().transitioning());
}

TEST(AdBreak, AMissingNextSceneIsReportedAndTheGameStays) {
    TestGame game;
    game.app->ads_scene().show_ad_and_continue("nowhere", "home", false);
    game.engine->advance(400);
    EXPECT_TRUE(game.logged("Scene not available: nowhere"));
    // The game was never started, so no scene had been entered and the empty name means that
    // nothing changed.
    EXPECT_EQ(game.engine->scenes().current_name(), "");
}

TEST(AdBreak, TheParametersPassThroughTheAdSceneUnchanged) {
    AdsGame game;
    engine::SceneParams seen;
    game.game.engine->scenes().register_scene(
        "show", [&seen] { return std::make_unique<ParamsScene>(seen); });
    game.run("wait 1200\n");
    // The fraction would show up any rounding to whole numbers on the way through the ad scene.
    game.game.app->ads_scene().show_ad_and_continue("show", "dressup", true, {{"width", 300.5}});
    game.run("wait 100\n");
    // At 100 ms the ad scene is still current; by 800 ms it has handed over to the next one
    // without any tap.
    EXPECT_EQ(game.scene(), makeover::scene_names::ads);
    game.run("wait 700\n");
    EXPECT_EQ(game.scene(), "show");
    EXPECT_EQ(seen, (engine::SceneParams{{"width", 300.5}}));
}

TEST(AdBreak, ThePaidFlavourGoesStraightOnWithoutEverLoadingThePlugIn) {
    AdsGame game({.version = "1.0-paid"});
    game.run(
        "wait 1200\ntap-key button_hazel.png\nwait 400\ntap-key icon_next_scene.png\n"
        "wait 400\n");
    EXPECT_EQ(game.scene(), "makeup");
    EXPECT_TRUE(game.dialogs.empty());
    // A null entry means that the plug-in was never created, which is more than finding that no ad
    // was shown.
    EXPECT_TRUE(game.ads().at("plugin").is_null());
    EXPECT_FALSE(game.ads().at("ads_enabled"));
    EXPECT_FALSE(game.game.app->ads_library().show_interstitial("spa", true));
    EXPECT_TRUE(game.events().empty());
    EXPECT_EQ(game.game.app->top_menu().top_menu_group->y(), 25);
}

TEST(AdBreak, TheFtuFlavourOffersTheCatalogueWhereverTheSwitchAllowsAndIOSGoesOn) {
    for (const char* platform : {"Android", "iOS"}) {
        AdsGame game({.version = "FTU1.0", .platform = platform});
        const bool ios = std::string(platform) == "iOS";
        // The home switch is off by default: straight to the spa.
        game.run("wait 1200\ntap-key button_ruby.png\nwait 400\n");
        EXPECT_EQ(game.scene(), "spa");
        game.run("tap-key icon_next_scene.png\nwait 400\n");
        // The dialogue holds the player in the spa on Android, so the scene moves on only where
        // none opened.
        EXPECT_EQ(game.dialogs.size(), ios ? 0u : 1u) << platform;
        EXPECT_EQ(game.scene(), ios ? "makeup" : "spa") << platform;
        // Never started, never shown: no plug-in, no banner strip, the menu at its place.
        EXPECT_TRUE(game.ads().at("plugin").is_null());
        EXPECT_TRUE(game.ads().at("banner_background").is_null());
        EXPECT_EQ(game.game.app->top_menu().top_menu_group->y(), 25);
    }
}

TEST(AdBreak, OnIOSTheCatalogueWaitsForABannerToHaveLoaded) {
    AdsGame game({.store = "apple", .platform = "iOS", .behaviour = "no-fill"});
    EXPECT_FALSE(game.ads().at("internet_on"));
    // The tap comes 250 ms into the spa, before a banner has loaded, so the game goes on without
    // the catalogue. By the second tap, more than a second later, internet_on has become true and
    // the catalogue opens.
    game.run("goto spa\nwait 250\ntap-key icon_next_scene.png\nwait 400\n");
    EXPECT_EQ(game.scene(), "makeup");
    EXPECT_TRUE(game.dialogs.empty());
    game.run("wait 700\ntap-key icon_next_scene.png\nwait 400\n");
    EXPECT_TRUE(game.ads().at("internet_on"));
    EXPECT_EQ(game.dialogs.size(), 1u);
}

TEST(AdBreak, OnIOSTheMusicPausesUnderTheInterstitialAndResumesOnlyIfItPlayed) {
    for (bool music_on : {true, false}) {
        AdsGame game({.store = "apple", .platform = "iOS"});
        auto& audio = game.game.app->audio_library();
        game.game.app->game_config().is_music_enabled = music_on;  // the player's music switch
        game.run("wait 1200\ngoto spa\nwait 400\ntap-key icon_next_scene.png\nwait 400\n");
        ASSERT_FALSE(game.on_screen().at("interstitial").is_null()) << music_on;
        // Looked up once and kept, because the last check must ask about the same channel after
        // the ad has closed.
        const int channel = audio.get_audio_record("music")->channel;
        auto& channels = game.game.engine->audio();
        EXPECT_TRUE(channels.is_paused(channel)) << music_on;
        // The channel is paused in both rounds, so this flag is what tells them apart: with the
        // music off it stays false, and the channel is still quiet after the ad has closed.
        EXPECT_EQ(audio.is_paused_by_admob, music_on);
        // While held, the music reads as it was before the interstitial.
        EXPECT_EQ(audio.is_audio_playing("music"), music_on);
        game.run("wait 3000\nclose-ad\nwait 300\n");
        EXPECT_FALSE(audio.is_paused_by_admob);
        EXPECT_EQ(channels.is_playing(channel), music_on) << music_on;
    }
}

}  // namespace
