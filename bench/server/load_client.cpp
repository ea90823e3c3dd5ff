#include "load_client.hpp"

#include <arpa/inet.h>
#include <fcntl.h>
#include <netinet/in.h>
#include <netinet/tcp.h>
#include <sys/epoll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstring>

namespace server_bench {

namespace {

using Clock = std::chrono::steady_clock;

int connect_to(int port, bool nonblocking) {
    const int fd = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_port = htons(uint16_t(port));
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    if (::connect(fd, reinterpret_cast<sockaddr*>(&address), sizeof address) != 0) {
        ::close(fd);
        return -1;
    }
    const int one = 1;
    ::setsockopt(fd, IPPROTO_TCP, TCP_NODELAY, &one, sizeof one);
    if (nonblocking)
        ::fcntl(fd, F_SETFL, O_NONBLOCK);
    return fd;
}

// How many bytes of `in` make up the first whole answer (0: not whole yet); `ok` when it is a
// 200 or a 204.
size_t whole_answer(const std::string& in, bool& ok) {
    const size_t end = in.find("\r\n\r\n");
    if (end == std::string::npos)
        return 0;
    ok = in.compare(0, 13, "HTTP/1.1 200 ") == 0 || in.compare(0, 13, "HTTP/1.1 204 ") == 0;
    size_t length = 0;
    for (size_t at = in.find("\r\n"); at < end; at = in.find("\r\n", at + 2)) {
        if (strncasecmp(in.data() + at + 2, "content-length:", 15) == 0)
            length = std::strtoull(in.data() + at + 17, nullptr, 10);
    }
    return in.size() >= end + 4 + length ? end + 4 + length : 0;
}

struct Connection {
    int fd = -1;
    std::string in;
    Clock::time_point sent;
};

struct ThreadResult {
    std::vector<double> latencies_ms;
    size_t failed = 0;
};

void drive(int port, const std::string& request, size_t count, Clock::time_point end,
           ThreadResult& result) {
    const int epoll = ::epoll_create1(EPOLL_CLOEXEC);
    std::vector<Connection> connections(count);
    auto send_request = [&](Connection& c) {
        c.sent = Clock::now();
        return ::send(c.fd, request.data(), request.size(), MSG_NOSIGNAL) ==
               ssize_t(request.size());
    };
    auto open = [&](size_t i) {
        Connection& c = connections[i];
        c.fd = connect_to(port, true);
        c.in.clear();
        if (c.fd < 0)
            return false;
        epoll_event e{EPOLLIN, {.u64 = i}};
        ::epoll_ctl(epoll, EPOLL_CTL_ADD, c.fd, &e);
        return send_request(c);
    };
    for (size_t i = 0; i < count; ++i)
        if (!open(i))
            ++result.failed;
    std::vector<epoll_event> events(count);
    char buffer[65536];
    while (Clock::now() < end) {
        const int n = ::epoll_wait(epoll, events.data(), int(events.size()), 50);
        for (int k = 0; k < n; ++k) {
            Connection& c = connections[events[k].data.u64];
            const ssize_t got = ::recv(c.fd, buffer, sizeof buffer, 0);
            if (got <= 0) {
                ::close(c.fd);
                ++result.failed;
                open(events[k].data.u64);
                continue;
            }
            c.in.append(buffer, size_t(got));
            bool ok = false;
            const size_t whole = whole_answer(c.in, ok);
            if (whole == 0)
                continue;
            result.latencies_ms.push_back(
                std::chrono::duration<double, std::milli>(Clock::now() - c.sent).count());
            result.failed += !ok;
            c.in.erase(0, whole);
            send_request(c);
        }
    }
    for (auto& c : connections)
        if (c.fd >= 0)
            ::close(c.fd);
    ::close(epoll);
}

}  // namespace

LoadResult run_load(int port, const std::string& request, size_t connections, double seconds,
                    size_t threads) {
    threads = std::max<size_t>(1, std::min(threads, connections));
    std::vector<ThreadResult> results(threads);
    std::vector<std::thread> workers;
    const auto start = Clock::now();
    const auto end =
        start + std::chrono::duration_cast<Clock::duration>(std::chrono::duration<double>(seconds));
    for (size_t t = 0; t < threads; ++t) {
        const size_t share = connections / threads + (t < connections % threads ? 1 : 0);
        workers.emplace_back([&, t, share] { drive(port, request, share, end, results[t]); });
    }
    for (auto& w : workers)
        w.join();
    LoadResult out;
    out.seconds = std::chrono::duration<double>(Clock::now() - start).count();
    std::vector<double> all;
    for (auto& r : results) {
        all.insert(all.end(), r.latencies_ms.begin(), r.latencies_ms.end());
        out.failed += r.failed;
    }
    out.answered = all.size();
    if (!all.empty()) {
        std::sort(all.begin(), all.end());
        out.p50_ms = all[all.size() / 2];
        out.p99_ms = all[std::min(all.size() - 1, all.size() * 99 / 100)];
    }
    return out;
}

HostileCrowd::HostileCrowd(int port, size_t idle, size_t slow) : port_(port) {
    for (size_t i = 0; i < idle; ++i)
        idle_.push_back(connect_to(port, false));
    for (size_t i = 0; i < slow; ++i)
        slow_.push_back(connect_to(port, true));
    sent_.assign(slow, 0);
    thread_ = std::thread([this] { run(); });
}

HostileCrowd::~HostileCrowd() {
    done_ = true;
    thread_.join();
    for (int fd : idle_)
        if (fd >= 0)
            ::close(fd);
    for (int fd : slow_)
        if (fd >= 0)
            ::close(fd);
}

void HostileCrowd::run() {
    static const std::string request =
        "GET /api/config HTTP/1.1\r\nHost: bench\r\nreq_game_key: slow\r\nreq_ticks: 1\r\n";
    while (!done_) {
        const auto next = Clock::now() + std::chrono::seconds(1);
        for (size_t i = 0; i < slow_.size(); ++i) {
            char byte = request[sent_[i] % request.size()];
            if (slow_[i] < 0 || ::send(slow_[i], &byte, 1, MSG_NOSIGNAL) != 1) {
                // Dropped by a deadline (as it should be): a new one takes its place.
                if (slow_[i] >= 0)
                    ::close(slow_[i]);
                slow_[i] = connect_to(port_, true);
                sent_[i] = 0;
                continue;
            }
            ++sent_[i];
        }
        for (auto& fd : idle_) {
            char probe;
            if (fd >= 0 && ::recv(fd, &probe, 1, MSG_DONTWAIT) == 0) {
                ::close(fd);  // closed as idle: open another
                fd = connect_to(port_, false);
            }
        }
        while (!done_ && Clock::now() < next)
            std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
}

}  // namespace server_bench
