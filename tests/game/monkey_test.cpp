// The game's executable played by the driver's random player against the studio's real server
// on loopback (the sample documents, their more-games icons and the relay), in every flavour,
// with and without the parental gate, on a phone's and a tablet's screen. Each run keeps the
// invariants after every event. A few thousand events each here; MAKEOVER_MONKEY_EVENTS sets
// more (the soak runs). A failing run leaves the line that plays it again, the script of its
// events and that script shortened, under tests/monkey/ in the build tree.
#include <gtest/gtest.h>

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

uint64_t events_to_play() {
    const char* set = std::getenv("MAKEOVER_MONKEY_EVENTS");
    const uint64_t events = set ? std::strtoull(set, nullptr, 10) : 0;
    return events > 0 ? events : 2000;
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
    const fs::path dir = fs::path(MAKEOVER_BINARY_DIR) / "tests" / "monkey" / run.name;
    fs::remove_all(dir);
    fs::create_directories(dir);
    const uint64_t events = events_to_play();
    const std::string game = quoted(MAKEOVER_GAME_BIN) + " --headless --screen " + run.screen +
                             " --store " + run.store + " --version " + run.version +
                             (run.gate ? " --parental-gate" : "") + " --server " + server.url() +
                             " --seed " + std::to_string(run.seed);
    const std::string command = "cd " + quoted(dir.string()) + " && " + game + " --monkey " +
                                std::to_string(events) + " > run.txt 2>&1";
    const int status = std::system(command.c_str());
    const std::string output = server_test::read_file(dir / "run.txt");
    std::string lines;  // the random player's own lines: coverage, or the failure
    for (size_t at = output.find("monkey:"); at != std::string::npos;
         at = output.find("monkey:", at + 1))
        lines += output.substr(at, output.find('\n', at) - at) + "\n";
    if (status != 0) {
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
