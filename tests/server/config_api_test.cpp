// GET /api/config: who gets a document, which document, and how it is signed.
#include <gtest/gtest.h>

#include "identity.hpp"
#include "server_fixture.hpp"

namespace {

using server_test::GameKey;
using server_test::identity_headers;
using server_test::now_s;
using server_test::StudioServer;

const GameKey kGame = server_test::sample_game;
const GameKey kOther{"8508def7-c8e3-471e-8cc5-12d3ceaf1f03", "08hb82d0Do6NKi6IYRgU43vXrxX99Mto"};

// Both games are registered with the server, but only kGame gets documents, so kOther starts with
// nothing to serve.
class ConfigApi : public testing::Test {
  protected:
    ConfigApi() : server({kGame, kOther}) {
        server.write(kGame.key + "/config.json",
                     R"({"ads": {"home": "on", "spa": "on"}, "rating": {"enable_popup": "on"},
                         "more_games": {"game_1": {"title": "One"}}})");
        // Merged over config.json for the google store: "spa" replaces the base value, "platform"
        // is added, and the null removes "rating" from the answer.
        server.write(kGame.key + "/config.google.json",
                     R"({"ads": {"spa": "off"}, "rating": null, "platform": {"id_free": "g"}})");
    }
    httplib::Result get(const httplib::Headers& headers) {
        httplib::Client client(server.url());
        return client.Get("/api/config", headers);
    }
    StudioServer server;
};

TEST_F(ConfigApi, ASignedAnswerCarriesTheDocumentWithItsOverrideMerged) {
    // Read before the request, so that the server's own ticks must lie between this and a second
    // reading taken after the answer.
    const int64_t before = now_s();
    auto res = get(identity_headers(kGame, before));
    ASSERT_TRUE(res);
    EXPECT_EQ(res->status, 200);
    const auto document = nlohmann::json::parse(res->body);
    EXPECT_EQ(document, nlohmann::json::parse(R"({"ads": {"home": "on", "spa": "off"},
        "more_games": {"game_1": {"title": "One"}}, "platform": {"id_free": "g"}})"));
    const std::string hash = res->get_header_value("resp_config_hash");
    const std::string ticks = res->get_header_value("resp_ticks");
    // The hash covers the body text as received, not the parsed document, so a mere change of
    // spacing or key order would alter it.
    EXPECT_EQ(hash, studio_server::sha256_hex(res->body));
    EXPECT_GE(std::stoll(ticks), before);
    EXPECT_LE(std::stoll(ticks), now_s());
    // The signature takes in the body only through its hash. Requests use the same function with
    // the game key in the hash's place.
    EXPECT_EQ(res->get_header_value("resp_security_hash"),
              studio_server::security_hash(ticks, kGame.secret, hash));

    // The same document again carries the same hash; another store gets no override.
    auto again = get(identity_headers(kGame, now_s()));
    EXPECT_EQ(again->get_header_value("resp_config_hash"), hash);
    // No config.apple.json exists, which is no error: the base document is served alone and "spa"
    // keeps its "on".
    auto apple = get(identity_headers(kGame, now_s(), "apple"));
    EXPECT_EQ(nlohmann::json::parse(apple->body).at("ads").at("spa"), "on");
    EXPECT_NE(apple->get_header_value("resp_config_hash"), hash);
}

TEST_F(ConfigApi, AnEditedDocumentIsServedAtOnceUnderANewHash) {
    auto first = get(identity_headers(kGame, now_s()));
    server.write(kGame.key + "/config.json", R"({"ads": {"home": "off", "extra": 1}})");
    // Sent with no restart or wait after the write, so an answer kept from the first request would
    // fail here.
    auto second = get(identity_headers(kGame, now_s()));
    EXPECT_EQ(nlohmann::json::parse(second->body).at("ads").at("home"), "off");
    EXPECT_NE(first->get_header_value("resp_config_hash"),
              second->get_header_value("resp_config_hash"));
}

TEST_F(ConfigApi, ForgedStaleOrIncompleteRequestsAreForbidden) {
    const int64_t now = now_s();
    struct Case {
        const char* name;
        std::function<void(httplib::Headers&)> change;
    };
    auto set = [](httplib::Headers& h, const std::string& name, const std::string& value) {
        h.erase(name);
        h.emplace(name, value);
    };
    std::vector<Case> cases{
        {"wrong secret",
         [&](auto& h) {
             set(h, "req_security_hash",
                 studio_server::security_hash(std::to_string(now), "not-the-secret", kGame.key));
         }},
        {"lower-case proof",
         [&](auto& h) {
             std::string proof = h.find("req_security_hash")->second;
             for (auto& c : proof)
                 c = char(std::tolower(static_cast<unsigned char>(c)));
             set(h, "req_security_hash", proof);
         }},
        {"another game's key", [&](auto& h) { set(h, "req_game_key", kOther.key); }},
        {"unknown key", [&](auto& h) { set(h, "req_game_key", "00000000-0000-0000-0000-0000"); }},
        {"ticks not digits", [&](auto& h) { set(h, "req_ticks", std::to_string(now) + "x"); }},
        {"twice the ticks", [&](auto& h) { h.emplace("req_ticks", std::to_string(now)); }},
    };
    for (const auto& name : studio_server::identity_header_names())
        cases.push_back({"", [name](auto& h) { h.erase(name); }});
    for (const auto& c : cases) {
        auto headers = identity_headers(kGame, now);
        c.change(headers);
        auto res = get(headers);
        ASSERT_TRUE(res) << c.name;
        EXPECT_EQ(res->status, 403) << c.name;
        EXPECT_FALSE(res->has_header("resp_security_hash")) << c.name;
    }
    // A captured request replayed more than ten minutes later, or stamped far ahead. Stamped
    // afresh: the cases above may take seconds on a loaded machine, and the server's clock runs on.
    const int64_t later = now_s();
    for (int64_t ticks : {later - 601, later + 610}) {
        auto res = get(identity_headers(kGame, ticks));
        EXPECT_EQ(res->status, 403) << ticks;
    }
    EXPECT_EQ(get(identity_headers(kGame, now_s() - 590))->status, 200);
}

// The order matters for kOther: 404 while it has no document, then 500 once it has one that is
// valid JSON but not an object. The store names are tried with kGame, whose documents exist, so
// the 400 comes from the name itself.
TEST_F(ConfigApi, MissingBrokenOrOddlyNamedDocumentsAreNotServed) {
    EXPECT_EQ(get(identity_headers(kOther, now_s()))->status, 404);
    server.write(kOther.key + "/config.json", "[1, 2]");
    EXPECT_EQ(get(identity_headers(kOther, now_s()))->status, 500);
    for (const char* store : {"../google", "Google", "a.b", "a b"})
        EXPECT_EQ(get(identity_headers(kGame, now_s(), store))->status, 400) << store;
}

// A header that is present with an empty value is present: an empty version (whose flavour is
// then free) or device id passes the check like any other value.
TEST_F(ConfigApi, EmptyIdentityValuesArePresentValues) {
    for (const char* name : {"req_game_version", "req_device_id", "req_build", "Pragma"}) {
        auto headers = identity_headers(kGame, now_s());
        headers.erase(name);
        headers.emplace(name, "");
        auto res = get(headers);
        ASSERT_TRUE(res) << name;
        EXPECT_EQ(res->status, 200) << name;
    }
}

// A resource named by its path alone is served under the address the game reaches the server
// at: the instance's own, or the public address in the settings (a balancer's).
TEST(ConfigDocuments, BarePathResourcesAreServedUnderTheServersAddress) {
    const std::string document = R"({"resources": {"a.png": "/files/k/a.png",
        "b.png": "https://cdn.example.com/b.png", "c.png": "//elsewhere/c.png"}})";
    for (const std::string public_url : {"", "https://config.example.com"}) {
        StudioServer server({kGame}, [&](nlohmann::json& s) { s["public_url"] = public_url; });
        server.write(kGame.key + "/config.json", document);
        httplib::Client client(server.url());
        auto res = client.Get("/api/config", identity_headers(kGame, now_s()));
        ASSERT_TRUE(res);
        const auto resources = nlohmann::json::parse(res->body).at("resources");
        EXPECT_EQ(resources.at("a.png"),
                  (public_url.empty() ? server.url() : public_url) + "/files/k/a.png");
        EXPECT_EQ(resources.at("b.png"), "https://cdn.example.com/b.png");
        EXPECT_EQ(resources.at("c.png"), "//elsewhere/c.png");
        EXPECT_EQ(res->get_header_value("resp_config_hash"), studio_server::sha256_hex(res->body));
    }
}

// With the usual check interval an edit is served within it, without a look at the disk for
// every request.
TEST(ConfigDocuments, DocumentsAreCheckedForAChangeAtMostOncePerInterval) {
    StudioServer server({kGame}, [](nlohmann::json& s) { s["limits"]["document_check_ms"] = 500; });
    server.write(kGame.key + "/config.json", R"({"v": 1})");
    httplib::Client client(server.url());
    auto version = [&] {
        auto res = client.Get("/api/config", identity_headers(kGame, now_s()));
        return res ? nlohmann::json::parse(res->body).value("v", 0) : -1;
    };
    EXPECT_EQ(version(), 1);
    server.write(kGame.key + "/config.json", R"({"v": 2})");
    EXPECT_EQ(version(), 1);  // within the interval: the copy in memory
    EXPECT_TRUE(server_test::eventually([&] { return version() == 2; }, 2));
}

}  // namespace
