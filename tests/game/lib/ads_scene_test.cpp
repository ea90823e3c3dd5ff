#include <gtest/gtest.h>

#include <string>

#include "game/lib/ads_scene.hpp"
#include "game/support/test_game.hpp"

using makeover::testing::TestGame;

namespace {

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
    ASSERT_FALSE(game.app->ads_library().ads_enabled);
    game.app->ads_scene().show_ad_and_continue("show", "dressup", true, {{"width", 300}});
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
    EXPECT_EQ(game.engine->scenes().current_name(), "");
}

}  // namespace
