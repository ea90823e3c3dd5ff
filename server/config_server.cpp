#include "config_server.hpp"

#include <curl/curl.h>

#include <ctime>

#include "redis_counters.hpp"
#include "text_checks.hpp"

namespace studio_server {

namespace {

HttpOptions http_options(const Settings& s) {
    const Limits& l = s.limits;
    HttpOptions o;
    o.address = s.address;
    o.port = s.port;
    o.threads = s.threads;
    o.blocking_threads = s.blocking_threads;
    o.limits = {l.max_request_line_bytes, l.max_header_bytes, l.max_headers, l.max_body_bytes};
    o.request_timeout_s = l.request_timeout_s;
    o.idle_timeout_s = l.keep_alive_timeout_s;
    o.write_timeout_s = l.write_timeout_s;
    o.keep_alive_requests = l.keep_alive_requests;
    o.max_connections = l.max_connections;
    o.backlog = l.backlog;
    o.trusted_proxies = s.trusted_proxies;
    return o;
}

std::unique_ptr<CounterStore> counter_store(const Settings& s) {
    if (s.redis)
        return std::make_unique<RedisCounters>(*s.redis);
    return std::make_unique<MemoryCounters>(s.limits.max_tracked);
}

InvitationLimits invitation_limits(const Limits& l) {
    return {{l.invitations_per_device, l.device_window_s},
            {l.invitations_per_address, l.address_window_s},
            {l.invitations_per_peer, l.peer_window_s},
            {l.invitations_per_game, l.game_window_s}};
}

// "http://address:port", as this instance is reached when no public address is set.
std::string own_url(const std::string& address, int port) {
    const bool v6 = address.find(':') != std::string::npos;
    return "http://" + (v6 ? "[" + address + "]" : address) + ":" + std::to_string(port);
}

}  // namespace

ConfigServer::ConfigServer(Settings settings, Clock clock)
    : on_log([this](const std::string& line) { standard_error_.write(line); }),
      settings_(std::move(settings)),
      clock_(clock ? std::move(clock) : [] { return int64_t(std::time(nullptr)); }),
      documents_(settings_.documents, settings_.limits.max_file_bytes,
                 std::chrono::milliseconds(settings_.limits.document_check_ms)),
      limiter_(invitation_limits(settings_.limits), counter_store(settings_)),
      outbox_(settings_.outbox),
      http_(http_options(settings_)) {
    static std::once_flag curl_ready;
    std::call_once(curl_ready, [] { curl_global_init(CURL_GLOBAL_DEFAULT); });
    if (settings_.smtp)
        delivery_ = std::make_unique<DeliveryWorker>(outbox_, *settings_.smtp, settings_.delivery,
                                                     settings_.sender,
                                                     [this](const std::string& l) { log(l); });
    add_routes();
    http_.on_answered = [this](const Request& req, const Response& res) { log_answer(req, res); };
    http_.on_error = [this](const std::string& line) { log(printable(line)); };
}

ConfigServer::~ConfigServer() {
    stop();
}

void ConfigServer::log(const std::string& line) {
    std::lock_guard lock(log_mutex_);
    if (on_log)
        on_log(line);
}

void ConfigServer::log_answer(const Request& req, const Response& res) {
    if (!on_log || (req.path == "/healthz" && res.status == 200))
        return;  // the line is not even made when nobody reads it; health checks are noise
    const std::string path = req.path.size() > 200 ? req.path.substr(0, 200) + "..." : req.path;
    log((req.method.empty() ? "-" : printable(req.method)) + " " + printable(path) + " " +
        std::to_string(res.status) + " " + (req.client.empty() ? "-" : req.client));
}

void ConfigServer::add_routes() {
    const auto json = [](const char* body) {
        return [body](const Request&) {
            Response res;
            res.headers.set("Cache-Control", "no-store");
            res.set_content(body, "application/json");
            return res;
        };
    };
    http_.add_route({"GET", "/api/config", [this](const Request& r) { return serve_config(r); }});
    http_.add_route({"GET", "/files/", [this](const Request& r) { return serve_file(r); }});
    // Invitations wait on the outbox's disk and perhaps on Redis: off the event threads.
    http_.add_route({"GET",
                     "/api/emailer",
                     [this](const Request& r) { return serve_emailer(r); },
                     {.blocking = true}});
    http_.add_route({"GET", "/healthz", json(R"({"status":"ok"})")});
}

bool ConfigServer::bind() {
    std::string error;
    if (!outbox_.prepare(error)) {
        log(error);
        return false;
    }
    if (!http_.bind(error)) {
        log(error);
        return false;
    }
    documents_.set_public_url(settings_.public_url.empty()
                                  ? own_url(settings_.address, http_.port())
                                  : settings_.public_url);
    return true;
}

void ConfigServer::start() {
    if (http_.port() <= 0)
        return;
    {
        std::lock_guard lock(serving_mutex_);
        if (serving_ || stopped_for_good_)
            return;
        serving_ = true;
    }
    if (delivery_)
        delivery_->start();
    http_.start();
}

bool ConfigServer::listen() {
    if (http_.port() <= 0)
        return false;
    start();
    std::unique_lock lock(serving_mutex_);
    stopped_.wait(lock, [this] { return !serving_; });
    return true;
}

void ConfigServer::stop() {
    http_.stop();
    if (delivery_)
        delivery_->stop();
    std::lock_guard lock(serving_mutex_);
    serving_ = false;
    stopped_for_good_ = true;
    stopped_.notify_all();
}

}  // namespace studio_server
