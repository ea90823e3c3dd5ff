// The game's executable played by the driver's random player against the studio's real server
// on loopback (the sample documents, their more-games icons and the relay), in every flavour,
// with and without the parental gate, on a phone's and a tablet's screen. Each run keeps the
// invariants after every event. A few thousand events each here; MAKEOVER_MONKEY_EVENTS sets
// more (the soak runs) and MAKEOVER_MONKEY_SECONDS bounds a run's time. A failing run names the
// line that plays it again (with this test's own server, or the game's line against one), and
// leaves the script of its events and that script shortened under tests/monkey/ in the build
// tree.
#include <gtest/gtest.h>

#include <sys/wait.h>

#include <cstdlib>
#include <filesystem>
#include <string>

#include "game/support/online_support.hpp"

namespace {

namespace fs = std::filesystem;
using makeover::Table;
using makeover::testing::store_key;

struct MonkeyRun {
    const char* name;
    const char* store;
    const char* version;
    bool gate;
    const char* screen;
    uint64_t seed;
};

void PrintTo(const MonkeyRun& run, std::ostream* out) {
    *out << run.name;
}

std::string quoted(const std::string& s) {
    return "'" + s + "'";
}

constexpr uint64_t default_events = 2000;

uint64_t from_environment(const char* name) {
    const char* set = std::getenv(name);
    return set ? std::strtoull(set, nullptr, 10) : 0;
}

uint64_t events_to_play() {
    const uint64_t events = from_environment("MAKEOVER_MONKEY_EVENTS");
    return events > 0 ? events : default_events;
}

// The event a failing run names ("monkey: event N of seed S", or the sanitizer's "stopped event
// N of seed S"), or 0.
uint64_t failing_event(const std::string& lines) {
    const size_t at = lines.find("event ");
    return at == std::string::npos ? 0 : std::strtoull(lines.c_str() + at + 6, nullptr, 10);
}

// This test again, with its own server, playing `events` events.
std::string test_line(const std::string& name, uint64_t events) {
    return "MAKEOVER_MONKEY_EVENTS=" + std::to_string(events) + " " + MAKEOVER_BINARY_DIR +
           "/tests/test_game --gtest_filter=Flavours/MonkeyRuns.KeepTheInvariantsAfterEveryEvent/" +
           name;
}

// The studio's server with the sample documents of the three stores that have game keys.
class SampleServer {
  public:
    SampleServer() : server_({store_key("google"), store_key("amazon"), store_key("apple")}) {
        for (const char* store : {"google", "amazon", "apple"}) {
            const std::string key = store_key(store).key;
            const fs::path sample = fs::path(MAKEOVER_SERVER_SAMPLE_DIR) / "documents" / key;
            Table document = Table::parse(server_test::read_file(sample / "config.json"));
            for (auto& [name, url] : document["resources"].items())
                url = server_.url("/files/" + key + "/" + name);
            server_.write(key + "/config.json", document.dump());
            for (const auto& entry : fs::directory_iterator(sample / "files"))
                server_.write(key + "/files/" + entry.path().filename().string(),
                              server_test::read_file(entry.path()));
        }
    }
    std::string url() const { return server_.url(); }

  private:
    server_test::StudioServer server_;
};

class MonkeyRuns : public ::testing::TestWithParam<MonkeyRun> {};

TEST_P(MonkeyRuns, KeepTheInvariantsAfterEveryEvent) {
    const MonkeyRun& run = GetParam();
    SampleServer server;
    const uint64_t events = events_to_play();
    // A longer run keeps a folder of its own, so that it can play beside the short one.
    const std::string folder =
        events == default_events ? run.name : run.name + std::string("-") + std::to_string(events);
    const fs::path dir = fs::path(MAKEOVER_BINARY_DIR) / "tests" / "monkey" / folder;
    fs::remove_all(dir);
    fs::create_directories(dir);
    const std::string game = quoted(MAKEOVER_GAME_BIN) + " --headless --screen " + run.screen +
                             " --store " + run.store + " --version " + run.version +
                             (run.gate ? " --parental-gate" : "") + " --server " + server.url() +
                             " --seed " + std::to_string(run.seed);
    // Said first, so that it is in the output even when the run is stopped from outside.
    std::cout << "monkey: this run again: " << test_line(run.name, events) << std::endl;
    const uint64_t seconds = from_environment("MAKEOVER_MONKEY_SECONDS");
    const std::string bound = seconds ? "timeout " + std::to_string(seconds) + " " : "";
    const std::string command = "cd " + quoted(dir.string()) + " && " + bound + game +
                                " --monkey " + std::to_string(events) + " > run.txt 2>&1";
    const int status = std::system(command.c_str());
    const std::string output = server_test::read_file(dir / "run.txt");
    std::string lines;  // the random player's own lines: coverage, or the failure
    for (size_t at = output.find("monkey:"); at != std::string::npos;
         at = output.find("monkey:", at + 1))
        lines += output.substr(at, output.find('\n', at) - at) + "\n";
    if (seconds && WIFEXITED(status) && WEXITSTATUS(status) == 124) {
        FAIL() << "monkey: " << run.name << " did not play its " << events << " events within "
               << seconds << " s\nmonkey: play it again with: " << test_line(run.name, events)
               << "\n(the whole output is in " << (dir / "run.txt") << ")";
    }
    if (status != 0) {
        if (const uint64_t failed = failing_event(lines))
            lines +=
                "monkey: or with this test's own server: " + test_line(run.name, failed) + "\n";
        // The events that led to the failure, shortened for a while (monkey-SEED.short.script).
        const std::string script = "monkey-" + std::to_string(run.seed) + ".script";
        const std::string shrink = "cd " + quoted(dir.string()) + " && " +
                                   quoted(MAKEOVER_SOURCE_DIR "/scripts/monkey-shrink") + " " +
                                   script + " --seconds 120 -- " + game + " > shrink.txt 2>&1";
        if (fs::exists(dir / script) && std::system(shrink.c_str()) == 0)
            lines += server_test::read_file(dir / "shrink.txt");
    }
    ASSERT_EQ(status, 0) << lines << "(the whole output is in " << (dir / "run.txt") << ")";
    const std::string coverage = "monkey: " + std::to_string(events) + " events, seed " +
                                 std::to_string(run.seed) + "; scenes ";
    ASSERT_NE(lines.find(coverage), std::string::npos) << lines;
    std::cout << lines;
    // A run of this length gets well past the home scene.
    const size_t scenes = std::stoul(lines.substr(lines.find(coverage) + coverage.size()));
    EXPECT_GE(scenes, 3u) << lines;
}

INSTANTIATE_TEST_SUITE_P(
    Flavours, MonkeyRuns,
    ::testing::Values(MonkeyRun{"free_phone", "google", "1.0.0-free", false, "360x640", 11},
                      MonkeyRun{"free_tablet_gate", "google", "1.0.0-free", true, "768x1024", 12},
                      MonkeyRun{"free_phone_gate", "google", "1.0.0-free", true, "360x640", 13},
                      MonkeyRun{"free_tablet", "amazon", "1.0.0-free", false, "768x1024", 14},
                      MonkeyRun{"paid_phone", "google", "1.0.0-paid", false, "360x640", 21},
                      MonkeyRun{"paid_tablet_gate", "apple", "1.0.0-paid", true, "768x1024", 22},
                      MonkeyRun{"paid_phone_gate", "amazon", "1.0.0-paid", true, "360x640", 23},
                      MonkeyRun{"paid_tablet", "google", "1.0.0-paid", false, "768x1024", 24},
                      MonkeyRun{"ftu_phone", "none", "FTU1.0", false, "360x640", 31},
                      MonkeyRun{"ftu_tablet_gate", "none", "FTU1.0", true, "768x1024", 32},
                      MonkeyRun{"ftu_phone_gate", "google", "FTU1.0", true, "360x640", 33},
                      MonkeyRun{"ftu_tablet", "none", "FTU1.0", false, "768x1024", 34}),
    [](const ::testing::TestParamInfo<MonkeyRun>& info) { return std::string(info.param.name); });

}  // namespace
