// The game's executable run headless through the driver.
#include <gtest/gtest.h>

#include <sys/wait.h>
#include <unistd.h>

#include <array>
#include <cstdio>

#include "game/lib/helper_library.hpp"
#include "game/support/test_game.hpp"

using makeover::testing::ScratchDir;
namespace fs = std::filesystem;

namespace {

// What one run left behind. The status is the raw one from pclose, so 0 means a normal exit with
// code 0; the -1 stays when the command could not be started at all.
struct GameRun {
    int status = -1;
    std::string out;
};

// Single quotes keep the shell from splitting or expanding a path with spaces or special
// characters. The string itself must hold no single quote, which would end the quoting early.
std::string quoted(const std::string& s) {
    return "'" + s + "'";
}

// Runs the game through the shell and collects its standard output. `environment` stands before
// the program as NAME=value, so it holds for that one run; `args` is pasted in unquoted so that
// the shell splits it into separate options, and callers quote the paths in it themselves.
GameRun run_game(const std::string& args, const std::string& environment = "") {
    GameRun run;
    const std::string command =
        environment + " " + quoted(MAKEOVER_GAME_BIN) + " " + args + " 2>/dev/null";
    FILE* pipe = ::popen(command.c_str(), "r");
    if (!pipe)
        return run;
    std::array<char, 4096> buffer;
    // Read to the end before pclose: a game with more to say than the pipe holds would otherwise
    // wait for a reader while pclose waits for the game.
    for (size_t n; (n = std::fread(buffer.data(), 1, buffer.size(), pipe)) > 0;)
        run.out.append(buffer.data(), n);
    run.status = ::pclose(pipe);
    return run;
}

// The exact text the game prints at start, between two rules of 45 '#'. Tests compare the whole
// output with it, so one more line on standard output, or a changed space or tab, fails them.
std::string banner(const std::string& store, const std::string& store_build,
                   const std::string& build, const std::string& version) {
    const std::string rule(45, '#');
    return rule + "\n#  Store:       \t" + store + "\n#  Store build: \t" + store_build +
           "\n#  Build:       \t" + build + "\n#  Version:     \t" + version + "\n" + rule + "\n";
}

TEST(GameBinary, StartsHeadlessSilentlyWithTheMusicLooping) {
    ScratchDir dir;
    dir.write("script.txt", "wait 6000\ndump " + (dir.path() / "dump.json").string() + "\n");
    const GameRun run =
        run_game("--headless --seed 7 --script " + quoted(dir.str() + "/script.txt") +
                 " --temp-dir " + quoted(dir.str()));
    EXPECT_EQ(run.status, 0);
    // Equality with the banner is the "silently" of the test's name: nothing else may reach
    // standard output during the run.
    EXPECT_EQ(run.out, banner("none", "none_paid", "paid", "1.0.0-paid"));
    const auto dump = makeover::HelperLibrary::load_file(dir.str(), "dump.json");
    ASSERT_TRUE(dump);
    const auto& sounds = dump->at("sounds");
    ASSERT_FALSE(sounds.empty());
    EXPECT_EQ(sounds[0].at("key"), "music");
    EXPECT_EQ(sounds[0].at("looping"), true);
    EXPECT_EQ(dump->at("identity").at("store_build"), "none_paid");
    EXPECT_EQ(dump->at("state").at("selected_model_name"), "hazel");
}

// Drawing every frame, the run reports its frames' timings in its dump and on standard error as
// it ends.
TEST(GameBinary, DrawingEveryFrameReportsTheFramesTimings) {
    ScratchDir dir;
    dir.write("script.txt", "wait 500\ndump " + (dir.path() / "dump.json").string() + "\n");
    // run_game drops standard error, which this test is about, so the command is built here. The
    // order of the redirections matters: standard error is first pointed at the pipe, then
    // standard output alone is thrown away. The other way round, both would be lost.
    const std::string command = quoted(MAKEOVER_GAME_BIN) + " --headless --draw-frames --seed 7" +
                                " --script " + quoted(dir.str() + "/script.txt") + " --temp-dir " +
                                quoted(dir.str()) + " 2>&1 >/dev/null";
    FILE* pipe = ::popen(command.c_str(), "r");
    ASSERT_TRUE(pipe);
    std::string err;
    std::array<char, 4096> buffer;
    for (size_t n; (n = std::fread(buffer.data(), 1, buffer.size(), pipe)) > 0;)
        err.append(buffer.data(), n);
    EXPECT_EQ(::pclose(pipe), 0);
    // The script's wait of 500 comes to 30 drawn frames; the report on standard error and the dump
    // must both give that count.
    EXPECT_NE(err.find("frames 30, render p50 "), std::string::npos) << err;
    const auto dump = makeover::HelperLibrary::load_file(dir.str(), "dump.json");
    ASSERT_TRUE(dump);
    EXPECT_EQ(dump->at("frame_stats").at("frames"), 30);
    EXPECT_GT(dump->at("frame_stats").at("peak_picture_bytes").get<double>(), 0);
}

// The options of a run and the four banner values expected from them. The cases fill the fields by
// position, so their order must stay as it is.
struct FlagCase {
    std::string flags, store, store_build, build, version;
};

TEST(GameBinary, SimulatorFlagsOverrideTheBuildsIdentity) {
    // A package name decides the store over --store: "amazon.free.makeover.maker" gives amazon
    // although google was asked for, and "nodots" gives unknown. The build comes from the version,
    // "2.0-free" giving free and " ftu1.0 " giving ftu, while the version itself is printed with
    // its spaces. Store and build joined by '_' make the store build.
    const FlagCase cases[] = {
        {"--store google --package amazon.free.makeover.maker --version 2.0-free", "amazon",
         "amazon_free", "free", "2.0-free"},
        {"--store apple --version ' ftu1.0 '", "apple", "apple_ftu", "ftu", " ftu1.0 "},
        {"--store windows --package nodots --version 3.0-paid", "unknown", "unknown_paid", "paid",
         "3.0-paid"},
    };
    for (const auto& c : cases) {
        ScratchDir dir;
        dir.write("script.txt", "wait 100\n");
        // The flags go in as they are, since they hold several options; the quotes around ' ftu1.0
        // ' are part of the case's own text.
        const GameRun run =
            run_game("--headless " + c.flags + " --script " + quoted(dir.str() + "/script.txt") +
                     " --temp-dir " + quoted(dir.str()));
        EXPECT_EQ(run.status, 0) << c.flags;
        EXPECT_EQ(run.out, banner(c.store, c.store_build, c.build, c.version)) << c.flags;
    }
}

// The developer option of this (developer) build: listed by --help; it lays the overlay over
// every scene once drawn, keeps the console on, and the driver taps the overlay's buttons.
TEST(GameBinary, LayoutDebugOptionLaysTheOverlayOverEveryScene) {
    const GameRun help = run_game("--help");
    EXPECT_EQ(help.status, 0);
    EXPECT_NE(help.out.find("\n  --layout-debug "), std::string::npos) << help.out;

    // The run without the option is the control: the same checks must then find no overlay, no
    // console line and no button in the dump.
    for (const bool layout_debug : {true, false}) {
        ScratchDir dir;
        const std::string dump = (dir.path() / "dump.json").string();
        dir.write("script.txt", "wait 1000\n" +
                                    std::string(layout_debug ? "tap-key render_debug_next\n" : "") +
                                    "dump " + dump + "\n");
        const GameRun run =
            run_game(std::string(layout_debug ? "--layout-debug " : "") + "--headless --script " +
                     quoted(dir.str() + "/script.txt") + " --temp-dir " + quoted(dir.str()));
        EXPECT_EQ(run.status, 0) << layout_debug;
        EXPECT_EQ(run.out.find("render_debug: home") != std::string::npos, layout_debug);
        // With the option on, the console's lines follow the banner, so the output may equal the
        // bare banner only when it is off.
        EXPECT_EQ(run.out == banner("none", "none_paid", "paid", "1.0.0-paid"), !layout_debug);
        const auto state = makeover::HelperLibrary::load_file(dir.str(), "dump.json");
        ASSERT_TRUE(state);
        // The key is looked for in the dump's whole text, so the test does not depend on where in
        // the document the overlay's buttons are listed.
        EXPECT_EQ(state->dump().find("\"render_debug_save\"") != std::string::npos, layout_debug);
    }
}

// The game's own option turns the parental gate on for one run; --help lists it.
TEST(GameBinary, TheParentalGateOptionAsksAGrownUpInThisRun) {
    const GameRun help = run_game("--help");
    EXPECT_NE(help.out.find("\n  --parental-gate "), std::string::npos) << help.out;
    // The same tap is made with the gate on and off, so that the option is the only difference
    // between the two runs.
    for (const bool gate : {true, false}) {
        ScratchDir dir;
        const std::string dump = (dir.path() / "dump.json").string();
        // The home scene's privacy-policy button.
        dir.write("script.txt", "wait 1000\ntap 48 8\nwait 450\ndump " + dump + "\n");
        const GameRun run =
            run_game(std::string(gate ? "--parental-gate " : "") + "--headless --script " +
                     quoted(dir.str() + "/script.txt") + " --temp-dir " + quoted(dir.str()));
        EXPECT_EQ(run.status, 0) << gate;
        const auto state = makeover::HelperLibrary::load_file(dir.str(), "dump.json");
        ASSERT_TRUE(state);
        EXPECT_EQ(state->contains("parental_gate"), gate);
        if (gate) {
            EXPECT_EQ(state->at("parental_gate").at("action"), "privacy_policy");
        }
        // With the gate up, the tap must open no address until the question is answered; without
        // it, the same tap opens exactly one at once.
        EXPECT_EQ(state->at("opened_urls").size(), gate ? 0u : 1u);
    }
}

}  // namespace

namespace {

TEST(GameBinary, TheAdNetworkAnswersAsToldAndTheScriptClosesItsInterstitial) {
    // The "fill" script goes on to a scene change where the interstitial shows and then closes it;
    // the "error" script only waits for the failure to be reported.
    const std::pair<std::string, std::string> cases[] = {
        {"fill",
         "wait 1200\ngoto spa\nwait 400\ntap-key icon_next_scene.png\nwait 3500\nclose-ad\n"
         "wait 300\n"},
        {"error", "wait 400\n"},
    };
    for (const auto& [behaviour, script] : cases) {
        ScratchDir dir;
        dir.write("script.txt", script + "dump " + (dir.path() / "dump.json").string() + "\n");
        const GameRun run = run_game("--headless --store google --version 1.0-free --ads " +
                                     behaviour + " --script " + quoted(dir.str() + "/script.txt") +
                                     " --temp-dir " + quoted(dir.str()));
        EXPECT_EQ(run.status, 0) << behaviour;
        const auto dump = makeover::HelperLibrary::load_file(dir.str(), "dump.json");
        ASSERT_TRUE(dump) << behaviour;
        const auto& plugin = dump->at("ads").at("plugin");
        EXPECT_EQ(plugin.at("network"), behaviour);
        // Only the last event counts: the closing for a filled advertisement, the error otherwise.
        // Earlier events of the same run are left unchecked.
        const auto& last = plugin.at("events").back();
        EXPECT_EQ(last.at("phase"), behaviour == "fill" ? "closed" : "error") << behaviour;
        EXPECT_EQ(dump->at("ads").at("internet_on"), behaviour == "fill");
    }
    // The behaviours are matched by exact case: "Fill" is refused and the run ends with a status
    // other than 0.
    EXPECT_NE(run_game("--ads Fill").status, 0);
}

// The game moved on from makeup, which saves the made-up head and the painted layers.
constexpr const char* to_dressup =
    "wait 500\ntap-key button_hazel.png\nwait 1000\ntap-key icon_next_scene.png\nwait 3000\n"
    "tap-key icon_next_scene.png\nwait 3000\n";

TEST(GameBinary, AMissingTemporaryDirectoryIsMadeForTheOwnerOnly) {
    ScratchDir dir;
    // Neither "cache" nor "makeover" exists yet, so the game has to make the parent directory as
    // well.
    const fs::path temp = dir.path() / "cache" / "makeover";
    dir.write("script.txt",
              std::string(to_dressup) + "dump " + (dir.path() / "dump.json").string() + "\n");
    const GameRun run =
        run_game("--headless --seed 7 --script " + quoted(dir.str() + "/script.txt") +
                 " --temp-dir " + quoted(temp.string()));
    EXPECT_EQ(run.status, 0);
    ASSERT_TRUE(fs::is_directory(temp));
    // Masking with perms::all leaves the nine read, write and execute bits, which must come to
    // 0700: everything for the owner, nothing for group or others.
    EXPECT_EQ(fs::status(temp).permissions() & fs::perms::all, fs::perms::owner_all);
    const auto dump = makeover::HelperLibrary::load_file(dir.str(), "dump.json");
    ASSERT_TRUE(dump);
    // Every save of the makeover landed: the head image among them.
    bool head = false;
    // Compared by its beginning, as the saved name goes on with an image suffix such as "@2x.png".
    for (const auto& file : dump->at("temp_files"))
        head = head || file.get<std::string>().starts_with("makeup_head");
    EXPECT_TRUE(head) << dump->at("temp_files").dump();
}

// A headless run that names no temporary directory plays in a fresh one, which goes with it.
TEST(GameBinary, AHeadlessRunWithoutATemporaryDirectoryLeavesNoneBehind) {
    ScratchDir dir;
    const fs::path system_temp = dir.path() / "tmp";
    // Made beforehand so that is_empty at the end has a directory to look at. The script and the
    // dump lie beside it, not in it, and so do not count as leftovers.
    fs::create_directories(system_temp);
    dir.write("script.txt",
              std::string(to_dressup) + "dump " + (dir.path() / "dump.json").string() + "\n");
    const GameRun run =
        run_game("--headless --seed 7 --script " + quoted(dir.str() + "/script.txt"),
                 "TMPDIR=" + quoted(system_temp.string()));
    EXPECT_EQ(run.status, 0);
    const auto dump = makeover::HelperLibrary::load_file(dir.str(), "dump.json");
    ASSERT_TRUE(dump);
    // Without this check, a run that never wrote a file would pass the emptiness check below as
    // well.
    EXPECT_FALSE(dump->at("temp_files").empty());  // the run had its files
    EXPECT_TRUE(fs::is_empty(system_temp));
}

TEST(GameBinary, StartUpRemovesUnfinishedTemporaryFilesOnly) {
    ScratchDir dir;
    // A writer that has finished: its id names no running process.
    const pid_t gone = ::fork();
    // The child leaves by _exit, so that it runs none of the test program's exit handlers and
    // flushes none of its buffered output. The parent then has to wait for it: until it is reaped,
    // its id still counts as a process.
    if (gone == 0)
        ::_exit(0);
    ::waitpid(gone, nullptr, 0);
    // The forms an unfinished file's name can take: ".part", also doubled, ".tmp-" with random
    // letters, and ".part-" with the writer's process id and random letters.
    const std::vector<std::string> stale{"makeup_head@2x.png.part", "dressup_full@2x.png.part.part",
                                         "config.json.tmp-Ab12Cd",
                                         "eyeliner.png.part-" + std::to_string(gone) + "-a1B2c3"};
    for (const auto& name : stale)
        dir.write("temp/" + name, "half a file");
    // A finished file among the unfinished ones, which the clean-up must leave alone.
    dir.write("temp/config.json", "{}");
    // Playing on past makeup makes the game save files of its own, so the loop below also covers
    // what this run wrote: none of its saves may stay half done.
    dir.write("script.txt", std::string(to_dressup) + "quit\n");
    const GameRun run =
        run_game("--headless --seed 7 --script " + quoted(dir.str() + "/script.txt") +
                 " --temp-dir " + quoted(dir.str() + "/temp"));
    EXPECT_EQ(run.status, 0);
    EXPECT_TRUE(fs::exists(dir.path() / "temp/config.json"));
    for (const auto& entry : fs::directory_iterator(dir.path() / "temp")) {
        const std::string name = entry.path().filename().string();
        EXPECT_EQ(name.find(".part"), std::string::npos) << name;
        EXPECT_EQ(name.find(".tmp"), std::string::npos) << name;
    }
}

}  // namespace
