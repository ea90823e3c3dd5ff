/*
 * Starts the whole game against an engine whose clock the tests move by hand, then checks what
 * start-up leaves behind: console output, preloaded catalogues, music, engine hooks, the home
 * scene and the online services. Each game is built from options and only acts once its start is
 * called, so hooks and scenes a test needs at start-up are put in place between the two.
 */
#include <gtest/gtest.h>

#include "game/main.hpp"
#include "game/support/online_support.hpp"
#include "game/support/test_game.hpp"

using makeover::testing::GameOptions;
using makeover::testing::TestGame;

namespace {

GameOptions shipped_content() {
    GameOptions o;
    o.resource_dir = MAKEOVER_RESOURCE_DIR;
    return o;
}

class HomeScene : public engine::Scene {
  public:
    explicit HomeScene(int& created) : created_(created) {}
    void create(engine::Group&, const engine::SceneParams&) override { ++created_; }

  private:
    int& created_;
};

TEST(StartUp, RunsSilentlyAfterTheBannerAndStartsTheMusic) {
    TestGame game(shipped_content());
    ASSERT_TRUE(std::filesystem::exists(std::string(MAKEOVER_RESOURCE_DIR) + "/json/audio.json"));
    EXPECT_EQ(game.console.size(), 6u);  // the identity banner
    game.app->start();
    game.engine->advance(1000);
    // The count is unchanged after a second of running, so neither start nor the first frames
    // print anything.
    EXPECT_EQ(game.console.size(), 6u);

    auto& h = game.app->helper_library();
    for (const auto& scene : makeover::Main::preloaded_catalogues())
        EXPECT_NE(h.get_scene_table(scene), nullptr) << scene;
    EXPECT_EQ(h.get_scene_table("makeup_mask"), nullptr);  // loaded on first use only

    auto& audio = game.app->audio_library();
    ASSERT_FALSE(audio.started().empty());
    EXPECT_EQ(audio.started()[0].key, "music");
    EXPECT_TRUE(audio.started()[0].looping);
    const auto* music = audio.get_audio_record("music");
    ASSERT_TRUE(music && music->audio_handle);
    // Half a second past the track's own length, only a looping track can still be playing.
    game.engine->advance(game.engine->audio().length_ms(music->audio_handle) + 500);
    EXPECT_TRUE(audio.is_audio_playing("music"));

    EXPECT_TRUE(game.engine->on_unhandled_error);
    EXPECT_TRUE(game.engine->on_key);
    EXPECT_TRUE(game.engine->on_system_event);
    // Compares addresses, so the helper must hand out the entry inside the live configuration and
    // not a copy of it.
    EXPECT_EQ(h.get_appstore_config(), &game.app->game_config().appstore_config.at("none_paid"));
}

TEST(StartUp, EntersTheHomeSceneWithItsFade) {
    TestGame game(shipped_content());
    int created = 0;
    // Registered before start, because start itself enters the home scene: created is already 1
    // when it returns.
    game.engine->scenes().register_scene(
        "home", [&created] { return std::make_unique<HomeScene>(created); });
    game.app->start();
    EXPECT_EQ(created, 1);
    EXPECT_EQ(game.engine->scenes().current_name(), "home");
    EXPECT_TRUE(game.engine->scenes().transitioning());
    game.engine->advance(200);
    EXPECT_FALSE(game.engine->scenes().transitioning());
}

TEST(StartUp, SystemEventsAreAnsweredQuietly) {
    TestGame game(shipped_content());
    game.app->start();
    for (auto type : {engine::SystemEventType::suspend, engine::SystemEventType::resume,
                      engine::SystemEventType::exit})
        game.engine->dispatch_system(engine::SystemEvent{type});
    EXPECT_EQ(game.console.size(), 6u);
}

}  // namespace

namespace {

using makeover::testing::online_options;

TEST(StartUp, StartsTheOnlineServicesAndRefreshesTheStoreRecordsFromEachNewDocument) {
    const auto key = makeover::testing::store_key();
    server_test::StudioServer server({key});
    server.write(key.key + "/config.json", R"({"platform": {"id_free": "x"}})");
    for (const char* version : {"1.0-free", "1.0-paid"}) {
        TestGame game(online_options(server.url(), version));
        std::vector<const makeover::AppstoreConfig*> refreshed;
        // Set before start, since the first refresh happens inside start; set later, the list
        // would hold one entry fewer at both checks.
        game.app->game_config().on_update_appstore_config =
            [&refreshed](makeover::AppstoreConfig& records) { refreshed.push_back(&records); };
        game.app->start();
        EXPECT_EQ(game.app->dynamic_config().game_key, key.key);
        EXPECT_EQ(game.app->emailer().game_key, key.key);
        // Only the free flavour starts the ad plug-in.
        EXPECT_EQ(game.app->ads_library().admob_initialized, std::string(version) == "1.0-free");
        ASSERT_EQ(refreshed.size(), 1u);  // at start-up
        makeover::testing::settle(game);
        ASSERT_EQ(refreshed.size(), 2u);  // after the accepted document
        // The hook gets the configuration's own records by reference, so changes it makes land in
        // the live game.
        EXPECT_EQ(refreshed[1], &game.app->game_config().appstore_config);
    }
}

}  // namespace
