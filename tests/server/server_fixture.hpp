// The studio's server on an ephemeral loopback port for one test: settings, documents and
// outbox in a fresh folder, the log kept line by line, and signed identity headers for
// requests made by hand. Tests talk to it through cpp-httplib's client.
#pragma once

#include <arpa/inet.h>
#include <httplib.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <algorithm>
#include <cstdlib>
#include <ctime>
#include <filesystem>
#include <fstream>
#include <functional>
#include <memory>
#include <mutex>
#include <sstream>
#include <stdexcept>
#include <string>
#include <thread>
#include <vector>

#include <nlohmann/json.hpp>

#include "config_server.hpp"
#include "digest.hpp"
#include "hit_store.hpp"

namespace studio_server {

inline void PrintTo(const Hit& h, std::ostream* out) {
    *out << h.received_us << " " << h.client_id << " " << h.type << " " << h.category << "/"
         << h.action << " [" << h.label << "] " << h.screen << (h.session_start ? " start" : "");
}

}  // namespace studio_server

namespace server_test {

namespace fs = std::filesystem;

struct GameKey {
    std::string key, secret;
    std::string property = "";  // its analytics property, if it has one
};

// A game key, secret and analytics property of the sample settings (the Google store's).
inline const GameKey sample_game{"de49b4ec-480d-4d04-87c5-9aeff03948e3",
                                 "GAjaBPIiVUeEeVli9PK0lM4T8jsRy7v8", "UA-51234876-3"};

// A fresh folder under the system's temporary one, removed with everything in it.
class ScratchFolder {
  public:
    explicit ScratchFolder(const std::string& prefix = "studio-test") {
        std::string pattern = (fs::temp_directory_path() / (prefix + "-XXXXXX")).string();
        if (!::mkdtemp(pattern.data()))
            throw std::runtime_error("no scratch folder");
        path = pattern;
    }
    ~ScratchFolder() {
        std::error_code ec;
        fs::remove_all(path, ec);
    }
    ScratchFolder(const ScratchFolder&) = delete;
    ScratchFolder& operator=(const ScratchFolder&) = delete;
    fs::path path;
};

// A socket connected to 127.0.0.1:`port`, or -1.
inline int connect_loopback(int port) {
    // The caller owns the returned descriptor and has to close it; on failure it is closed here.
    const int fd = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_port = htons(uint16_t(port));
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    if (::connect(fd, reinterpret_cast<sockaddr*>(&address), sizeof address) != 0) {
        ::close(fd);
        return -1;
    }
    return fd;
}

// Whether `done` holds within `seconds`, asked every 10 ms.
inline bool eventually(const std::function<bool()>& done, double seconds = 5) {
    const auto deadline = std::chrono::steady_clock::now() +
                          std::chrono::duration_cast<std::chrono::steady_clock::duration>(
                              std::chrono::duration<double>(seconds));
    while (!done()) {
        if (std::chrono::steady_clock::now() > deadline)
            return false;
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    return true;
}

inline int64_t now_s() {
    return int64_t(std::time(nullptr));
}

inline std::string read_file(const fs::path& path) {
    // A file that cannot be opened reads as an empty string, without an error.
    std::ifstream in(path, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

// Answers changed on their way out, in the types of cpp-httplib (the client the tests use):
// the server's before_answer hook handed to a handler of cpp-httplib's post-routing form.
class AnswerHook {
  public:
    using Handler = std::function<void(const httplib::Request&, httplib::Response&)>;

    explicit AnswerHook(studio_server::HttpServer& http) {
        http.before_answer = [this](const studio_server::Request& req,
                                    studio_server::Response& res) { call(req, res); };
    }
    void set_post_routing_handler(Handler handler) {
        std::lock_guard lock(mutex_);
        handler_ = std::move(handler);
    }

  private:
    void call(const studio_server::Request& req, studio_server::Response& res) {
        Handler handler;
        {
            std::lock_guard lock(mutex_);
            handler = handler_;
        }
        if (!handler)
            return;
        httplib::Request request;
        request.method = req.method;
        request.path = req.path;
        request.body = req.body;
        request.remote_addr = req.peer;
        for (const auto& [name, value] : req.headers)
            request.headers.emplace(name, value);
        httplib::Response response;
        response.status = res.status;
        response.body = res.body;
        for (const auto& [name, value] : res.headers)
            response.headers.emplace(name, value);
        handler(request, response);
        res.status = response.status;
        res.body = std::move(response.body);
        res.headers = {};
        for (const auto& [name, value] : response.headers)
            res.headers.add(name, value);
    }
    std::mutex mutex_;
    Handler handler_;
};

// What a test reaches through StudioServer::server(): the hook on answers, as http().
class ServerAccess {
  public:
    explicit ServerAccess(studio_server::ConfigServer& server) : hook_(server.http()) {}
    AnswerHook& http() { return hook_; }

  private:
    AnswerHook hook_;
};

class StudioServer {
  public:
    // `adjust` may change the settings before they are read (relay, limits, ...).
    explicit StudioServer(std::vector<GameKey> games,
                          const std::function<void(nlohmann::json&)>& adjust = {}) {
        std::string pattern = (fs::temp_directory_path() / "studio-server-XXXXXX").string();
        if (!::mkdtemp(pattern.data()))
            throw std::runtime_error("no scratch folder");
        root_ = pattern;
        nlohmann::json settings{{"listen", {{"address", "127.0.0.1"}, {"port", 0}}},
                                {"threads", 2},
                                {"blocking_threads", 4},
                                {"documents", "documents"},
                                {"relay",
                                 {{"sender", "invite@studio.example.com"},
                                  {"sender_name", "Makeover Studio"},
                                  {"outbox", "outbox"}}}};
        for (const auto& g : games)
            settings["games"][g.key] = {{"secret", g.secret},
                                        {"name", "Princess Makeover"},
                                        {"url", "https://example.com/pm"},
                                        {"ga_property_id", g.property}};
        if (adjust)
            adjust(settings);
        // Documents are checked on every request unless a test says otherwise: tests edit
        // them between requests and expect the edit at once.
        if (!settings["limits"].contains("document_check_ms"))
            settings["limits"]["document_check_ms"] = 0;
        auto loaded = studio_server::parse_settings(settings.dump(), root_);
        if (!loaded.settings)
            throw std::runtime_error(loaded.error);
        analytics_ = loaded.settings->analytics;
        server_ = std::make_unique<studio_server::ConfigServer>(std::move(*loaded.settings));
        server_->on_log = [this](const std::string& line) {
            std::lock_guard lock(mutex_);
            log_.push_back(line);
        };
        access_ = std::make_unique<ServerAccess>(*server_);
        if (!server_->bind())
            throw std::runtime_error("the server cannot bind");
        server_->start();
    }
    ~StudioServer() {
        server_.reset();
        access_.reset();
        std::error_code ec;
        fs::remove_all(root_, ec);
    }
    StudioServer(const StudioServer&) = delete;
    StudioServer& operator=(const StudioServer&) = delete;

    const fs::path& root() const { return root_; }
    fs::path outbox_new() const { return root_ / "outbox" / "new"; }
    fs::path outbox_failed() const { return root_ / "outbox" / "failed"; }
    // A file under documents/, its folders made as needed.
    void write(const std::string& relative, const std::string& text) const {
        const auto path = root_ / "documents" / relative;
        fs::create_directories(path.parent_path());
        std::ofstream(path, std::ios::binary) << text;
    }
    void remove(const std::string& relative) const { fs::remove(root_ / "documents" / relative); }
    std::string url(const std::string& path = "") const {
        return "http://127.0.0.1:" + std::to_string(server_->port()) + path;
    }
    int port() const { return server_->port(); }
    ServerAccess& server() { return *access_; }
    studio_server::ConfigServer& studio() { return *server_; }
    std::vector<std::string> log_lines() const {
        std::lock_guard lock(mutex_);
        return log_;
    }
    // The number of log lines so far that contain `fragment`.
    size_t count_log(const std::string& fragment) const {
        std::lock_guard lock(mutex_);
        return size_t(std::count_if(log_.begin(), log_.end(), [&](const std::string& line) {
            return line.find(fragment) != std::string::npos;
        }));
    }
    // Every analytics hit in the database, oldest first, once those on their way are written.
    std::vector<studio_server::Hit> stored_hits() const {
        server_->hits().flush();
        std::string error;
        auto store = studio_server::open_hit_store(analytics_, error);
        if (!store)
            throw std::runtime_error(error);
        auto hits = store->all_hits(error);
        if (!error.empty())
            throw std::runtime_error(error);
        return hits;
    }
    const studio_server::AnalyticsSettings& analytics() const { return analytics_; }
    // The messages waiting in new/ (or another folder of the outbox).
    std::vector<std::string> outbox_messages(const std::string& folder = "new") const {
        std::vector<std::string> messages;
        const fs::path path = root_ / "outbox" / folder;
        if (fs::exists(path))
            for (const auto& entry : fs::directory_iterator(path))
                if (!entry.path().filename().string().starts_with('.'))
                    messages.push_back(read_file(entry.path()));
        return messages;
    }

  private:
    fs::path root_;
    studio_server::AnalyticsSettings analytics_;
    std::unique_ptr<studio_server::ConfigServer> server_;
    std::unique_ptr<ServerAccess> access_;
    mutable std::mutex mutex_;
    std::vector<std::string> log_;
};

// The identity headers the game sends, signed for `ticks`.
inline httplib::Headers identity_headers(const GameKey& game, int64_t ticks,
                                         const std::string& store = "google") {
    // The same string is sent and hashed; formatting the number twice could let the two differ.
    const std::string t = std::to_string(ticks);
    return {{"req_game_key", game.key},
            {"req_game_version", "1.0.0-paid"},
            {"req_ticks", t},
            {"req_build", "paid"},
            {"req_store", store},
            {"req_device_id", "device-1"},
            {"req_security_hash", studio_server::security_hash(t, game.secret, game.key)},
            {"Cache-Control", "no-cache, no-store, must-revalidate"},
            {"Pragma", "no-cache"},
            {"Expires", "Sat, 12 Oct 2005 05:00:00 GMT"}};
}

// An invitation to `address` sent to 127.0.0.1:`port` as the game sends it, from `device`
// (through a proxy that forwarded `forwarded_for`, when given): its answer's status with the
// reason, as "sent" or "refused:rate_limited".
inline std::string invitation_outcome(int port, const std::string& address,
                                      const std::string& device = "device-1",
                                      const std::string& forwarded_for = "") {
    auto headers = identity_headers(sample_game, now_s());
    headers.erase("req_device_id");
    headers.emplace("req_device_id", device);
    headers.emplace("req_email_address", address);
    if (!forwarded_for.empty())
        headers.emplace("X-Forwarded-For", forwarded_for);
    httplib::Client client("127.0.0.1", port);  // a new connection each time
    auto res = client.Get("/api/emailer", headers);
    if (!res)
        return "no answer";
    const auto body = nlohmann::json::parse(res->body, nullptr, false);
    const std::string status = body.value("status", "");
    return body.contains("reason") ? status + ":" + body.value("reason", "") : status;
}

}  // namespace server_test
