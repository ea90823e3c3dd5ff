// The game's executable driven through the home scene by a script.
#include <gtest/gtest.h>

#include <array>
#include <cstdio>
#include <string>

#include "game/lib/helper_library.hpp"
#include "game/support/test_game.hpp"

using makeover::testing::ScratchDir;

namespace {

// Single quotes keep the shell from splitting or expanding a path with spaces or dollar signs. The
// string must not contain a single quote itself, as that would end the quoting early.
std::string quoted(const std::string& s) {
    return "'" + s + "'";
}

// Runs the game inside the scratch directory, so files it writes by relative path land there. The
// && makes a failed cd give a non-zero result as well. All output is discarded, which leaves
// callers the returned status and the files written to judge by.
int run_in(const ScratchDir& dir, const std::string& args) {
    const std::string command = "cd " + quoted(dir.str()) + " && " + quoted(MAKEOVER_GAME_BIN) +
                                " " + args + " >/dev/null 2>&1";
    return std::system(command.c_str());
}

bool has_event(const nlohmann::ordered_json& hits, const std::string& category,
               const std::string& action, const std::string& label) {
    // Fields a hit lacks are read as empty text instead of throwing, so asking for an empty label
    // also matches a hit that has no label.
    for (const auto& hit : hits)
        if (hit.value("category", "") == category && hit.value("action", "") == action &&
            hit.value("label", "") == label)
            return true;
    return false;
}

TEST(HomeDriver, GoogleFreeChoosingRuby) {
    ScratchDir dir;
    const std::string script =
        std::string(MAKEOVER_SOURCE_DIR) + "/tests/game/scenes/home/choose_ruby.script";
    ASSERT_EQ(run_in(dir, "--headless --store google --version 1.0-free --script " +
                              quoted(script) + " --temp-dir " + quoted(dir.str())),
              0);
    // The dump can be read only after the run has ended well, hence the ASSERT on the status
    // before it.
    const auto dump = makeover::HelperLibrary::load_file(dir.str(), "home_choose_ruby.json");
    ASSERT_TRUE(dump);
    EXPECT_EQ(dump->at("identity").at("store_build"), "google_free");
    const auto& state = dump->at("state");
    EXPECT_EQ(state.at("selected_model_name"), "ruby");
    EXPECT_EQ(state.at("selected_hair_file_name"), "hair_makeup_15");
    EXPECT_EQ(state.at("selected_contacts_file_name"), "contacts_makeup_1");
    bool voice = false;
    for (const auto& sound : dump->at("sounds"))
        voice = voice || sound.at("key") == "voice_ruby";
    EXPECT_TRUE(voice);
    const auto& hits = dump->at("analytics");
    EXPECT_TRUE(has_event(hits, "scene", "view", ""));
    // The trailing space belongs to the label, and the comparison is exact.
    EXPECT_TRUE(has_event(hits, "home", "character_selected", "name=ruby "));
}

}  // namespace
