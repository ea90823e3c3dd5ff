// What the network may send the remote configuration that it must not trust: bodies that are not
// JSON, oversized answers, cached files that are not JSON.
#include <gtest/gtest.h>

#include "game/support/online_support.hpp"

namespace {

using makeover::Table;
using makeover::testing::Event;
using makeover::testing::online_events;
using makeover::testing::online_options;
using makeover::testing::replace_body;
using makeover::testing::settle;
using makeover::testing::store_key;
using makeover::testing::TestGame;
using server_test::StudioServer;

namespace fs = std::filesystem;

// In the JSON test suite, names beginning with n_ mark texts that a parser must reject. They are
// sorted because a directory is listed in no particular order.
std::vector<fs::path> refused_json_files() {
    std::vector<fs::path> files;
    for (const auto& entry :
         fs::directory_iterator(fs::path(MAKEOVER_JSON_SUITE_DIR) / "test_parsing"))
        if (entry.path().filename().string().starts_with("n_"))
            files.push_back(entry.path());
    std::sort(files.begin(), files.end());
    return files;
}

TEST(DynamicConfigHostile, EveryRefusedJsonTextAsABodyIsCantParse) {
    const auto files = refused_json_files();
    // Guards the loop below: with a missing or empty suite it would check nothing and still pass.
    ASSERT_GT(files.size(), 150u);
    StudioServer server({store_key()});
    // The hash and proof of the answers belong to this document and stay valid, since just the
    // body is replaced afterwards. So the refusal comes from the body, and as no document is ever
    // accepted, the same hash doesn't count as unchanged.
    server.write(store_key().key + "/config.json", "{}");
    std::string body;
    server.server().http().set_post_routing_handler(
        [&body](const httplib::Request&, httplib::Response& res) { replace_body(res, body); });
    TestGame game(online_options(server.url()));
    auto& config = game.app->dynamic_config();
    game.app->start();
    settle(game);
    const size_t before = online_events(game).size();
    for (const auto& file : files) {
        // The handler holds a reference to this string, so the next answer carries the new text.
        // It is changed between exchanges, after settle has let the previous one finish.
        body = server_test::read_file(file);
        config.request_config();
        settle(game);
        const auto events = online_events(game);
        ASSERT_GT(events.size(), before);
        // An empty body is no body at all.
        const Event expected =
            body.empty() ? Event{"dynamic_config_error", "process_config_error", "config= "}
                         : Event{"dynamic_config_error", "cant_parse_config_json", ""};
        EXPECT_EQ(events.back(), expected) << file.filename();
        EXPECT_FALSE(config.config) << file.filename();
    }
    // Checked after the whole series, so a file written for one of the texts would still be found
    // here.
    EXPECT_FALSE(fs::exists(game.temp.path() / "config.json"));
    EXPECT_FALSE(fs::exists(game.temp.path() / "config_metadata.json"));
}

// Valid JSON nested 100,000 levels deep: refused before it is parsed, as no walk over it (writing
// it out, copying it) could be trusted with the stack.
TEST(DynamicConfigHostile, ADocumentNestedTooDeeplyIsCantParseAndWritesNothing) {
    StudioServer server({store_key()});
    server.write(store_key().key + "/config.json", "{}");
    // With its 14 characters in front and one behind, the text has 200,015 bytes. That is well
    // below the answer limit, so the depth is what gets it refused and not the size.
    const std::string body =
        "{\"more_games\":" + std::string(100000, '[') + std::string(100000, ']') + "}";
    server.server().http().set_post_routing_handler(
        [&body](const httplib::Request&, httplib::Response& res) { replace_body(res, body); });
    TestGame game(online_options(server.url()));
    game.app->start();
    settle(game);
    EXPECT_EQ(online_events(game).back(),
              (Event{"dynamic_config_error", "cant_parse_config_json", ""}));
    EXPECT_FALSE(game.app->dynamic_config().config);
    EXPECT_FALSE(fs::exists(game.temp.path() / "config.json"));
}

TEST(DynamicConfigHostile, EveryRefusedJsonTextAsACachedFileGivesDefaults) {
    // The game is not started and load_config is called directly, so the address is not meant to
    // be contacted.
    TestGame game(online_options("http://127.0.0.1:1"));
    auto& config = game.app->dynamic_config();
    for (const auto& file : refused_json_files()) {
        // The same broken text stands in for the document and for its metadata, and replaces the
        // pair of the previous round.
        fs::copy_file(file, game.temp.path() / "config.json", fs::copy_options::overwrite_existing);
        fs::copy_file(file, game.temp.path() / "config_metadata.json",
                      fs::copy_options::overwrite_existing);
        config.load_config();
        EXPECT_FALSE(config.config) << file.filename();
        EXPECT_FALSE(config.config_metadata) << file.filename();
        EXPECT_EQ(config.get_value("ads", "default"), "default");
        EXPECT_EQ(config.get_rating_value("enable_popup", "on"), "on");
        // An ETag has no default: nothing is returned, so a download would be made without one.
        EXPECT_EQ(config.get_etag_value("icon.png"), std::nullopt);
    }
}

TEST(DynamicConfigHostile, AnswersAboveTheirLimitsAreFailuresAndLeaveNoFile) {
    // 16 << 20 is 16,777,216 bytes. The server's own limit is raised above both sizes used here,
    // so that it is the game's limit that ends the transfer.
    StudioServer server({store_key()},
                        [](nlohmann::json& s) { s["limits"]["max_file_bytes"] = 16 << 20; });
    const std::string key = store_key().key;
    TestGame game(online_options(server.url()));
    // A document a little over 1 MB.
    server.write(
        key + "/config.json",
        Table{{"padding", std::string(makeover::NetLibrary::max_answer_bytes, 'p')}}.dump());
    game.app->start();
    settle(game);
    // An answer that is too long is reported like a lost connection, not as a document that can't
    // be parsed.
    EXPECT_EQ(online_events(game).back(), (Event{"dynamic_config_error", "network_error", ""}));
    EXPECT_FALSE(fs::exists(game.temp.path() / "config.json"));

    // A resource a little over 8 MB, next to one of the right size.
    server.write(key + "/files/big.png",
                 std::string(makeover::NetLibrary::max_resource_bytes + 1, 'b'));
    server.write(key + "/files/small.png", "small");
    server.write(key + "/config.json",
                 Table{{"resources",
                        {{"big.png", server.url("/files/" + key + "/big.png")},
                         {"small.png", server.url("/files/" + key + "/small.png")}}}}
                     .dump());
    // Asks directly and not through request_config_timed, which would turn away a second request
    // so soon after the first.
    game.app->dynamic_config().request_config();
    settle(game);
    const auto events = online_events(game);
    EXPECT_NE(std::find(events.begin(), events.end(), Event{"downloader", "network_error", ""}),
              events.end());
    EXPECT_FALSE(fs::exists(game.temp.path() / "big.png"));
    // One failed resource must not stop the others listed beside it.
    EXPECT_EQ(server_test::read_file(game.temp.path() / "small.png"), "small");
    // What had arrived of the large file before it was given up must be removed too.
    for (const auto& entry : fs::directory_iterator(game.temp.path()))
        EXPECT_EQ(entry.path().filename().string().find(".tmp"), std::string::npos) << entry.path();
}

}  // namespace
