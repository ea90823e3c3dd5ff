// The names of the game's own files in its temporary directory: which names count, and that
// every file a whole makeover leaves there is one of them.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "engine/driver.hpp"
#include "game/support/test_game.hpp"

namespace {

using makeover::testing::GameOptions;
using makeover::testing::TestGame;

namespace fs = std::filesystem;

TEST(GameFiles, AreKnownByEveryImageSuffixAndCaseAndNothingElseIs) {
    TestGame game;  // "@2x"
    const auto& app = *game.app;
    for (const char* name : {"config.json", "config_metadata.json", "user_info.json", "device_id",
                             "Config.JSON", "makeup_head.png.png", "makeup_head.png@2x.png",
                             "makeup_head.png@4x@2x.png", "dressup_full.png", "dressup_full@4x.png",
                             "lipstick_makeup_temp.png", "eyeliner_makeup_right_temp@2x.png",
                             "hair_makeup_2_hybernate@4x.png", "zestwickgamesllcgametmpshot.jpeg",
                             "ZestwickGamesLLCGameTmpShot@2x.JPEG", "icon.png.part-77-abcdef"})
        EXPECT_TRUE(app.is_game_file(name)) << name;
    for (const char* name :
         {"mermaid.png", "config.json.png", "my_config.json", "makeup_head.png",
          "dressup_full.json", "lipstick.png", "hybernate.png", "@2x.png", "user_info.json.bak"})
        EXPECT_FALSE(app.is_game_file(name)) << name;
}

// Home to show on an Android tablet with a suspend in the makeup scene and a photo at the end:
// each file the game wrote is one it knows as its own, so no download can take its place.
TEST(GameFiles, EveryFileAWholeMakeoverWritesIsKnown) {
    GameOptions options;
    options.resource_dir = MAKEOVER_RESOURCE_DIR;
    options.info.platform = "Android";
    TestGame game(options);
    engine::Driver driver(*game.engine, game.platform());
    driver.on_goto = [&game](const std::string& scene) { game.app->go_to(scene); };
    driver.on_message = [](const std::string&) {};
    game.app->start();
    // The eyeliner page, then pencil 3 lifted and drawn over the right eye a move a frame.
    std::string stroke = "drag 380 650 0 650 300\nwait 1500\ntouch began 157 530\n";
    for (int y = 518; y >= 284; y -= 12)
        stroke += "touch moved 157 " + std::to_string(y) + "\nwait 17\n";
    for (int x = 161; x <= 217; x += 4)
        stroke += "touch moved " + std::to_string(x) + " 290\nwait 17\n";
    stroke += "touch ended 217 290\nwait 500\n";
    const std::string script =
        "wait 600\ntap-key button_ruby.png\nwait 1500\ntap-key icon_next_scene.png\nwait 3000\n" +
        stroke + "suspend\nwait 100\nresume\nwait 1200\n" +
        "tap-key icon_next_scene.png\nwait 1500\ntap-key icon_next_scene.png\nwait 1500\n"
        "tap-key images/misc/icon_expand.png\nwait 400\ntap-key icon_take_photo.png\nwait 600\n";
    ASSERT_EQ(driver.run_script(script), 0) << driver.error();
    ASSERT_EQ(game.engine->scenes().current_name(), "show");
    size_t files = 0;
    for (const auto& entry : fs::directory_iterator(game.temp.path())) {
        if (!entry.is_regular_file())
            continue;
        ++files;
        const std::string name = entry.path().filename().string();
        EXPECT_TRUE(game.app->is_game_file(name)) << name;
    }
    // The settings, the head, the painted layers, their suspend files, the full model, the capture.
    EXPECT_GE(files, 8u);
}

}  // namespace
