// The remote configuration in process, against the real server where an exchange is involved.
#include <gtest/gtest.h>

#include "game/support/online_support.hpp"

namespace {

using makeover::Table;
using makeover::testing::Event;
using makeover::testing::online_events;
using makeover::testing::online_options;
using makeover::testing::replace_body;
using makeover::testing::replace_header;
using makeover::testing::settle;
using makeover::testing::store_key;
using makeover::testing::TestGame;
using server_test::StudioServer;

// Shared by most tests here. "flag" is present but false, so a lookup that confuses false with
// missing gives itself away, and there is no "resources" section, so accepting the document starts
// no download.
const Table kDocument = Table::parse(R"({"rating": {"enable_popup": "off"}, "flag": false})");

// Publishes the document under the store's key but does not start the game, so a test can still
// set the clock, place cached files or change hooks before calling start().
struct Online {
    explicit Online(const std::string& version = "1.0.0-paid")
        : server({store_key()}), game(online_options(server.url(), version)) {
        server.write(store_key().key + "/config.json", kDocument.dump());
    }
    // The trailing space is part of the searched text, so a longer path that merely begins with
    // /api/config is not counted.
    size_t requests() const { return server.count_log("GET /api/config "); }
    makeover::DynamicConfig& config() { return game.app->dynamic_config(); }
    // The server must stay declared before the game: members are built in declaration order and
    // the game's options need server.url(). Destruction runs in reverse, so the game goes first.
    StudioServer server;
    TestGame game;
};

TEST(DynamicConfig, OneRequestIn180SecondsTwoIn181) {
    Online o;
    int64_t now = server_test::now_s();
    // Captured by reference, so changing the local variable moves the game's time. It is set
    // before start() so that the first request is already stamped with this clock.
    o.config().clock = [&now] { return now; };
    o.game.app->start();
    settle(o.game);
    EXPECT_EQ(o.requests(), 1u);
    // Exactly 180 seconds is still too early; a timed request needs more than that since the last
    // one issued.
    now += 180;
    o.config().request_config_timed();
    settle(o.game);
    EXPECT_EQ(o.requests(), 1u);
    now += 1;  // 181 seconds after the first request was issued
    o.config().request_config_timed();
    settle(o.game);
    EXPECT_EQ(o.requests(), 2u);
    // The time counts from when a request is issued, not from when it is answered.
    now += 100;
    // Refused at 100 seconds after the second request, and the refusal does not restart the count.
    // The call 81 seconds later is therefore at 181 and goes out; had the count restarted, it
    // would stand at 81 and the total would remain 2.
    o.config().request_config_timed();
    now += 81;
    o.config().request_config_timed();
    settle(o.game);
    EXPECT_EQ(o.requests(), 3u);
}

TEST(DynamicConfig, AnAcceptedDocumentIsReadWithDefaultsForWhatItLacks) {
    Online o;
    int processed = 0;
    o.game.app->start();
    // Replaces the game's hook before the answer arrives.
    o.config().on_config_processed_func = [&](const Table& document, const Table& metadata) {
        ++processed;
        EXPECT_EQ(document, kDocument);
        EXPECT_TRUE(metadata.contains("config_hash"));
    };
    EXPECT_EQ(o.config().get_value("flag", true), true);  // nothing accepted yet
    settle(o.game);
    EXPECT_EQ(o.config().get_value("flag", true), false);  // present false is false
    EXPECT_EQ(o.config().get_value("absent", 7), 7);
    EXPECT_EQ(o.config().get_rating_value("enable_popup", "on"), "off");
    EXPECT_EQ(o.config().get_rating_value("rate_message", "Rate us"), "Rate us");
    // The document has no platform section at all, so the default must also cover a missing
    // section, not just a missing key inside one as with "rate_message" above.
    EXPECT_EQ(o.config().get_platform_value("id_free", "none"), "none");
    EXPECT_EQ(processed, 1);
}

TEST(DynamicConfig, TheFtuFlavourReadsAndRequestsNothing) {
    Online o("FTU1.0");
    // A complete cached pair is in place before the start, so an unset config at the end shows
    // that the cache was ignored, not that it was absent.
    o.game.temp.write("config.json", kDocument.dump());
    o.game.temp.write("config_metadata.json", R"({"config_hash": "x"})");
    o.game.app->start();
    o.config().request_config_timed();
    o.config().request_config();
    // Checked before settling, while a request just issued would still be pending. Both the timed
    // and the untimed call must have been turned away.
    EXPECT_EQ(o.game.engine->http().in_flight(), 0u);
    settle(o.game);
    EXPECT_EQ(o.requests(), 0u);
    EXPECT_FALSE(o.config().config);
    EXPECT_EQ(o.config().get_value("flag", true), true);
    EXPECT_TRUE(online_events(o.game).empty());
}

TEST(DynamicConfig, WithoutTheStoresRecordNothingIsLoadedOrRequestedAllRun) {
    Online o;
    o.game.temp.write("config.json", kDocument.dump());
    // The app is not started here, so analytics is initialised by hand; init() can then be given a
    // null record directly and its error event still be collected.
    o.game.app->analytics_library().init(o.game.app->game_config().ad_config);
    o.config().init({}, nullptr);
    // The refusal lasts beyond init(): this later call sends nothing and adds no second event to
    // the single one expected below.
    o.config().request_config_timed();
    EXPECT_EQ(o.game.engine->http().in_flight(), 0u);
    EXPECT_FALSE(o.config().config);
    EXPECT_EQ(
        online_events(o.game),
        (std::vector<Event>{{"dynamic_config_error", "initialization_failed_missing_configuration",
                             "store=google "}}));
}

// The parts are joined by underscores in argument order. The case of the digits matters, because
// the game rejects the same proof in lower case.
TEST(DynamicConfig, RequestHashIsUpperCaseSha256OfTicksSecretAndKey) {
    // SHA-256 of "1700000000_s3cr3t_key".
    EXPECT_EQ(makeover::DynamicConfig::compute_request_hash("1700000000", "s3cr3t", "key"),
              "7839EAD331D59ED18D271E47EEE5D4925B0D520782A0746403CC31703BA1F801");
}

// Answers of the real server, changed on their way to the game.
void tamper(StudioServer& server, std::function<void(httplib::Response&)> change) {
    // The handler holds its own copy of the change, so it outlives this call. Setting a handler
    // replaces the previous one, so repeated calls do not stack their changes.
    server.server().http().set_post_routing_handler(
        [change](const httplib::Request& req, httplib::Response& res) {
            if (req.path == "/api/config")
                change(res);
        });
}

// A proof the game accepts for a config hash of our choosing.
void resign(httplib::Response& res, const std::string& config_hash) {
    // The ticks stay as the server sent them, since the proof covers ticks, secret and config hash
    // together. Changing the hash header alone would fail the proof check before the body is
    // looked at.
    const std::string ticks = res.get_header_value("resp_ticks");
    replace_header(res, "resp_config_hash", config_hash);
    replace_header(res, "resp_security_hash",
                   studio_server::security_hash(ticks, store_key().secret, config_hash));
}

TEST(DynamicConfig, ABodyThatDoesNotDecodeKeepsThePreviousDocumentInUse) {
    Online o;
    o.game.app->start();
    settle(o.game);
    ASSERT_TRUE(o.config().config);
    const std::string cached = server_test::read_file(o.game.temp.path() / "config.json");
    const std::string metadata =
        server_test::read_file(o.game.temp.path() / "config_metadata.json");
    // The first body is cut off; the other two are valid JSON but not objects, and are refused
    // with the same event.
    for (const char* body : {"{\"half\": ", "[1, 2]", "\"text\""}) {
        tamper(o.server, [body](httplib::Response& res) {
            // A new hash with a valid proof makes the answer count as a new version, so the body
            // gets decoded. The same hash serves all three passes because a refused answer never
            // becomes the stored one.
            resign(res, "another-version");
            replace_body(res, body);
        });
        // The untimed request is needed: the clock has not been moved, so a timed one would fall
        // within the 180 seconds.
        o.config().request_config();
        settle(o.game);
        EXPECT_EQ(online_events(o.game).back(),
                  (Event{"dynamic_config_error", "cant_parse_config_json", ""}))
            << body;
        EXPECT_EQ(*o.config().config, kDocument);
    }
    EXPECT_EQ(server_test::read_file(o.game.temp.path() / "config.json"), cached);
    EXPECT_EQ(server_test::read_file(o.game.temp.path() / "config_metadata.json"), metadata);
}

TEST(DynamicConfig, CachedMetadataWithoutAConfigHashMakesTheNextAnswerNew) {
    Online o;
    // The new document still lists a.png; its download gets no answer, which keeps the ETag.
    Table listing = kDocument;
    listing["resources"] = {{"a.png", "http://127.0.0.1:1/files/a.png"}};
    o.server.write(store_key().key + "/config.json", listing.dump());
    o.game.temp.write("config.json", kDocument.dump());
    // The quotes belong to the ETag's value, hence the escaping here and in the check below.
    o.game.temp.write("config_metadata.json",
                      R"({"ticks": "1", "resource_etags": {"a.png": "\"e\""}})");
    o.game.app->start();
    settle(o.game);
    const auto events = online_events(o.game);
    EXPECT_NE(std::find(events.begin(), events.end(), Event{"dynamic_config", "saved_config", ""}),
              events.end());
    EXPECT_EQ(o.config().get_etag_value("a.png"), "\"e\"");  // carried over
    EXPECT_TRUE(o.config().config_metadata->contains("config_hash"));
}

TEST(DynamicConfig, AProofInLowerCaseIsRejected) {
    Online o;
    o.game.app->start();
    tamper(o.server, [](httplib::Response& res) {
        std::string proof = res.get_header_value("resp_security_hash");
        for (auto& c : proof)
            c = char(std::tolower(static_cast<unsigned char>(c)));
        replace_header(res, "resp_security_hash", proof);
    });
    settle(o.game);
    EXPECT_EQ(online_events(o.game).back(),
              (Event{"dynamic_config_error", "config_rejected_hash_mismatch", ""}));
    // There was no cached document, so a rejected answer must leave nothing behind, neither in
    // memory nor on disk.
    EXPECT_FALSE(o.config().config);
    EXPECT_FALSE(std::filesystem::exists(o.game.temp.path() / "config.json"));
}

TEST(DynamicConfig, DownloadResultsKeepTheETagsOfTheFilesTheyName) {
    Online o;
    auto& c = o.config();
    o.game.app->analytics_library().init(o.game.app->game_config().ad_config);
    const auto metadata_file = o.game.temp.path() / "config_metadata.json";

    auto result = [&c](std::string file, long code, std::optional<std::string> e_tag) {
        const makeover::DownloadResult r{std::move(file), code, std::move(e_tag)};
        c.resource_downloaded(&r);
    };
    // A null result and a result without metadata are each reported as an event and otherwise
    // ignored; the final check expects exactly these two, in this order.
    c.resource_downloaded(nullptr);
    result("a.png", 200, "\"1\"");  // no metadata yet
    c.config_metadata = Table{{"config_hash", "h"}, {"resource_etags", {{"a.png", "\"0\""}}}};
    std::vector<std::pair<std::string, std::string>> notified;
    c.on_resource_downloaded_func = [&](const std::string& f, const std::string& r) {
        notified.emplace_back(f, r);
    };

    // The new ETag goes into memory and straight to the metadata file, which the next two checks
    // read separately.
    result("b.png", 200, "\"2\"");
    EXPECT_EQ(c.get_etag_value("b.png"), "\"2\"");
    EXPECT_EQ(makeover::HelperLibrary::load_file(o.game.temp.str(), "config_metadata.json")
                  ->at("resource_etags")
                  .at("b.png"),
              "\"2\"");
    // The stored "2" is dropped, not kept, when a 200 brings no ETag.
    result("b.png", 200, std::nullopt);  // answer without ETag
    EXPECT_EQ(c.get_etag_value("b.png"), std::nullopt);

    std::filesystem::remove(metadata_file);
    // The file was removed first so that any write would show. The "9" is ignored and a.png keeps
    // its "0".
    result("a.png", 304, "\"9\"");
    EXPECT_FALSE(std::filesystem::exists(metadata_file));  // a 304 writes nothing
    EXPECT_EQ(c.get_etag_value("a.png"), "\"0\"");

    // A failure names the file by the last segment of its address.
    makeover::DownloadEvent failed;
    failed.url = "http://host/files/key/a.png";
    c.resource_download_failed(failed);
    EXPECT_EQ(c.get_etag_value("a.png"), std::nullopt);
    EXPECT_TRUE(std::filesystem::exists(metadata_file));
    // With no slash there is no last segment to take, so no file is named and the hook is not
    // called.
    failed.url = "no-slash";
    c.resource_download_failed(failed);

    c.reset_etag_value("b.png");
    // The 304, the address without a slash and the reset are all missing from this list: the hook
    // hears only of 200 answers and of failures that name a file.
    EXPECT_EQ(notified, (std::vector<std::pair<std::string, std::string>>{
                            {"b.png", "success"}, {"b.png", "success"}, {"a.png", "failure"}}));
    EXPECT_EQ(online_events(o.game),
              (std::vector<Event>{{"dynamic_config_error", "response was nil", ""},
                                  {"dynamic_config_error", "meta_data was nil", ""}}));
}

TEST(DynamicConfig, PlainFileNames) {
    using makeover::NetLibrary;
    // Dots are refused only as the whole names "." and "..", so "..x" and "x.." pass. 255
    // characters is the longest length accepted.
    for (const std::string& good :
         std::vector<std::string>{"icon.png", "a b.png", "..x", "x..", std::string(255, 'n')})
        EXPECT_TRUE(NetLibrary::is_plain_file_name(good)) << good;
    // The explicit length 3 keeps the NUL inside the string; without it the name would end at "a"
    // and be accepted. 256 characters is one past the limit.
    for (const std::string& bad :
         {std::string(), std::string("."), std::string(".."), std::string("a/b"),
          std::string("a\\b"), std::string("/tmp"), std::string("a\nb"), std::string("a\x7f"),
          std::string("a\0b", 3), std::string(256, 'n')})
        EXPECT_FALSE(NetLibrary::is_plain_file_name(bad)) << bad;
}

}  // namespace
