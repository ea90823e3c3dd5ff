// The relay's limits hold against a client that lies about itself: a new device id, a new
// "+tag", a forged X-Forwarded-For or a flood of new addresses get no further invitations
// through, and a full table of counters ages out instead of refusing every family. With Redis
// the counters are shared by every instance.
#include <gtest/gtest.h>

#include "process_support.hpp"

namespace {

using server_test::GameKey;
using server_test::identity_headers;
using server_test::now_s;
using server_test::StudioServer;

const GameKey kGame = server_test::sample_game;

struct Invite {
    Invite(std::string a, std::string d = "device-1", std::string f = "")
        : address(std::move(a)), device(std::move(d)), forwarded_for(std::move(f)) {}
    std::string address, device;
    std::string forwarded_for;  // none when empty
};

std::string invite(StudioServer& server, const Invite& i) {
    return server_test::invitation_outcome(server.port(), i.address, i.device, i.forwarded_for);
}

std::function<void(nlohmann::json&)> limits(nlohmann::json values) {
    return [values](nlohmann::json& s) {
        for (const auto& [key, value] : values.items())
            s["limits"][key] = value;
    };
}

std::string nth(const char* prefix, int i) {
    std::string text = prefix;  // appended: GCC 12 warns falsely about "literal" + a temporary
    return text += std::to_string(i);
}

TEST(RelayLimits, ANewDeviceIdForEveryInvitationDoesNotEscapeThePerCallerLimit) {
    StudioServer server({kGame}, limits({{"invitations_per_peer", 10}}));
    for (int i = 0; i < 10; ++i)
        EXPECT_EQ(invite(server, {nth("friend", i) + "@example.org", nth("device-", i)}), "sent");
    for (int i = 10; i < 14; ++i)
        EXPECT_EQ(invite(server, {nth("friend", i) + "@example.org", nth("device-", i)}),
                  "refused:rate_limited");
    // Nor does an X-Forwarded-For that no trusted proxy wrote.
    EXPECT_EQ(invite(server, {"other@example.org", "device-x", "203.0.113.9"}),
              "refused:rate_limited");
    EXPECT_EQ(server.outbox_messages().size(), 10u);
}

TEST(RelayLimits, BehindATrustedProxyEachForwardedCallerHasItsOwnLimitUnderTheGameLimit) {
    StudioServer server({kGame}, [](nlohmann::json& s) {
        s["trusted_proxies"] = {"127.0.0.0/8"};
        s["limits"]["invitations_per_peer"] = 2;
        s["limits"]["invitations_per_game"] = 5;
    });
    const std::string a = "198.51.100.1", b = "198.51.100.2, 127.0.0.1";
    EXPECT_EQ(invite(server, {"f1@example.org", "d1", a}), "sent");
    EXPECT_EQ(invite(server, {"f2@example.org", "d2", a}), "sent");
    EXPECT_EQ(invite(server, {"f3@example.org", "d3", a}), "refused:rate_limited");
    EXPECT_EQ(invite(server, {"f4@example.org", "d4", b}), "sent");
    EXPECT_EQ(invite(server, {"f5@example.org", "d5", b}), "sent");
    // A caller claiming to be a chain of proxies is still the first untrusted address.
    EXPECT_EQ(invite(server, {"f6@example.org", "d6", "198.51.100.3, 198.51.100.1"}),
              "refused:rate_limited");
    EXPECT_EQ(invite(server, {"f7@example.org", "d7", "198.51.100.4"}), "sent");
    // Five for the game key this hour, whoever asks.
    EXPECT_EQ(invite(server, {"f8@example.org", "d8", "198.51.100.5"}), "refused:rate_limited");
}

TEST(RelayLimits, TaggedAndCasedFormsOfOneAddressCountAsOne) {
    StudioServer server({kGame}, limits({{"invitations_per_address", 3}}));
    EXPECT_EQ(invite(server, {"victim+1@example.org", "d1"}), "sent");
    EXPECT_EQ(invite(server, {"Victim+2@EXAMPLE.org", "d2"}), "sent");
    EXPECT_EQ(invite(server, {"victim@example.org", "d3"}), "sent");
    EXPECT_EQ(invite(server, {"victim+4@example.org", "d4"}), "refused:rate_limited");
    EXPECT_EQ(invite(server, {"victim2@example.org", "d5"}), "sent");
}

TEST(RelayLimits, AFullTableAgesOutInsteadOfRefusingNewFamilies) {
    StudioServer server({kGame}, limits({{"max_tracked", 12}, {"invitations_per_peer", 1000}}));
    for (int i = 0; i < 40; ++i)
        EXPECT_EQ(invite(server, {nth("family", i) + "@example.org", nth("d", i)}), "sent") << i;
}

TEST(RelayLimits, DeviceIdsAreCappedInLength) {
    StudioServer server({kGame});
    EXPECT_EQ(invite(server, {"friend@example.org", std::string(8192, 'd')}),
              "refused:invalid_device");
    EXPECT_EQ(invite(server, {"friend@example.org", std::string(128, 'd')}), "sent");
    EXPECT_EQ(server.outbox_messages().size(), 1u);
}

TEST(RelayLimits, WithRedisTwoInstancesShareTheCountersAndRefuseWhenItIsGone) {
    StudioServer probe({kGame});  // a scratch folder for redis-server
    server_test::RedisServer redis(probe.root());
    auto shared = [&](nlohmann::json& s) {
        s["redis"] = {{"address", "127.0.0.1"}, {"port", redis.port()}, {"timeout_ms", 500}};
        s["limits"]["invitations_per_address"] = 3;
    };
    StudioServer one({kGame}, shared), two({kGame}, shared);
    one.write(kGame.key + "/config.json", "{}");
    const std::string friend_address = "friend-" + std::to_string(now_s()) + "@example.org";
    EXPECT_EQ(invite(one, {friend_address, "d1"}), "sent");
    EXPECT_EQ(invite(two, {friend_address, "d2"}), "sent");
    EXPECT_EQ(invite(one, {friend_address, "d3"}), "sent");
    EXPECT_EQ(invite(two, {friend_address, "d4"}), "refused:rate_limited");
    EXPECT_EQ(invite(one, {friend_address, "d5"}), "refused:rate_limited");

    redis.stop();
    EXPECT_EQ(invite(one, {"new@example.org", "d6"}), "refused:unavailable");
    EXPECT_EQ(one.count_log("cannot be reached"), 1u);
    httplib::Client client(one.url());
    EXPECT_EQ(client.Get("/api/config", identity_headers(kGame, now_s()))->status, 200);
}

}  // namespace
