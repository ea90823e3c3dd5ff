// The studio's configuration server and e-mail relay on the event-driven HTTP core:
//   GET /api/config              the signed configuration document for the caller's game key
//   GET /files/<game_key>/<name> a resource file, with a strong ETag and 304 on If-None-Match
//   GET /api/emailer             queues an invitation to the caller's game for a friend
//   GET /healthz                 200 while the instance serves (for the load balancer)
//   GET|POST /collect            the game's analytics hits, into the database (collector.hpp)
//   /dashboard...                the studio's view of them, behind a password (dashboard.hpp)
// Bad requests (missing or forged identity, oversized or non-UTF-8 headers, path tricks) get
// 4xx without disturbing others. An instance keeps no state but its outbox; with "redis" in the
// settings the rate-limit counters are shared, so any number of instances can serve one
// documents folder behind a load balancer.
#pragma once

#include <condition_variable>
#include <cstdint>
#include <functional>
#include <memory>
#include <mutex>
#include <string>

#include "buffered_log.hpp"
#include "collector.hpp"
#include "dashboard.hpp"
#include "delivery.hpp"
#include "documents.hpp"
#include "hit_writer.hpp"
#include "http_server.hpp"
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
    // fails (a port another server listens on included). Port 0 in the settings takes any
    // free port.
    bool bind();
    int port() const { return http_.port(); }
    // Serves until stop().
    bool listen();
    // Serves on threads of its own; returns at once.
    void start();
    void stop();

    // The HTTP core (tests change answers on their way out through its before_answer hook).
    HttpServer& http() { return http_; }
    // The analytics hits on their way to the database.
    HitWriter& hits() { return hits_; }
    // Each line of the access and error log, never with a header value. Set before serving;
    // called from the serving threads one line at a time. The default writes to standard
    // error through a buffer.
    std::function<void(const std::string&)> on_log;

  private:
    void add_routes();
    void add_analytics_routes();
    Response serve_config(const Request& req);
    Response serve_file(const Request& req);
    Response serve_emailer(const Request& req);
    void log(const std::string& line);
    void log_answer(const Request& req, const Response& res);

    Settings settings_;
    Clock clock_;
    BufferedLog standard_error_;
    std::mutex log_mutex_;
    Documents documents_;
    RateLimiter limiter_;
    Outbox outbox_;
    std::unique_ptr<DeliveryWorker> delivery_;
    HitWriter hits_;
    Collector collector_;
    Dashboard dashboard_;
    HttpServer http_;
    std::mutex serving_mutex_;
    std::condition_variable stopped_;
    bool serving_ = false;
    bool stopped_for_good_ = false;  // a server is stopped once
};

}  // namespace studio_server
