/*
 * Supplies the servers, polling loops and scratch files that the network tests run on. TestServer
 * runs httplib on a thread of its own, while RawSocket works below HTTP to refuse, ignore or cut
 * short a connection. poll_until drives the client on the calling thread, and a Gate lets a test
 * hold back a server thread meanwhile. The destructors end the threads before the sockets they use
 * go away.
 */
#include "net_test_support.hpp"

#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <algorithm>
#include <cstdlib>
#include <fstream>
#include <sstream>
#include <stdexcept>

namespace net_test {

namespace {

// Shared by Gate::wait and poll_until, so a condition that never comes true ends in a false result
// instead of a hang.
constexpr auto kSafetyLimit = std::chrono::seconds(20);

std::string loopback_url(int port, const std::string& path) {
    return "http://127.0.0.1:" + std::to_string(port) + path;
}

}  // namespace

// The flag changes under the lock, so a waiter cannot miss the notification between checking it
// and falling asleep. Nothing closes the gate again, so later waits return at once.
void Gate::open() {
    std::lock_guard lock(mutex_);
    open_ = true;
    opened_.notify_all();
}

bool Gate::wait() {
    std::unique_lock lock(mutex_);
    return opened_.wait_for(lock, kSafetyLimit, [this] { return open_; });
}

TestServer::TestServer() {
    // One request per connection: a kept-alive connection would hold one of the server's few
    // worker threads, delaying other requests and the server's stop.
    server_.set_keep_alive_max_count(1);
    // Binding here fixes the port before start(), so url() already works while routes are being
    // added. A failed bind leaves a port that is not positive, which start() reports.
    port_ = server_.bind_to_any_port("127.0.0.1");
}

TestServer::~TestServer() {
    // Not joinable means start() never launched the thread. Otherwise stop() must come before
    // join(), as the thread stays in listen_after_bind() until then.
    if (!thread_.joinable())
        return;
    server_.stop();
    thread_.join();
}

void TestServer::start() {
    if (port_ <= 0)
        throw std::runtime_error("test server cannot bind");
    // Add routes before this point: from here on the server thread reads them.
    thread_ = std::thread([this] { server_.listen_after_bind(); });
    // stop() only takes effect once the server runs.
    while (!server_.is_running())
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
}

std::string TestServer::url(const std::string& path) const {
    return loopback_url(port_, path);
}

RawSocket::RawSocket(Mode mode) {
    fd_ = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    socklen_t length = sizeof address;
    auto* raw = reinterpret_cast<sockaddr*>(&address);
    // The zeroed address asks for port 0, so the system picks a free one, and getsockname() writes
    // that choice back into the address.
    if (fd_ < 0 || ::bind(fd_, raw, length) != 0 || ::getsockname(fd_, raw, &length) != 0)
        throw std::runtime_error("raw socket cannot bind");
    port_ = ntohs(address.sin_port);
    // A listening socket lets the system complete connections without accept(), so in silent mode
    // a client connects and then waits. Without listen() the port stays taken but refuses
    // connections.
    if (mode != Mode::refusing && ::listen(fd_, 8) != 0)
        throw std::runtime_error("raw socket cannot listen");
    if (mode == Mode::cutting)
        thread_ = std::thread(
            [this] { serve_cut_answer("Content-Length: 1000\r\n\r\nonly the first bytes"); });
    if (mode == Mode::cutting_chunked)
        thread_ = std::thread(
            [this] { serve_cut_answer("Transfer-Encoding: chunked\r\n\r\n5\r\nfirst\r\n"); });
}

RawSocket::~RawSocket() {
    // Unblocks a pending accept().
    ::shutdown(fd_, SHUT_RDWR);
    if (thread_.joinable())
        thread_.join();
    ::close(fd_);
}

// Serves a single connection. `rest` holds the remaining headers, the blank line and the shortened
// body: 20 of 1000 promised bytes, or a 5-byte chunk without the closing zero chunk.
void RawSocket::serve_cut_answer(const std::string& rest) {
    int client = ::accept(fd_, nullptr, nullptr);
    if (client < 0)
        return;
    std::string request;
    char buffer[1024];
    // Reads up to the blank line that ends the request headers, which may take several recv()
    // calls. Closing with unread input could reset the connection and lose the answer.
    while (request.find("\r\n\r\n") == std::string::npos) {
        ssize_t n = ::recv(client, buffer, sizeof buffer, 0);
        if (n <= 0)
            break;
        request.append(buffer, static_cast<size_t>(n));
    }
    std::string answer = "HTTP/1.1 200 OK\r\nETag: \"cut\"\r\n" + rest;
    ::send(client, answer.data(), answer.size(), MSG_NOSIGNAL);
    ::close(client);
}

std::string RawSocket::url(const std::string& path) const {
    return loopback_url(port_, path);
}

bool poll_until(engine::Http& http, const std::function<bool()>& done) {
    auto give_up = std::chrono::steady_clock::now() + kSafetyLimit;
    // The condition is checked before the clock and before polling, so one that already holds
    // succeeds without a poll.
    while (!done()) {
        if (std::chrono::steady_clock::now() > give_up)
            return false;
        http.poll();
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    return true;
}

bool poll_until_idle(engine::Http& http) {
    return poll_until(http, [&] { return http.in_flight() == 0; });
}

ScratchDir::ScratchDir() {
    // mkdtemp() replaces the X's in place, so it needs a writable string, which afterwards holds
    // the real name.
    std::string pattern = (std::filesystem::temp_directory_path() / "net_test_XXXXXX").string();
    if (!::mkdtemp(pattern.data()))
        throw std::runtime_error("cannot make a scratch directory");
    dir_ = pattern;
}

ScratchDir::~ScratchDir() {
    std::error_code ignored;
    // The overload with an error code keeps a failed removal from throwing out of the destructor.
    std::filesystem::remove_all(dir_, ignored);
}

std::vector<std::string> ScratchDir::entries() const {
    std::vector<std::string> names;
    for (auto& entry : std::filesystem::directory_iterator(dir_))
        names.push_back(entry.path().filename().string());
    // Directory order is unspecified; sorting lets tests compare with a fixed list.
    std::sort(names.begin(), names.end());
    return names;
}

// A missing file reads as "", just like an empty one, so check entries() where the difference
// matters.
std::string read_text(const std::filesystem::path& file) {
    std::ifstream in(file, std::ios::binary);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

void write_text(const std::filesystem::path& file, const std::string& text) {
    // Truncates an existing file. The temporary stream closes at the end of the statement, so the
    // text can be read back right after.
    std::ofstream(file, std::ios::binary) << text;
}

}  // namespace net_test
