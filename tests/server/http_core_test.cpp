// The HTTP core's own behaviour: routes and their methods, keep-alive and pipelining, the
// deadlines of a request and of an idle connection, and the health route.
#include <gtest/gtest.h>

#include "raw_exchange.hpp"

namespace {

using server_test::exchange;
using server_test::GameKey;
using server_test::StudioServer;

const GameKey kGame = server_test::sample_game;

TEST(HttpCore, RoutesMethodsAndPipelinedRequestsInOrder) {
    StudioServer server({kGame});
    server.write(kGame.key + "/config.json", "{}");
    const std::string health = "GET /healthz HTTP/1.1\r\nHost: x\r\n\r\n";
    const auto reply =
        exchange(server.port(),
                 health + "POST /healthz HTTP/1.1\r\nContent-Length: 0\r\n\r\n" +
                     "GET /nowhere HTTP/1.1\r\n\r\n" + server_test::raw_config_request(kGame) +
                     health + "GET /healthz HTTP/1.1\r\nConnection: close\r\n\r\n",
                 5);
    EXPECT_EQ(reply.statuses(), (std::vector<int>{200, 405, 404, 200, 200, 200}));
    EXPECT_TRUE(reply.closed);
    EXPECT_NE(reply.bytes.find("\r\n\r\n{\"status\":\"ok\"}"), std::string::npos);
    // HTTP/1.0 without keep-alive: one answer, then the server closes.
    const auto old = exchange(server.port(), "GET /healthz HTTP/1.0\r\n\r\n" + health);
    EXPECT_EQ(old.statuses(), std::vector<int>{200});
    EXPECT_TRUE(old.closed);
}

TEST(HttpCore, ASlowRequestGets408AndAnIdleConnectionIsClosed) {
    StudioServer server({kGame}, [](nlohmann::json& s) {
        s["limits"]["request_timeout_s"] = 0.5;
        s["limits"]["keep_alive_timeout_s"] = 0.5;
    });
    const int slow = server_test::connect_loopback(server.port());
    ::send(slow, "GET /healthz HTTP/1.1\r\n", 23, MSG_NOSIGNAL);
    const auto late = server_test::read_reply(slow, 3);
    EXPECT_EQ(late.statuses(), std::vector<int>{408});
    EXPECT_TRUE(late.closed);
    ::close(slow);
    const int idle = server_test::connect_loopback(server.port());
    const auto nothing = server_test::read_reply(idle, 3);
    EXPECT_TRUE(nothing.closed);
    EXPECT_TRUE(nothing.bytes.empty());
    ::close(idle);
}

TEST(HttpCore, AnExpectedContinueIsGranted) {
    StudioServer server({kGame});
    const int fd = server_test::connect_loopback(server.port());
    const std::string head =
        "POST /healthz HTTP/1.1\r\nContent-Length: 4\r\nExpect: 100-continue\r\n\r\n";
    ::send(fd, head.data(), head.size(), MSG_NOSIGNAL);
    const auto go_on = server_test::read_reply(fd, 0.5);
    EXPECT_TRUE(go_on.bytes.starts_with("HTTP/1.1 100 Continue\r\n")) << go_on.bytes;
    ::send(fd, "body", 4, MSG_NOSIGNAL);
    EXPECT_EQ(server_test::read_reply(fd, 0.5).statuses(), std::vector<int>{405});
    ::close(fd);
}

}  // namespace
