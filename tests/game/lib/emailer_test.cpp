// The e-mail relay client against the real relay on loopback.
#include <gtest/gtest.h>

#include <mutex>

#include "game/support/online_support.hpp"

namespace {

using makeover::testing::Event;
using makeover::testing::online_events;
using makeover::testing::online_options;
using makeover::testing::replace_body;
using makeover::testing::settle;
using makeover::testing::store_key;
using makeover::testing::TestGame;
using server_test::StudioServer;

// Wires a game to a StudioServer that really listens. The server is declared before the game
// because the game's options need its URL.
struct Relay {
    explicit Relay(const std::string& version = "1.0.0-paid")
        : server({store_key()}), game(online_options(server.url(), version)) {
        // Keeps the address each request carried, as the relay received it.
        server.server().http().set_post_routing_handler(
            [this](const httplib::Request& req, httplib::Response& res) {
                // httplib runs this handler on a thread of its own, hence the lock around the
                // list.
                std::lock_guard lock(mutex);
                if (req.path == "/api/emailer")
                    addresses.push_back(req.get_header_value("req_email_address"));
                // The handler runs once the route has filled the response and before it is
                // written, so a test can swap the body here. While answer is empty, the relay's
                // own reply goes out.
                if (answer)
                    answer(res);
            });
        game.app->analytics_library().init(game.app->game_config().ad_config);
        game.app->emailer().init(game.app->game_config().ad_config);
    }
    // The word "emailer" also lets the "emailer_error" category through, which the tests below
    // count on.
    std::vector<Event> events() { return online_events(game, {"emailer"}); }
    StudioServer server;
    TestGame game;
    std::mutex mutex;
    std::vector<std::string> addresses;
    std::function<void(httplib::Response&)> answer;
};

// Builds the event expected for a send. Each pair in the label ends in a space, the last one too,
// and the version matches Relay's default.
Event sent(const std::string& ticks, const std::string& hash) {
    return {"emailer", "send_email",
            "game_key=" + store_key().key + " game_version=1.0.0-paid ticks=" + ticks +
                " security_hash=" + hash + " "};
}

TEST(Emailer, TheRelaySendsTheInvitationAndItsAnswerIsLogged) {
    Relay r;
    const int64_t now = server_test::now_s();
    // Ticks and hash both come from this clock. Holding it at one second lets the test work out
    // both for the two sends.
    r.game.app->dynamic_config().clock = [now] { return now; };
    r.game.app->emailer().send_email("friend@example.org");
    r.game.app->emailer().send_email("other@example.org");  // the same second
    settle(r.game);
    const std::string ticks = std::to_string(now);
    const std::string hash =
        makeover::DynamicConfig::compute_request_hash(ticks, store_key().secret, store_key().key);
    const Event answer{"emailer", "email_sent", "response={\"status\":\"sent\"} "};
    // Both sends are logged before either answer, since the answers are taken in only while the
    // game settles.
    EXPECT_EQ(r.events(),
              (std::vector<Event>{sent(ticks, hash), sent(ticks, hash), answer, answer}));
    // Equal ticks give equal hashes, yet both messages are delivered: the relay does not drop the
    // second as a repeat.
    EXPECT_EQ(r.server.outbox_messages().size(), 2u);
}

TEST(Emailer, TheAddressGoesOutUnchangedUnlessItHoldsAControlCharacter) {
    Relay r;
    // The literal is split before "cole" because c is a hex digit and would otherwise be read as
    // part of the escape before it.
    r.game.app->emailer().send_email(
        "\xc3\xa9l\xc3\xa8ve@\xc3\xa9"
        "cole.example");
    r.game.app->emailer().send_email("friend@example.org\r\nBcc: many@example.org");
    r.game.app->emailer().send_email("friend@example.org\x01");
    settle(r.game);
    EXPECT_EQ(r.addresses, std::vector<std::string>{"\xc3\xa9l\xc3\xa8ve@\xc3\xa9"
                                                    "cole.example"});
    const auto events = r.events();
    // One send, two local refusals and one answer. The addresses with control characters log no
    // send_email and do not reach the relay, while the accented one goes out and is refused there.
    ASSERT_EQ(events.size(), 4u);
    EXPECT_EQ(events[1], (Event{"emailer_error", "invalid_address", ""}));
    EXPECT_EQ(events[2], (Event{"emailer_error", "invalid_address", ""}));
    EXPECT_EQ(events[3],
              (Event{"emailer", "email_sent",
                     "response={\"reason\":\"invalid_address\",\"status\":\"refused\"} "}));
}

TEST(Emailer, NoAnswerAnEmptyAnswerAndANonJsonAnswer) {
    Relay r;
    r.answer = [](httplib::Response& res) { replace_body(res, ""); };
    r.game.app->emailer().send_email("friend@example.org");
    settle(r.game);
    r.answer = [](httplib::Response& res) { replace_body(res, "<html>busy</html>"); };
    r.game.app->emailer().send_email("friend@example.org");
    settle(r.game);
    // The label is compared with itself, so this checks just category and action: the last event
    // is the second send, with no answer after it.
    EXPECT_EQ(r.events().back(), (Event{"emailer", "send_email", r.events().back().label}));
    EXPECT_EQ(r.events()[1], (Event{"emailer_error", "response_was_nil", ""}));
    EXPECT_EQ(r.events().size(), 3u);  // the answer that is not JSON is dropped

    // Nothing is expected to listen on this port, so the request fails without any response and
    // gives network_error rather than response_was_nil.
    TestGame offline(online_options("http://127.0.0.1:1"));
    offline.app->analytics_library().init(offline.app->game_config().ad_config);
    offline.app->emailer().init(offline.app->game_config().ad_config);
    offline.app->emailer().send_email("friend@example.org");
    settle(offline);
    EXPECT_EQ(online_events(offline, {"emailer"}).back(), (Event{"emailer", "network_error", ""}));
}

// Whatever numbers the relay answers with reach the label in plain decimal form.
TEST(Emailer, NumbersInTheRelaysAnswerAreLoggedWithoutExponents) {
    // The third number is beyond what a double holds exactly. Neighbouring doubles are 2097152
    // apart at that size, so the label shows the nearest one, ending in 741440 instead of 890123.
    const std::pair<std::string, std::string> cases[] = {
        {"1e20", "response=100000000000000000000 "},
        {"1E-7", "response=0.0000001 "},
        {R"({"queued": 12345678901234567890123.0})",
         R"(response={"queued":12345678901234567741440} )"},
        {R"({"wait_s": [0.5, 2.5e-6]})", R"(response={"wait_s":[0.5,0.0000025]} )"},
    };
    Relay r;
    for (const auto& [body, label] : cases) {
        r.answer = [body](httplib::Response& res) { replace_body(res, body); };
        r.game.app->emailer().send_email("friend@example.org");
        settle(r.game);
        EXPECT_EQ(r.events().back(), (Event{"emailer", "email_sent", label})) << body;
    }
}

TEST(Emailer, TheFtuFlavourAndAStoreWithoutARecordSendNothing) {
    Relay ftu("FTU1.0");
    ftu.game.app->emailer().send_email("friend@example.org");
    // Checked without settling: a request that had been started would still be counted here.
    EXPECT_EQ(ftu.game.engine->http().in_flight(), 0u);
    EXPECT_TRUE(ftu.events().empty());

    Relay unknown;
    // A second init with an empty map takes away the record the constructor supplied, so the
    // store's lookup fails at send time.
    unknown.game.app->emailer().init({});
    unknown.game.app->emailer().send_email("friend@example.org");
    EXPECT_EQ(unknown.events().back(),
              (Event{"emailer_error", "missing_configuration", "store=google "}));
}

TEST(Emailer, TheFreeAppNameFallsBackToGame) {
    TestGame named;
    EXPECT_EQ(named.app->emailer().get_free_app_name(), "Test");
    makeover::testing::GameOptions o;
    o.info.app_name = "";
    TestGame unnamed(o);
    EXPECT_EQ(unnamed.app->emailer().get_free_app_name(), "Game");
}

}  // namespace
