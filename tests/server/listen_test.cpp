// One server per port and per outbox: a second one started by mistake (an old instance with
// stale settings, say) says it cannot listen and exits, instead of taking half the traffic.
#include <gtest/gtest.h>

#include "process_support.hpp"

namespace {

namespace fs = std::filesystem;

using server_test::GameKey;
using server_test::StudioServer;

const GameKey kGame = server_test::sample_game;

TEST(Listen, ASecondServerOnATakenPortDoesNotStart) {
    StudioServer first({kGame});
    // In process: bind() fails with a line that says why.
    StudioServer scratch({kGame});
    auto loaded = studio_server::parse_settings(
        nlohmann::json{{"listen", {{"address", "127.0.0.1"}, {"port", first.port()}}},
                       {"documents", "documents"},
                       {"games", {{kGame.key, {{"secret", kGame.secret}}}}},
                       {"relay", {{"sender", "a@example.org"}, {"outbox", "second-outbox"}}}}
            .dump(),
        scratch.root());
    ASSERT_TRUE(loaded.settings) << loaded.error;
    studio_server::ConfigServer second(std::move(*loaded.settings));
    std::vector<std::string> lines;
    second.on_log = [&](const std::string& line) { lines.push_back(line); };
    EXPECT_FALSE(second.bind());
    ASSERT_EQ(lines.size(), 1u);
    EXPECT_NE(lines[0].find("cannot listen on 127.0.0.1:" + std::to_string(first.port())),
              std::string::npos)
        << lines[0];

    // The executable: a non-zero exit and the same line.
    const fs::path settings = scratch.root() / "settings.json";
    std::ofstream(settings)
        << nlohmann::json{{"listen", {{"address", "127.0.0.1"}, {"port", first.port()}}},
                          {"documents", "documents"},
                          {"games", {{kGame.key, {{"secret", kGame.secret}}}}},
                          {"relay", {{"sender", "a@example.org"}, {"outbox", "third-outbox"}}}}
               .dump();
    server_test::Child server({MAKEOVER_SERVER_BIN, "--settings", settings.string()},
                              scratch.root() / "server.log");
    EXPECT_EQ(server.wait_exit(10), 1);
    EXPECT_NE(server_test::read_file(scratch.root() / "server.log").find("cannot listen"),
              std::string::npos);

    // The first one still answers alone.
    httplib::Client client(first.url());
    EXPECT_EQ(client.Get("/healthz")->status, 200);
}

TEST(Listen, TwoServersCannotShareAnOutbox) {
    StudioServer first({kGame});
    const fs::path outbox = first.root() / "outbox";
    EXPECT_THROW(StudioServer({kGame}, [&](nlohmann::json& s) { s["relay"]["outbox"] = outbox; }),
                 std::runtime_error);
}

}  // namespace
