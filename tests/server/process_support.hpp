// Real programs started for a test as users run them (redis-server, haproxy, a mail server, the
// server's own executable), each with its output in a file, and loopback ports for them.
#pragma once

#include <fcntl.h>
#include <signal.h>
#include <spawn.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <stdexcept>
#include <string>
#include <thread>
#include <vector>

#include "server_fixture.hpp"

extern char** environ;

namespace server_test {

// A port that was free a moment ago: bound to port 0, read, released.
inline int free_port() {
    const int fd = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    socklen_t length = sizeof address;
    auto* raw = reinterpret_cast<sockaddr*>(&address);
    if (::bind(fd, raw, length) != 0 || ::getsockname(fd, raw, &length) != 0)
        throw std::runtime_error("no free port");
    ::close(fd);
    return ntohs(address.sin_port);
}

// Whether something accepts connections on 127.0.0.1:`port` within `seconds`.
inline bool accepts(int port, double seconds = 10) {
    return eventually(
        [port] {
            const int fd = connect_loopback(port);
            if (fd >= 0)
                ::close(fd);
            return fd >= 0;
        },
        seconds);
}

// Thousands of sockets in one test process: take all the descriptors the system allows.
inline void raise_descriptor_limit() {
    rlimit limit{};
    if (::getrlimit(RLIMIT_NOFILE, &limit) == 0 && limit.rlim_cur < limit.rlim_max) {
        limit.rlim_cur = limit.rlim_max;
        ::setrlimit(RLIMIT_NOFILE, &limit);
    }
}

// A program running for the test; ended (SIGTERM, then SIGKILL) when the object goes.
class Child {
  public:
    Child(const std::vector<std::string>& argv, const fs::path& output) {
        posix_spawn_file_actions_t actions;
        posix_spawn_file_actions_init(&actions);
        posix_spawn_file_actions_addopen(&actions, 1, output.c_str(), O_WRONLY | O_CREAT | O_APPEND,
                                         0600);
        posix_spawn_file_actions_adddup2(&actions, 1, 2);
        posix_spawn_file_actions_addopen(&actions, 0, "/dev/null", O_RDONLY, 0);
        std::vector<char*> args;
        for (const auto& a : argv)
            args.push_back(const_cast<char*>(a.c_str()));
        args.push_back(nullptr);
        const int rc = ::posix_spawnp(&pid_, args[0], &actions, nullptr, args.data(), environ);
        posix_spawn_file_actions_destroy(&actions);
        if (rc != 0)
            throw std::runtime_error("cannot start " + argv[0]);
    }
    ~Child() { stop(); }
    Child(const Child&) = delete;
    Child& operator=(const Child&) = delete;

    pid_t pid() const { return pid_; }
    void signal(int sig) const {
        if (pid_ > 0)
            ::kill(pid_, sig);
    }
    // Its exit status once it ended by itself within `seconds`, else -1 (it keeps running).
    int wait_exit(double seconds) {
        int status = -1;
        const bool ended = eventually(
            [&] { return pid_ <= 0 || ::waitpid(pid_, &status, WNOHANG) == pid_; }, seconds);
        if (!ended)
            return -1;
        pid_ = -1;
        return WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
    }
    void stop() {
        if (pid_ <= 0)
            return;
        signal(SIGTERM);
        if (wait_exit(10) < 0) {
            signal(SIGKILL);
            wait_exit(10);
        }
    }

  private:
    pid_t pid_ = -1;
};

// redis-server on a loopback port of its own, with no file kept.
class RedisServer {
  public:
    explicit RedisServer(const fs::path& folder)
        : port_(free_port()),
          child_({"redis-server", "--port", std::to_string(port_), "--bind", "127.0.0.1", "--save",
                  "", "--appendonly", "no", "--dir", folder.string()},
                 folder / "redis.log") {
        if (!accepts(port_))
            throw std::runtime_error("redis-server did not start");
    }
    int port() const { return port_; }
    void stop() { child_.stop(); }

  private:
    int port_;
    Child child_;
};

}  // namespace server_test
