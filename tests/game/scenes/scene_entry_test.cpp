// Entering a scene draws every picture it shows from its first frame on: played through the
// driver drawing every frame, the scene entries decoded ahead on worker threads look frame for
// frame as they do when every picture is decoded where it is asked for (every picture is there
// from the first frame).
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <fstream>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "engine/driver.hpp"
#include "game/support/test_game.hpp"

using makeover::testing::ScratchDir;

namespace {

// A frame seen coarsely: the mean of each channel over tiles of 12 x 12 pixels.
struct Seen {
    std::string scene;
    std::vector<int> tiles;
};
constexpr int tile = 12;

std::vector<int> tiles_of(const engine::Raster& frame) {
    const int columns = frame.width() / tile, rows = frame.height() / tile;
    std::vector<int> means;
    for (int ty = 0; ty < rows; ++ty)
        for (int tx = 0; tx < columns; ++tx) {
            int sum[3] = {};
            for (int y = ty * tile; y < (ty + 1) * tile; ++y)
                for (int x = tx * tile; x < (tx + 1) * tile; ++x) {
                    const uint32_t p = frame.pixel(x, y);
                    sum[0] += (p >> 16) & 0xff, sum[1] += (p >> 8) & 0xff, sum[2] += p & 0xff;
                }
            for (int c : sum)
                means.push_back(c / (tile * tile));
        }
    return means;
}

// Every frame of the script, drawn at 540 x 960 (1.2 device pixels a unit: every picture is
// resized to be shown).
std::vector<Seen> play(bool decode_ahead) {
    std::ifstream in(std::string(MAKEOVER_SOURCE_DIR) + "/tests/game/scenes/scene_entries.script");
    std::stringstream script;
    script << in.rdbuf();
    ScratchDir temp;
    std::vector<Seen> frames;
    engine::EngineOptions options;
    options.screen = makeover::Config::make_screen(540, 960);
    options.resource_dir = MAKEOVER_RESOURCE_DIR;
    options.temp_dir = temp.str();
    options.seed = 7;
    options.decode_ahead = decode_ahead;
    engine::SystemInfo info{"", "google", "1.0-free", "test-device", "Linux", "Test"};
    engine::Engine engine(std::move(options), engine::make_headless_services(info));
    engine.console().set_output([](const std::string&) {});
    auto build = makeover::BuildConfig::compiled();
    build.simulated_ads = "error";
    makeover::App app(engine, build);
    engine::Driver driver(engine, *engine::headless_platform(engine));
    driver.on_goto = [&app](const std::string& scene) { app.go_to(scene); };
    driver.set_draw_frames(true);
    driver.on_frame = [&] {
        frames.push_back({engine.scenes().current_name(), tiles_of(engine.renderer().frame())});
    };
    app.start();
    EXPECT_EQ(driver.run_script(script.str()), 0) << driver.error();
    return frames;
}

TEST(SceneEntry, EveryFrameShowsEveryPictureWhenDecodedAhead) {
    const std::vector<Seen> ahead = play(true), where_asked = play(false);
    ASSERT_EQ(ahead.size(), where_asked.size());
    std::set<std::string> scenes;
    for (size_t f = 0; f < ahead.size(); ++f) {
        ASSERT_EQ(ahead[f].scene, where_asked[f].scene) << "frame " << f;
        scenes.insert(ahead[f].scene);
        int worst = 0;
        for (size_t t = 0; t < ahead[f].tiles.size(); ++t)
            worst = std::max(worst, std::abs(ahead[f].tiles[t] - where_asked[f].tiles[t]));
        // A picture left out changes its tiles by far more than the few levels a large picture
        // drawn resized differs by, resampled from its copy for its shown size (the dress-up's
        // makeup pictures, drawn at the heads' ratio).
        EXPECT_LE(worst, 12) << "frame " << f << " of " << ahead[f].scene;
    }
    EXPECT_EQ(scenes, (std::set<std::string>{"home", "spa", "makeup", "dressup", "show"}));
}

}  // namespace
