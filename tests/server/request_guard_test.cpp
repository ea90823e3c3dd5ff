// Bad requests get a 4xx answer, and the server keeps serving everyone else meanwhile.
#include <gtest/gtest.h>

#include <future>

#include "server_fixture.hpp"

namespace {

using server_test::GameKey;
using server_test::identity_headers;
using server_test::now_s;
using server_test::StudioServer;

// Puts the server under bad input and slow clients. Since an HTTP library would refuse to send
// malformed requests or half of one, raw sockets from connect_loopback carry those, and raw_status
// reads back just the status line. The second test keeps stalled connections open while ordinary
// signed requests run in parallel and must all succeed.
const GameKey kGame = server_test::sample_game;

// Sends raw request bytes and answers the status of the reply (0 when the server just closed).
int raw_status(int port, const std::string& request) {
    const int fd = server_test::connect_loopback(port);
    if (fd < 0)
        return -1;
    ::send(fd, request.data(), request.size(), MSG_NOSIGNAL);
    std::string reply;
    char buffer[4096];
    for (ssize_t n;
         reply.find("\r\n") == std::string::npos && (n = ::recv(fd, buffer, sizeof buffer, 0)) > 0;)
        reply.append(buffer, size_t(n));
    ::close(fd);
    // "HTTP/1.1 " is nine characters long, so the three digits start at index 9: "HTTP/1.1 400 Bad
    // Request" gives 400.
    return reply.starts_with("HTTP/1.1 ") ? std::stoi(reply.substr(9, 3)) : 0;
}

TEST(RequestGuard, OversizedAndMalformedRequestsGet4xx) {
    StudioServer server({kGame});
    server.write(kGame.key + "/config.json", "{}");
    const std::string start = "GET /api/config HTTP/1.1\r\nHost: x\r\n";
    std::string many;
    // A hundred tiny lines come to under 2 kB, so their number is what must be refused, not their
    // size.
    for (int i = 0; i < 100; ++i)
        many += "X-Filler-" + std::to_string(i) + ": 1\r\n";
    std::string wide;
    // Four headers of 5000 bytes each make some 20 kB: few in number, but large in sum.
    for (int i = 0; i < 4; ++i)
        wide += "X-Wide-" + std::to_string(i) + ": " + std::string(5000, 'w') + "\r\n";
    const std::pair<const char*, std::string> cases[] = {
        {"one huge header", start + "X-Huge: " + std::string(100000, 'h') + "\r\n\r\n"},
        {"too many headers", start + many + "\r\n"},
        {"headers too large together", start + wide + "\r\n"},
        {"not UTF-8", start + "req_store: \xff\xfe\r\n\r\n"},
        {"control character", start + "req_store: a\x01z\r\n\r\n"},
        {"huge path", "GET /" + std::string(20000, 'p') + " HTTP/1.1\r\nHost: x\r\n\r\n"},
    };
    for (const auto& [name, request] : cases) {
        const int status = raw_status(server.port(), request);
        // A connection closed without a reply gives 0 and a failed connect gives -1, so both fail
        // here.
        EXPECT_GE(status, 400) << name;
        EXPECT_LT(status, 500) << name;
    }
}

TEST(RequestGuard, AStalledClientDoesNotHoldUpOthers) {
    StudioServer server({kGame});
    server.write(kGame.key + "/config.json", "{}");
    // Clients that send half a request and wait.
    std::vector<int> stalled;
    // Four stalled clients face the fixture's setting of 8 threads.
    for (int i = 0; i < 4; ++i) {
        const int fd = server_test::connect_loopback(server.port());
        ASSERT_GE(fd, 0);
        ::send(fd, "GET /api/config HTTP/1.1\r\nreq_", 30, MSG_NOSIGNAL);
        stalled.push_back(fd);
    }
    // Launched with std::async so that the 16 requests overlap; each task has its own client, and
    // -1 marks a missing reply.
    std::vector<std::future<int>> answers;
    for (int i = 0; i < 16; ++i)
        answers.push_back(std::async(std::launch::async, [&] {
            httplib::Client client(server.url());
            auto res = client.Get("/api/config", identity_headers(kGame, now_s()));
            return res ? res->status : -1;
        }));
    for (auto& answer : answers)
        EXPECT_EQ(answer.get(), 200);
    // Closed after all answers are in; closing earlier would free the server from the stall being
    // tested.
    for (int fd : stalled)
        ::close(fd);
}

}  // namespace
