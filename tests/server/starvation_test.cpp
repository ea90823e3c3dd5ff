// Connections that are idle, slow or many at once cost the server a little memory each, never
// a thread: an ordinary client is answered at once meanwhile.
#include <gtest/gtest.h>

#include <fcntl.h>
#include <poll.h>

#include <atomic>
#include <future>

#include "process_support.hpp"
#include "raw_exchange.hpp"

namespace {

using server_test::GameKey;
using server_test::identity_headers;
using server_test::now_s;
using server_test::StudioServer;

const GameKey kGame = server_test::sample_game;
using Clock = std::chrono::steady_clock;

// The longest of `count` ordinary requests made side by side, in seconds (a failed one counts
// as 99).
double slowest_of(StudioServer& server, int count) {
    std::vector<std::future<double>> answers;
    for (int i = 0; i < count; ++i)
        answers.push_back(std::async(std::launch::async, [&] {
            httplib::Client client(server.url());
            client.set_connection_timeout(5);
            client.set_read_timeout(5);
            const auto start = Clock::now();
            auto res = client.Get("/api/config", identity_headers(kGame, now_s()));
            const double took = std::chrono::duration<double>(Clock::now() - start).count();
            return res && res->status == 200 ? took : 99.0;
        }));
    double slowest = 0;
    for (auto& a : answers)
        slowest = std::max(slowest, a.get());
    return slowest;
}

std::vector<int> open_connections(int port, int count) {
    std::vector<int> fds;
    for (int i = 0; i < count; ++i) {
        const int fd = server_test::connect_loopback(port);
        if (fd >= 0)
            fds.push_back(fd);
    }
    return fds;
}

void close_all(const std::vector<int>& fds) {
    for (int fd : fds)
        ::close(fd);
}

class Starvation : public testing::Test {
  protected:
    Starvation() : server({kGame}) {
        server_test::raise_descriptor_limit();
        server.write(kGame.key + "/config.json", "{}");
    }
    StudioServer server;
};

TEST_F(Starvation, SlowClientsSendingAByteAtATimeHoldNobodyUp) {
    std::vector<int> slow = open_connections(server.port(), 64);
    ASSERT_EQ(slow.size(), 64u);
    std::atomic<bool> done{false};
    std::thread trickle([&] {
        const std::string request = "GET /api/config HTTP/1.1\r\nreq_ticks: 1\r\n";
        for (size_t at = 0; !done && at < request.size(); ++at) {
            for (int fd : slow)
                ::send(fd, &request[at], 1, MSG_NOSIGNAL);
            std::this_thread::sleep_for(std::chrono::milliseconds(200));
        }
    });
    std::this_thread::sleep_for(std::chrono::milliseconds(300));
    EXPECT_LT(slowest_of(server, 16), 1.0);
    done = true;
    trickle.join();
    close_all(slow);
}

TEST_F(Starvation, HundredsOfIdleConnectionsHoldNobodyUp) {
    std::vector<int> idle = open_connections(server.port(), 300);
    ASSERT_EQ(idle.size(), 300u);
    EXPECT_LT(slowest_of(server, 16), 0.5);
    close_all(idle);
}

TEST_F(Starvation, AThousandConnectionsAtOnceAreAllAcceptedAndAnswered) {
    constexpr int count = 1000;
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_port = htons(uint16_t(server.port()));
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    std::vector<pollfd> fds;
    for (int i = 0; i < count; ++i) {
        const int fd = ::socket(AF_INET, SOCK_STREAM | SOCK_NONBLOCK | SOCK_CLOEXEC, 0);
        ::connect(fd, reinterpret_cast<sockaddr*>(&address), sizeof address);
        fds.push_back({fd, POLLOUT, 0});
    }
    // A connection the backlog dropped is tried again only after a second.
    const auto start = Clock::now();
    size_t connected = 0;
    while (connected < fds.size() && Clock::now() - start < std::chrono::milliseconds(900)) {
        ::poll(fds.data(), fds.size(), 50);
        connected = 0;
        for (auto& p : fds) {
            int error = 0;
            socklen_t length = sizeof error;
            if (p.revents & POLLOUT)
                ::getsockopt(p.fd, SOL_SOCKET, SO_ERROR, &error, &length);
            if ((p.revents & POLLOUT) && error == 0) {
                ++connected;
                p.events = 0;
            }
        }
    }
    EXPECT_EQ(connected, fds.size());
    const std::string request = "GET /healthz HTTP/1.1\r\nHost: x\r\n\r\n";
    for (auto& p : fds) {
        ::fcntl(p.fd, F_SETFL, 0);
        ::send(p.fd, request.data(), request.size(), MSG_NOSIGNAL);
    }
    size_t answered = 0;
    for (auto& p : fds) {
        const auto reply = server_test::read_reply(p.fd, 2);
        answered += reply.bytes.starts_with("HTTP/1.1 200 ");
        ::close(p.fd);
    }
    EXPECT_EQ(answered, fds.size());
}

TEST(ConnectionCap, AtTheCapTheLongestIdleConnectionMakesRoom) {
    StudioServer server({kGame}, [](nlohmann::json& s) { s["limits"]["max_connections"] = 20; });
    server.write(kGame.key + "/config.json", "{}");
    std::vector<int> idle = open_connections(server.port(), 20);
    ASSERT_TRUE(server_test::eventually([&] {
        return server.studio().http().open_connections() == 20;
    })) << server.studio().http().open_connections();
    EXPECT_LT(slowest_of(server, 1), 1.0);
    // The first idle connection was closed to make room.
    EXPECT_TRUE(server_test::read_reply(idle.front(), 1).closed);
    close_all(idle);
}

}  // namespace
