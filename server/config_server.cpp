/*
 * Builds the server from its parts and runs them in a fixed order: the settings become options for
 * the HTTP core, the rate limiter, the hit writer and the dashboard, and routes tie paths to
 * handlers. The order of calls is bind(), then start() or listen(), then stop(); without a bound
 * port nothing starts. Invitations and dashboard requests run on the blocking pool, the other
 * routes on the event threads. The log lines of the parts meet in log(), which passes them on one
 * at a time.
 */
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
    // Only the Redis counters are shared between instances; with the counters in memory, each
    // instance applies the limits on its own.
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

HitWriter::Opener store_opener(const AnalyticsSettings& a) {
    // The settings are captured by value, so the opener can be called at any later time, by the
    // writer or the dashboard, whatever becomes of the object they came from.
    return [a](std::string& error) { return open_hit_store(a, error); };
}

HitWriterOptions writer_options(const AnalyticsSettings& a) {
    return {a.batch_hits, std::chrono::milliseconds(a.flush_ms), a.queue_hits, a.retention_days};
}

// "http://address:port", as this instance is reached when no public address is set.
std::string own_url(const std::string& address, int port) {
    const bool v6 = address.find(':') != std::string::npos;
    return "http://" + (v6 ? "[" + address + "]" : address) + ":" + std::to_string(port);
}

}  // namespace

// Members are initialised in the order the class declares them, not the order of this list.
// settings_ comes before the members built from it, and they must read settings_, as the parameter
// has been moved from. Likewise hits_ must stay declared before collector_ and dashboard_, which
// take a reference to it, and outbox_ before the delivery worker.
ConfigServer::ConfigServer(Settings settings, Clock clock)
    : on_log([this](const std::string& line) { standard_error_.write(line); }),
      settings_(std::move(settings)),
      clock_(clock ? std::move(clock) : [] { return int64_t(std::time(nullptr)); }),
      documents_(settings_.documents, settings_.limits.max_file_bytes,
                 std::chrono::milliseconds(settings_.limits.document_check_ms)),
      limiter_(invitation_limits(settings_.limits), counter_store(settings_)),
      outbox_(settings_.outbox),
      hits_(store_opener(settings_.analytics), writer_options(settings_.analytics),
            [this](const std::string& l) { log(l); }),
      collector_(settings_, hits_, clock_),
      dashboard_(settings_, store_opener(settings_.analytics), hits_, clock_,
                 [this](const std::string& l) { log(printable(l)); }),
      http_(http_options(settings_)) {
    static std::once_flag curl_ready;
    // libcurl's global set-up belongs to the process, not to one server, so a second server built
    // in the same process must not run it again.
    std::call_once(curl_ready, [] { curl_global_init(CURL_GLOBAL_DEFAULT); });
    // Without SMTP settings delivery_ stays null, which start() and stop() check for.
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

// on_log runs with log_mutex_ held, so a handler must not cause another line to be logged on the
// same thread: it would wait for itself.
void ConfigServer::log(const std::string& line) {
    std::lock_guard lock(log_mutex_);
    if (on_log)
        on_log(line);
}

void ConfigServer::log_answer(const Request& req, const Response& res) {
    if (!on_log || (req.path == "/healthz" && res.status == 200))
        return;  // the line is not even made when nobody reads it; health checks are noise
    // A path of 300 bytes is logged as its first 200 and "...", so a long request cannot fill the
    // log.
    const std::string path = req.path.size() > 200 ? req.path.substr(0, 200) + "..." : req.path;
    // A child's hit leaves no address behind, not even in the log.
    const bool anonymous = req.path == "/collect" || req.client.empty();
    log((req.method.empty() ? "-" : printable(req.method)) + " " + printable(path) + " " +
        std::to_string(res.status) + " " + (anonymous ? "-" : req.client));
}

void ConfigServer::add_routes() {
    const auto json = [](const char* body) {
        // The handler keeps the pointer, not the text, so `body` must outlive the routes, as a
        // string literal does.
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
    add_analytics_routes();
}

void ConfigServer::add_analytics_routes() {
    // A hit only joins a queue: it is answered on the event threads.
    const auto collect = [this](const Request& r) { return collector_.collect(r); };
    // The body limit is the same max_hit_bytes that the collector gives to read_hit().
    const RouteOptions hit{.max_body_bytes = settings_.analytics.max_hit_bytes};
    http_.add_route({"GET", "/collect", collect, hit});
    http_.add_route({"POST", "/collect", collect, hit});
    // The dashboard reads the database and checks passwords: on the blocking pool.
    const RouteOptions blocking{.blocking = true, .max_body_bytes = 4096};
    // Wraps a Dashboard member function as a handler; all of the dashboard's routes share the same
    // options.
    const auto route = [this, blocking](const char* method, const char* path,
                                        Response (Dashboard::*serve)(const Request&)) {
        http_.add_route({method, path,
                         [this, serve](const Request& r) { return (dashboard_.*serve)(r); },
                         blocking});
    };
    route("GET", "/dashboard", &Dashboard::page);
    route("POST", "/dashboard/login", &Dashboard::login);
    route("POST", "/dashboard/logout", &Dashboard::logout);
    route("GET", "/dashboard/export", &Dashboard::export_hits);
    route("POST", "/dashboard/delete", &Dashboard::delete_hits);
}

// Each step logs its own failure. The outbox and the database come before the socket, so no port
// is taken by a server that cannot run.
bool ConfigServer::bind() {
    std::string error;
    if (!outbox_.prepare(error)) {
        log(error);
        return false;
    }
    // A database of one's own that cannot be opened is a fault of this machine; a shared one
    // that does not answer yet is waited for while everything else is served.
    if (!hits_.open(error)) {
        log("analytics: " + error);
        // No PostgreSQL setting means the database is this instance's own, and failing to open it
        // ends bind(). Otherwise bind() goes on without it.
        if (settings_.analytics.postgres.empty())
            return false;
        log("analytics: hits wait for the database (and are shed once too many wait)");
    }
    if (!http_.bind(error)) {
        log(error);
        return false;
    }
    if (!dashboard_.enabled())
        log("analytics: the dashboard is off (no analytics.dashboard_password in the settings)");
    // Comes after http_.bind(), because with port 0 in the settings the real port is known only
    // then.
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
        // A second start() does nothing while serving, and a server once stopped does not start
        // again.
        if (serving_ || stopped_for_good_)
            return;
        serving_ = true;
    }
    // Delivery and the hit writer start before the HTTP core, so they are running when the first
    // request comes in.
    if (delivery_)
        delivery_->start();
    hits_.start();
    http_.start();
}

bool ConfigServer::listen() {
    if (http_.port() <= 0)
        return false;
    start();
    std::unique_lock lock(serving_mutex_);
    // Also works when start() was called earlier: it just waits for the stop. After a stop() it
    // returns at once.
    stopped_.wait(lock, [this] { return !serving_; });
    return true;
}

void ConfigServer::stop() {
    // Requests end first, since their handlers use the parts stopped below.
    http_.stop();
    hits_.stop();  // after the last request: what was taken is written
    if (delivery_)
        delivery_->stop();
    std::lock_guard lock(serving_mutex_);
    // Cleared last, so that listen() returns only once the parts have stopped. The destructor
    // calls stop() again after an explicit one.
    serving_ = false;
    stopped_for_good_ = true;
    stopped_.notify_all();
}

}  // namespace studio_server
