// A headless engine for the platform tests, with an HTTP fake whose answers come on poll().
#pragma once

#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "engine/driver.hpp"
#include "engine/engine.hpp"
#include "engine/headless.hpp"

namespace engine::testing {

// Queues each request and answers it with status 200 on the next poll(), the body naming the URL.
// Headers, timeout and size limit are ignored.
class FakeHttp : public Http {
  public:
    struct Pending {
        std::string url;
        std::function<void(const HttpResponse&)> on_done;
    };
    void get(const std::string& url, const HttpHeaders&, double,
             std::function<void(const HttpResponse&)> on_done, size_t = 0) override {
        pending_.push_back({url, std::move(on_done)});
    }
    void download(const std::string& url, const HttpHeaders&, const std::string&, double,
                  std::function<void(const HttpResponse&)> on_done, size_t = 0) override {
        // The target path is ignored too, so a download writes no file and its answer looks like
        // that of get().
        pending_.push_back({url, std::move(on_done)});
    }
    void poll() override {
        // The queue is taken out before any callback runs. A callback that sends a new request
        // then adds to the empty queue, not to the vector being looped over, and its answer waits
        // for the next poll().
        auto ready = std::move(pending_);
        pending_.clear();
        for (auto& p : ready) {
            HttpResponse response;
            response.status = 200;
            response.body = "answer to " + p.url;
            p.on_done(response);
        }
    }
    size_t in_flight() const override { return pending_.size(); }

  private:
    std::vector<Pending> pending_;
};

// A fresh temporary directory, removed with the object.
class TempDir {
  public:
    TempDir() {
        // mkdtemp() replaces the six X characters in place, so it needs a writable string of our
        // own. If it fails, the path stays empty.
        auto base = std::filesystem::temp_directory_path() / "platform_test_XXXXXX";
        std::string pattern = base.string();
        path_ = ::mkdtemp(pattern.data()) ? pattern : std::string();
    }
    ~TempDir() {
        // The overload with an error code keeps a failed removal from throwing out of the
        // destructor.
        std::error_code ec;
        std::filesystem::remove_all(path_, ec);
    }
    const std::string& path() const { return path_; }
    std::string file(const std::string& name) const { return path_ + "/" + name; }

  private:
    std::string path_;
};

// The content is twice the pixel size each way, 400 x 600 units on 200 x 300 pixels, so the two
// cannot be mixed up unnoticed.
inline EngineOptions small_screen(const std::string& temp_dir) {
    EngineOptions options;
    options.screen.pixel_width = 200;
    options.screen.pixel_height = 300;
    options.screen.content_width = 400;
    options.screen.content_height = 600;
    options.temp_dir = temp_dir;
    options.seed = 5;
    return options;
}

inline std::unique_ptr<Engine> headless_engine(const std::string& temp_dir) {
    SystemInfo info;
    info.app_name = "Test";
    auto engine = std::make_unique<Engine>(
        small_screen(temp_dir), make_headless_services(info, std::make_unique<FakeHttp>()));
    engine->console().disable();
    return engine;
}

}  // namespace engine::testing
