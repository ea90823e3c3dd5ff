// The HTTP core's own behaviour: routes and their methods, keep-alive and pipelining, the
// deadlines of a request and of an idle connection, and the health route.
#include <gtest/gtest.h>

#include "raw_exchange.hpp"

namespace {

using server_test::exchange;
using server_test::GameKey;
using server_test::StudioServer;

// Talks to the server mostly over raw sockets, because the tests need control that an HTTP client
// hides: several requests in one write, a request left half sent, a body held back. They read the
// bytes that return and check the statuses in order and whether the connection was closed. The
// last test leaves StudioServer aside and builds an HttpServer with routes of its own, in the
// order the core needs: routes and error hook, bind, start, requests, stop.
const GameKey kGame = server_test::sample_game;

// Six requests go out in one piece and six answers must come back in the same order. The 405 and
// the 404 in the middle do not end the connection; the Connection: close on the last request does.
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
    // A second request follows in the same bytes, so a single 200 shows that it was dropped.
    EXPECT_EQ(old.statuses(), std::vector<int>{200});
    EXPECT_TRUE(old.closed);
}

TEST(HttpCore, ASlowRequestGets408AndAnIdleConnectionIsClosed) {
    // Both deadlines are cut to half a second, well inside the 3 given to read_reply, so that the
    // server is the one to end the wait.
    StudioServer server({kGame}, [](nlohmann::json& s) {
        s["limits"]["request_timeout_s"] = 0.5;
        s["limits"]["keep_alive_timeout_s"] = 0.5;
    });
    const int slow = server_test::connect_loopback(server.port());
    ::send(slow, "GET /healthz HTTP/1.1\r\n", 23, MSG_NOSIGNAL);
    // The request line arrived but the blank line that ends the header never does, so the request
    // deadline runs out and is answered before the close.
    const auto late = server_test::read_reply(slow, 3);
    EXPECT_EQ(late.statuses(), std::vector<int>{408});
    EXPECT_TRUE(late.closed);
    ::close(slow);
    const int idle = server_test::connect_loopback(server.port());
    // Nothing was sent here, so there is no request to answer: the connection closes without a
    // byte, not with a 408.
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
    // The body is held back until the interim answer arrives. Once the four bytes are sent, the
    // final answer is 405, since the health route takes no POST.
    const auto go_on = server_test::read_reply(fd, 0.5);
    EXPECT_TRUE(go_on.bytes.starts_with("HTTP/1.1 100 Continue\r\n")) << go_on.bytes;
    ::send(fd, "body", 4, MSG_NOSIGNAL);
    EXPECT_EQ(server_test::read_reply(fd, 0.5).statuses(), std::vector<int>{405});
    ::close(fd);
}

// A route of its own on the core alone, as a new endpoint is added: a blocking POST with a body
// limit of its own, and a route that throws, which is answered 500 and reported.
TEST(HttpCore, RoutesOfItsOwnWithTheirBodyLimitAndAFailingRoute) {
    studio_server::HttpOptions options;
    options.threads = 1;
    options.blocking_threads = 1;
    studio_server::HttpServer http(options);
    http.add_route({"POST",
                    "/collect",
                    [](const studio_server::Request& req) {
                        studio_server::Response res;
                        res.set_content(std::to_string(req.body.size()), "text/plain");
                        return res;
                    },
                    {.blocking = true, .max_body_bytes = 100000}});
    // The return type is written out because a lambda that only throws would be deduced to return
    // void.
    http.add_route({"GET", "/broken", [](const studio_server::Request&) -> studio_server::Response {
                        throw std::runtime_error("no luck");
                    }});
    std::vector<std::string> errors;
    http.on_error = [&](const std::string& line) { errors.push_back(line); };
    std::string error;
    // bind() comes before port() is read for the client, and before start().
    ASSERT_TRUE(http.bind(error)) << error;
    http.start();
    httplib::Client client("127.0.0.1", http.port());
    auto posted = client.Post("/collect", std::string(90000, 'e'), "application/json");
    ASSERT_TRUE(posted);
    EXPECT_EQ(posted->body, "90000");
    // One byte past the route's own limit of 100000; the 90000 above were within it.
    EXPECT_EQ(client.Post("/collect", std::string(100001, 'e'), "application/json")->status, 413);
    EXPECT_EQ(client.Get("/broken")->status, 500);
    // Just one line: the thrown exception is reported, the 413 before it is not.
    ASSERT_EQ(errors.size(), 1u);
    EXPECT_NE(errors[0].find("no luck"), std::string::npos);
    // The error hook refers to errors, which is declared after http and so destroyed before it;
    // stopping here keeps the hook from being called on a dead vector.
    http.stop();
}

}  // namespace
