// The studio's configuration server and e-mail relay on cpp-httplib:
//   GET /api/config              the signed configuration document for the caller's game key
//   GET /files/<game_key>/<name> a resource file, with a strong ETag and 304 on If-None-Match
//   GET /api/emailer             sends a friend an invitation to the caller's game
// Requests are served by a pool of worker threads. Bad requests (missing or forged identity,
// oversized or non-UTF-8 headers, path tricks) get 4xx without disturbing others. The server
// keeps no state but its rate-limit counters and the outbox, so several instances can share
// one documents folder behind a load balancer.
#pragma once

#include <httplib.h>

#include <cstdint>
#include <functional>
#include <mutex>
#include <string>
#include <thread>

#include "documents.hpp"
#include "outbox.hpp"
#include "rate_limiter.hpp"
#include "settings.hpp"

namespace studio_server {

class ConfigServer {
  public:
    // Seconds since 1970 (UTC); a test may put its own clock in.
    using Clock = std::function<int64_t()>;

    explicit ConfigServer(Settings settings, Clock clock = {});
    ~ConfigServer();
    ConfigServer(const ConfigServer&) = delete;
    ConfigServer& operator=(const ConfigServer&) = delete;

    // Prepares the outbox and binds the listening socket; false, with a log line, when either
    // fails. Port 0 in the settings takes any free port.
    bool bind();
    int port() const { return port_; }
    // Serves until stop().
    bool listen();
    // Serves on a thread of its own; returns once connections are accepted.
    void start();
    void stop();

    // The underlying server (tests tamper with answers through its post-routing handler).
    httplib::Server& http() { return http_; }
    // Each line of the access and error log, never with a header value. Set before serving;
    // called from the worker threads one line at a time. The default writes to standard error.
    std::function<void(const std::string&)> on_log;

  private:
    httplib::Server::HandlerResponse guard(const httplib::Request& req, httplib::Response& res);
    void serve_config(const httplib::Request& req, httplib::Response& res);
    void serve_file(const httplib::Request& req, httplib::Response& res);
    void serve_emailer(const httplib::Request& req, httplib::Response& res);
    void log(const std::string& line);

    Settings settings_;
    Clock clock_;
    Documents documents_;
    RateLimiter limiter_;
    Outbox outbox_;
    httplib::Server http_;
    std::thread thread_;
    int port_ = -1;
    std::mutex log_mutex_;
};

}  // namespace studio_server
