// Raw bytes to the server and everything it sends back, for requests no client library would
// make.
#pragma once

#include <poll.h>

#include <chrono>
#include <string>
#include <vector>

#include "server_fixture.hpp"

namespace server_test {

struct RawReply {
    std::string bytes;    // all the server sent
    bool closed = false;  // it closed the connection (rather than the wait ending)
    // The status of each answer in it, in order (the tests' answers hold no status line).
    std::vector<int> statuses() const {
        std::vector<int> out;
        for (size_t at = bytes.find("HTTP/1.1 "); at != std::string::npos;
             at = bytes.find("HTTP/1.1 ", at + 1))
            out.push_back(std::stoi(bytes.substr(at + 9, 3)));
        return out;
    }
};

// Reads what arrives on `fd` until the server closes or `seconds` pass.
inline RawReply read_reply(int fd, double seconds) {
    RawReply reply;
    const auto deadline =
        std::chrono::steady_clock::now() + std::chrono::milliseconds(int64_t(seconds * 1000));
    char buffer[65536];
    for (;;) {
        const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(
                              deadline - std::chrono::steady_clock::now())
                              .count();
        pollfd p{fd, POLLIN, 0};
        if (left <= 0 || ::poll(&p, 1, int(left)) <= 0)
            return reply;
        const ssize_t n = ::recv(fd, buffer, sizeof buffer, 0);
        if (n <= 0) {
            reply.closed = true;
            return reply;
        }
        reply.bytes.append(buffer, size_t(n));
    }
}

// Sends `request` (as much as the server takes) and reads the reply.
inline RawReply exchange(int port, const std::string& request, double seconds = 3) {
    const int fd = connect_loopback(port);
    if (fd < 0)
        return {};
    ::send(fd, request.data(), request.size(), MSG_NOSIGNAL);
    RawReply reply = read_reply(fd, seconds);
    ::close(fd);
    return reply;
}

// A request line and the identity headers of a signed /api/config request.
inline std::string raw_config_request(const GameKey& game, const std::string& extra = "") {
    std::string request = "GET /api/config HTTP/1.1\r\nHost: x\r\n";
    for (const auto& [name, value] : identity_headers(game, now_s()))
        request += name + ": " + value + "\r\n";
    return request + extra + "\r\n";
}

}  // namespace server_test
