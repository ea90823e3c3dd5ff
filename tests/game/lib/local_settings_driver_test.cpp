// The game's executable, run headless through the driver across starts: the launch count kept
// in the settings file, a corrupt file replaced, the ftu flavour leaving no file, and the rating
// popup at the makeup scene's hand-over.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <string>

#include "game/lib/helper_library.hpp"
#include "game/support/test_game.hpp"

namespace {

using makeover::HelperLibrary;
using makeover::Table;
using makeover::testing::ScratchDir;

namespace fs = std::filesystem;

// The status stays -1 until the shell command has returned, so a run that never started cannot
// pass for a success.
struct GameRun {
    int status = -1;
    std::vector<Table> dumps;  // one per `dump` of the script, in order
};

// Single quotes keep the shell from splitting a path at its spaces.
std::string quoted(const std::string& s) {
    return "'" + s + "'";
}

// One start with `temp` as the temporary directory; every "DUMP" in `script` becomes a dump
// of its own.
GameRun start_game(const ScratchDir& temp, const std::string& version, std::string script) {
    // The script and the dumps get a directory of their own, so `temp` holds only what the test or
    // the game puts there and can be handed to the next start.
    ScratchDir work;
    int dumps = 0;
    // The replacement spells the command in lower case, so the search goes on to the next marker.
    // Two markers become dump0.json and dump1.json.
    for (size_t at; (at = script.find("DUMP")) != std::string::npos; ++dumps)
        script.replace(at, 4, "dump " + work.str() + "/dump" + std::to_string(dumps) + ".json");
    work.write("run.script", script);
    const std::string command = quoted(MAKEOVER_GAME_BIN) + " --headless --store none --version " +
                                version + " --script " + quoted(work.str() + "/run.script") +
                                " --temp-dir " + quoted(temp.str()) + " >/dev/null 2>&1";
    GameRun run;
    run.status = std::system(command.c_str());
    // The dumps are read while `work` still exists. One that cannot be loaded becomes a default
    // Table, so the indexes keep matching the markers of the script.
    for (int i = 0; i < dumps; ++i)
        run.dumps.push_back(
            HelperLibrary::load_file(work.str(), "dump" + std::to_string(i) + ".json")
                .value_or(Table()));
    return run;
}

std::optional<Table> settings_file(const ScratchDir& temp) {
    return HelperLibrary::load_file(temp.str(), "user_info.json");
}

TEST(SettingsDriver, EachStartCountsOneLaunchKeptFromSuspendToTheNextStart) {
    ScratchDir temp;
    for (int launch = 1; launch <= 3; ++launch) {
        // All three starts share one `temp`, so launch 2 finds the file that launch 1 wrote at its
        // suspend.
        const GameRun run =
            start_game(temp, "1.0-paid", "wait 100\nDUMP\nsuspend\nwait 100\nDUMP\n");
        ASSERT_EQ(run.status, 0);
        ASSERT_EQ(run.dumps.size(), 2u);
        const Table counted{{"rating", {{"number_game_sessions", launch}}}};
        // The second dump is taken after the suspend, so memory and file are both compared with
        // the same count.
        EXPECT_EQ(run.dumps[1].at("settings"), counted);
        EXPECT_EQ(settings_file(temp), counted);
    }
}

TEST(SettingsDriver, ACorruptFileIsReplacedByAFreshCompleteOne) {
    ScratchDir temp;
    // The object is never closed. The 7 in it must be dropped and not raised to 8, so this start
    // counts as launch 1.
    temp.write("user_info.json", "{\"rating\": {\"number_game_sessions\": 7,");
    const GameRun run = start_game(temp, "1.0-paid", "wait 100\nsuspend\n");
    ASSERT_EQ(run.status, 0);
    EXPECT_EQ(settings_file(temp), Table::parse(R"({"rating": {"number_game_sessions": 1}})"));
}

TEST(SettingsDriver, TheFtuFlavourLeavesNoFile) {
    ScratchDir temp;
    // The script passes through both suspend and exit, the two events at which another flavour
    // writes its settings.
    const GameRun run = start_game(temp, "FTU1.0", "wait 100\nsuspend\nresume\nexit\n");
    ASSERT_EQ(run.status, 0);
    EXPECT_FALSE(fs::exists(temp.path() / "user_info.json"));
}

TEST(SettingsDriver, TheRatingPopupComesAtTheHandOverOfTheThirdLaunch) {
    ScratchDir temp;
    // Two launches are on file and this start makes the third, the first one at which the popup
    // may come by default.
    temp.write("user_info.json", R"({"rating": {"number_game_sessions": 2}})");
    const GameRun run = start_game(temp, "1.0-free",
                                   "goto makeup\nwait 2400\ntap-key icon_next_scene.png\nwait 600\n"
                                   "DUMP\nalert 1\nsuspend\nDUMP\n");
    ASSERT_EQ(run.status, 0);
    ASSERT_EQ(run.dumps.size(), 2u);
    // The first dump is taken while the popup is open, the second after it was answered and the
    // game suspended.
    const Table& shown = run.dumps[0];
    EXPECT_EQ(shown.at("scene"), "dressup");
    EXPECT_EQ(shown.at("alert"), Table::parse(R"({"title": "Rate",
                               "message": "Do you like our game? We'd love to hear from you!",
                               "buttons": ["Not now", "Rate"]})"));
    EXPECT_TRUE(run.dumps[1].at("alert").is_null());
    // Showing the popup was counted, and the answer given left no rate_dont_show behind.
    EXPECT_EQ(settings_file(temp),
              Table::parse(R"({"rating": {"number_game_sessions": 3, "number_rate_shown": 1}})"));
}

}  // namespace
