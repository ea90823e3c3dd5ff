// A small HTTP server on loopback that answers the game as the test chooses, with valid proofs:
// the configuration document it is handed, signed with the game's secret under header names
// spelled as the test likes, and files with chosen bodies and headers, revalidated by the ETag
// among those headers. It keeps a line per request it answered.
#pragma once

#include <httplib.h>

#include <ctime>
#include <map>
#include <mutex>
#include <string>
#include <vector>

#include "digest.hpp"
#include "engine/http.hpp"
#include "engine/net/net_test_support.hpp"
#include "server/server_fixture.hpp"

namespace makeover::testing {

class HostileServer {
  public:
    // How the three answer headers of the configuration exchange are spelled.
    struct HeaderNames {
        std::string config_hash = "resp_config_hash";
        std::string ticks = "resp_ticks";
        std::string security_hash = "resp_security_hash";
    };
    struct File {
        std::string body;
        engine::HttpHeaders headers;  // as sent, for example {"Etag", "\"v1\""}
    };

    explicit HostileServer(server_test::GameKey game) : game_(std::move(game)) {
        server_.routes().Get(
            "/api/config", [this](const httplib::Request&, httplib::Response& res) {
                std::lock_guard lock(mutex_);
                const std::string ticks = std::to_string(std::time(nullptr));
                res.set_header(names_.config_hash, config_hash_);
                res.set_header(names_.ticks, ticks);
                res.set_header(names_.security_hash,
                               studio_server::security_hash(ticks, game_.secret, config_hash_));
                res.set_content(document_, "application/json");
                log_.push_back("/api/config 200");
            });
        server_.routes().Get(
            R"(/files/(.+))",
            [this](const httplib::Request& req, httplib::Response& res) { serve_file(req, res); });
        server_.start();
    }

    // The document served from now on, under this version name.
    void serve_document(std::string body, std::string config_hash) {
        std::lock_guard lock(mutex_);
        document_ = std::move(body);
        config_hash_ = std::move(config_hash);
    }
    void spell(HeaderNames names) {
        std::lock_guard lock(mutex_);
        names_ = std::move(names);
    }
    void serve_file(const std::string& name, File file) {
        std::lock_guard lock(mutex_);
        files_[name] = std::move(file);
    }
    std::string url(const std::string& path = "") const { return server_.url(path); }
    std::string file_url(const std::string& name) const { return url("/files/" + name); }
    // "<path> <status>", with " if-none-match=<value>" when the request carried one.
    std::vector<std::string> log() const {
        std::lock_guard lock(mutex_);
        return log_;
    }

  private:
    void serve_file(const httplib::Request& req, httplib::Response& res) {
        std::lock_guard lock(mutex_);
        std::string line = req.path;
        auto it = files_.find(req.matches[1].str());
        if (it == files_.end()) {
            res.status = 404;
            log_.push_back(line + " 404");
            return;
        }
        for (const auto& [name, value] : it->second.headers)
            res.set_header(name, value);
        const std::string asked = req.get_header_value("If-None-Match");
        if (!asked.empty())
            line += " if-none-match=" + asked;
        const engine::HttpResponse answer{false, {}, 200, it->second.headers, {}};
        const std::string* e_tag = answer.header("ETag");
        if (!asked.empty() && e_tag && asked == *e_tag) {
            res.status = 304;
        } else {
            res.status = 200;
            res.set_content(it->second.body, "image/png");
        }
        log_.push_back(line + " " + std::to_string(res.status));
    }

    server_test::GameKey game_;
    mutable std::mutex mutex_;
    HeaderNames names_;
    std::string document_ = "{}", config_hash_ = "v0";
    std::map<std::string, File> files_;
    std::vector<std::string> log_;
    net_test::TestServer server_;  // last: it stops before what its handlers use goes
};

}  // namespace makeover::testing
