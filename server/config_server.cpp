/*
 * Runs the HTTP server: the constructor wires limits, routes and handlers, `bind` takes the port,
 * and `listen` or `start` then serves until `stop`. A request passes `guard` first and goes on to
 * its route only if accepted. The worker threads share the settings, documents, rate limiter and
 * outbox, and `log` lets them write one line at a time.
 */
#include "config_server.hpp"

#include <curl/curl.h>

#include <ctime>
#include <iostream>

#include "text_checks.hpp"

namespace studio_server {

namespace {

size_t worker_count(size_t configured) {
    if (configured > 0)
        return configured;
    // `hardware_concurrency` may answer 0 when the count is unknown, which the floor of 8 covers:
    // 4 cores give 8 workers, 16 give 16.
    return std::max<size_t>(8, std::thread::hardware_concurrency());
}

// A path that could climb out of its folder or hide in an encoding.
bool is_tricky_path(const std::string& path) {
    if (!is_valid_utf8(path) || has_control_character(path) || path.find('\\') != std::string::npos)
        return true;
    // Looks at whole segments: `/files/../x` is refused at its `..`, while a name such as `a..b`
    // passes. After the last segment `start` becomes size + 1, which ends the loop.
    for (size_t start = 0; start <= path.size();) {
        size_t end = path.find('/', start);
        if (end == std::string::npos)
            end = path.size();
        const std::string_view segment(path.data() + start, end - start);
        if (segment == "." || segment == "..")
            return true;
        start = end + 1;
    }
    return false;
}

}  // namespace

// `documents_`, `limiter_` and `outbox_` are built from `settings_`, not from the moved-from
// parameter, so `settings_` has to stay declared before them. An empty `clock` falls back to the
// system time.
ConfigServer::ConfigServer(Settings settings, Clock clock)
    : on_log([](const std::string& line) { std::cerr << line << '\n'; }),
      settings_(std::move(settings)),
      clock_(clock ? std::move(clock) : [] { return int64_t(std::time(nullptr)); }),
      documents_(settings_.documents, settings_.limits.max_file_bytes),
      limiter_({settings_.limits.invitations_per_device, settings_.limits.device_window_s},
               {settings_.limits.invitations_per_address, settings_.limits.address_window_s},
               settings_.limits.max_tracked),
      outbox_(settings_.outbox) {
    // libcurl's global setup belongs once per process, so all servers share this flag.
    static std::once_flag curl_ready;
    std::call_once(curl_ready, [] { curl_global_init(CURL_GLOBAL_DEFAULT); });
    const auto& limits = settings_.limits;
    const size_t workers = worker_count(settings_.threads);
    // cpp-httplib takes ownership of the queue it is handed and deletes it when it stops.
    http_.new_task_queue = [workers] { return new httplib::ThreadPool(workers); };
    // Answers are small and written in pieces: without this, Nagle's algorithm holds each piece
    // until the previous one is acknowledged.
    http_.set_tcp_nodelay(true);
    http_.set_keep_alive_max_count(limits.keep_alive_requests);
    http_.set_keep_alive_timeout(limits.keep_alive_timeout_s);
    http_.set_read_timeout(limits.read_timeout_s, 0);
    http_.set_write_timeout(limits.write_timeout_s, 0);
    http_.set_payload_max_length(64 * 1024);  // these are GET requests: no body is needed
    http_.set_pre_routing_handler(
        [this](const httplib::Request& req, httplib::Response& res) { return guard(req, res); });
    http_.Get("/api/config", [this](const httplib::Request& req, httplib::Response& res) {
        serve_config(req, res);
    });
    http_.Get("/api/emailer", [this](const httplib::Request& req, httplib::Response& res) {
        serve_emailer(req, res);
    });
    // Exactly two segments after `/files/`, neither with a slash in it; a deeper path matches no
    // route.
    http_.Get(
        R"(/files/([^/]+)/([^/]+))",
        [this](const httplib::Request& req, httplib::Response& res) { serve_file(req, res); });
    http_.set_exception_handler(
        [this](const httplib::Request& req, httplib::Response& res, std::exception_ptr) {
            log("error while serving " + printable(req.path));
            res.status = 500;
            res.set_content(R"({"error":"internal"})", "application/json");
        });
    // Fills in only empty bodies, so the exception handler's JSON stays; a 431 from `guard`
    // becomes {"error":431}.
    http_.set_error_handler([](const httplib::Request&, httplib::Response& res) {
        if (res.body.empty())
            res.set_content("{\"error\":" + std::to_string(res.status) + "}", "application/json");
    });
    http_.set_logger([this](const httplib::Request& req, const httplib::Response& res) {
        if (!on_log)
            return;  // the line is not even made when nobody reads it
        log(req.method + " " + printable(req.path) + " " + std::to_string(res.status) + " " +
            req.remote_addr);
    });
}

// The serving thread uses the members, so it is joined before they go; destroying a joinable
// `std::thread` would also end the process.
ConfigServer::~ConfigServer() {
    stop();
}

void ConfigServer::log(const std::string& line) {
    std::lock_guard lock(log_mutex_);
    if (on_log)
        on_log(line);
}

bool ConfigServer::bind() {
    if (!outbox_.prepare()) {
        log("cannot prepare the outbox " + outbox_.folder().string());
        return false;
    }
    if (settings_.port == 0) {
        port_ = http_.bind_to_any_port(settings_.address);
    } else if (http_.bind_to_port(settings_.address, settings_.port)) {
        port_ = settings_.port;
    }
    // `port_` is still -1 after a failed `bind_to_port`, and `bind_to_any_port` answers -1 on
    // failure, so one check covers both.
    if (port_ <= 0) {
        log("cannot listen on " + settings_.address + ":" + std::to_string(settings_.port));
        return false;
    }
    return true;
}

bool ConfigServer::listen() {
    return port_ > 0 && http_.listen_after_bind();
}

// Does nothing without a successful `bind` or when the thread already exists.
void ConfigServer::start() {
    if (port_ <= 0 || thread_.joinable())
        return;
    thread_ = std::thread([this] { http_.listen_after_bind(); });
    while (!http_.is_running())
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
}

// Stopping the server makes `listen_after_bind` return, which lets the join finish. The `joinable`
// check covers a server run through `listen` and the destructor's call after an explicit stop.
void ConfigServer::stop() {
    http_.stop();
    if (thread_.joinable())
        thread_.join();
}

// `Handled` ends the request with the status set here; `Unhandled` lets routing go on. A request
// exactly at a limit passes, and one that is both oversized and malformed gets 431, because the
// limits are tested first.
httplib::Server::HandlerResponse ConfigServer::guard(const httplib::Request& req,
                                                     httplib::Response& res) {
    const auto& limits = settings_.limits;
    size_t bytes = 0;
    bool clean = true;
    for (const auto& [name, value] : req.headers) {
        bytes += name.size() + value.size();
        clean = clean && is_valid_utf8(name) && is_valid_utf8(value) &&
                !has_control_character(name) && !has_control_character(value);
    }
    if (req.headers.size() > limits.max_headers || bytes > limits.max_header_bytes) {
        res.status = 431;
        return httplib::Server::HandlerResponse::Handled;
    }
    if (!clean || is_tricky_path(req.path)) {
        res.status = 400;
        return httplib::Server::HandlerResponse::Handled;
    }
    return httplib::Server::HandlerResponse::Unhandled;
}

}  // namespace studio_server
