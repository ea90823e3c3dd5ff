/*
 * Builds particle emitters from JSON parameter files written into a test game's resource directory
 * and checks what comes back. The tests write the parameter text, and a star picture where one is
 * needed, then ask the game's particle effects for an emitter by file name. A refused file shows
 * up as an empty pointer and, where checked, a console line. Parameters that made an emitter are
 * remembered by name, while a refused name is read again, so the order of writing, asking and
 * deleting matters.
 */
#include <gtest/gtest.h>

#include <filesystem>

#include "game/support/test_game.hpp"

using makeover::testing::TestGame;

namespace {

// The smallest parameter set the tests use for a working emitter; its maxParticles of 20 comes
// back later as the pool size.
constexpr const char* stars = R"({"textureFileName": "star.png", "maxParticles": 20,
    "particleLifespan": 1, "duration": -1, "emitterType": 0})";

TEST(Emitters, FromTheirParameterFiles) {
    TestGame game;
    game.resources.write("particle_effects/sky_stars.json", stars);
    game.resources.write_png("particle_effects/star.png", 8, 8);
    auto emitter = game.app->particle_effects().new_emitter("sky_stars.json");
    ASSERT_TRUE(emitter);
    auto mist = game.app->particle_effects().new_multi_emitter("sky_stars.json", 3);
    EXPECT_EQ(mist->emitter_count(), 3u);
    EXPECT_EQ(mist->child_count(), 3u);
    mist->stop_all();
    // The casts are unchecked, so they rely on the multi emitter holding nothing but emitters.
    for (size_t i = 0; i < mist->child_count(); ++i)
        EXPECT_FALSE(static_cast<engine::Emitter*>(mist->child_at(i))->running());
    mist->start_all();
    EXPECT_TRUE(static_cast<engine::Emitter*>(mist->child_at(0))->running());
    auto* shown = game.engine->stage().insert(std::move(mist));
    shown->fade_out(1200);
    // 1300 ms outlasts the 1200 ms fade, so alpha must have landed exactly on its end value.
    game.engine->advance(1300);
    EXPECT_DOUBLE_EQ(shown->alpha(), 0);
    shown->fade_in(1200);
    game.engine->advance(1300);
    EXPECT_DOUBLE_EQ(shown->alpha(), 1);
}

// A scene entering again makes its emitters from the parameters read the first time.
TEST(Emitters, ParameterFilesAreReadOnce) {
    TestGame game;
    game.resources.write("particle_effects/sky_stars.json", stars);
    game.resources.write_png("particle_effects/star.png", 8, 8);
    ASSERT_TRUE(game.app->particle_effects().new_emitter("sky_stars.json"));
    // With the file gone, a second emitter can come only from the remembered parameters.
    std::filesystem::remove(game.resources.path() / "particle_effects/sky_stars.json");
    auto again = game.app->particle_effects().new_emitter("sky_stars.json");
    ASSERT_TRUE(again);
    EXPECT_EQ(again->pool_size(), 20u);
    // A file that made no emitter is read again when asked again.
    EXPECT_FALSE(game.app->particle_effects().new_emitter("late.json"));
    game.resources.write("particle_effects/late.json", stars);
    EXPECT_TRUE(game.app->particle_effects().new_emitter("late.json"));
}

TEST(Emitters, BadFilesGiveNoEmitter) {
    const std::string suite = std::string(MAKEOVER_TEST_DATA_DIR) + "/json-test-suite/test_parsing";
    TestGame game;
    game.resources.write_png("particle_effects/star.png", 8, 8);
    for (const char* text : {"", "{\"textureFileName\": ", "[1, 2]", "not json", "{}"}) {
        game.resources.write("particle_effects/bad.json", text);
        // Taken anew for each text, so that each refused file has to log a line of its own.
        const size_t lines = game.console.size();
        EXPECT_FALSE(game.app->particle_effects().new_emitter("bad.json")) << text;
        EXPECT_GT(game.console.size(), lines) << text;
    }
    EXPECT_FALSE(game.app->particle_effects().new_emitter("absent.json"));
    for (const auto& entry : std::filesystem::directory_iterator(suite)) {
        // One name can serve the whole suite as long as no file makes an emitter, since a refused
        // name is read again.
        std::filesystem::copy_file(entry.path(),
                                   game.resources.path() / "particle_effects/suite.json",
                                   std::filesystem::copy_options::overwrite_existing);
        const bool made = bool(game.app->particle_effects().new_emitter("suite.json"));
        // In the JSON test suite an "n_" name marks text a parser must reject. The other files may
        // go either way here; they only have to be survived.
        if (entry.path().filename().string().starts_with("n_")) {
            EXPECT_FALSE(made) << entry.path().filename();
        }
    }
}

// A hundred thousand levels of nesting would overflow the stack of any walk over the table.
TEST(Emitters, DeeplyNestedFilesAreRefused) {
    TestGame game;
    game.resources.write_png("particle_effects/star.png", 8, 8);
    // The texture and particle count are valid, so the nesting under "x" is what gets the file
    // refused.
    std::string deep = R"({"textureFileName": "star.png", "maxParticles": 20, "x": )";
    for (int i = 0; i < 100000; ++i)
        deep += "[";
    // Closes as many brackets as were opened, which keeps the text well-formed JSON apart from its
    // depth.
    deep += std::string(100000, ']') + "}";
    game.resources.write("particle_effects/deep.json", deep);
    EXPECT_FALSE(game.app->particle_effects().new_emitter("deep.json"));
    EXPECT_TRUE(game.logged("Unable to load particle file: particle_effects/deep.json"));
}

}  // namespace
