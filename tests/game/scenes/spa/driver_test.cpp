// The game's executable driven through the spa by a script.
#include <gtest/gtest.h>

#include <cstdlib>
#include <string>

#include "game/lib/helper_library.hpp"
#include "game/support/test_game.hpp"

using makeover::testing::ScratchDir;

namespace {

std::string quoted(const std::string& s) {
    // Single quotes make the shell take a path with spaces as one word. The text itself must hold
    // no single quote.
    return "'" + s + "'";
}

size_t count_event(const nlohmann::ordered_json& hits, const std::string& category,
                   const std::string& action) {
    size_t n = 0;
    // A hit that lacks either field reads as an empty string and so doesn't match. A match adds 1
    // to the count.
    for (const auto& hit : hits)
        n += hit.value("category", "") == category && hit.value("action", "") == action;
    return n;
}

TEST(SpaDriver, AVisitPaintsWithTheCleanserAndGoesOn) {
    ScratchDir dir;
    const std::string script =
        std::string(MAKEOVER_SOURCE_DIR) + "/tests/game/scenes/spa/visit.script";
    // The game runs inside the scratch directory and gets it as its temporary directory too, which
    // is where the dump is looked for afterwards.
    const std::string command = "cd " + quoted(dir.str()) + " && " + quoted(MAKEOVER_GAME_BIN) +
                                " --headless --store apple --script " + quoted(script) +
                                " --temp-dir " + quoted(dir.str()) + " >/dev/null 2>&1";
    // Zero needs both the cd and the game to succeed, so a failed script stops the test before a
    // dump is read.
    ASSERT_EQ(std::system(command.c_str()), 0);
    const auto dump = makeover::HelperLibrary::load_file(dir.str(), "spa_visit.json");
    ASSERT_TRUE(dump);
    const auto& hits = dump->at("analytics");
    EXPECT_EQ(count_event(hits, "makeup", "table_cleanser_tapped"), 1u);
    EXPECT_EQ(count_event(hits, "top_nav_menu", "next_tapped"), 1u);
    size_t greetings = 0, foam = 0;
    for (const auto& sound : dump->at("sounds")) {
        greetings += sound.at("key") == "voice_time";
        foam += sound.at("key") == "apply_face_mask";
    }
    // The greeting must sound exactly once, while the foam sound may repeat as the cleanser is
    // dragged.
    EXPECT_EQ(greetings, 1u);
    EXPECT_GE(foam, 1u);
}

}  // namespace
