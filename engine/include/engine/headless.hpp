// The headless back end: no window and no wall clock. Every native dialog and every request to
// the outside world is recorded so that the driver can answer and report it.
#pragma once

#include <deque>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "engine/engine.hpp"
#include "engine/http.hpp"
#include "engine/platform.hpp"

namespace engine {

class HeadlessPlatform : public Platform {
  public:
    // An empty device id or platform name is filled in (a fixed id, the real system's name).
    explicit HeadlessPlatform(SystemInfo info);

    const SystemInfo& info() const override { return info_; }

    // Alerts asked for while one is open wait their turn.
    void show_alert(AlertRequest request, std::function<void(int)> on_answer) override;
    bool alert_open() const override { return !alerts_.empty(); }
    const AlertRequest* open_alert() const;
    // The open alert and those waiting behind it.
    size_t waiting_alerts() const { return alerts_.size(); }
    // Closes the open alert and hands `button` (1-based) to its callback; false, changing
    // nothing, when no alert is open or the alert has no such button.
    bool answer_alert(int button);

    void show_text_field(TextFieldRequest request) override;
    void hide_text_field() override;
    bool text_field_open() const override { return text_field_.has_value(); }
    std::string text_field_text() const override { return text_; }
    void set_text_field_text(std::string text) override;
    const std::optional<TextFieldRequest>& text_field() const { return text_field_; }

    void open_url(const std::string& url) override;
    void show_rating_popup(const RatingRequest& request) override;
    // Records the photo under a name of its own: the app's name (else the file's) and, from the
    // second one, a number; false when the file cannot be read.
    bool save_to_photo_library(const std::string& file_path) override;
    void request_exit() override { exit_requested_ = true; }
    bool exit_requested() const override { return exit_requested_; }

    // The latest requests of each kind, oldest first: a long run keeps the last thousand.
    static constexpr size_t recorded_requests = 1000;
    const std::vector<std::string>& opened_urls() const { return opened_urls_; }
    const std::vector<RatingRequest>& rating_popups() const { return rating_popups_; }
    const std::vector<std::string>& photo_library() const { return photo_library_; }

  protected:
    // Called after the open alert or the text field appeared, changed or went away.
    virtual void native_ui_changed() {}
    void record_photo(std::string name);
    // The name a photo of `file_path` starts from: the app's name, else the file's own stem.
    std::string photo_stem(const std::string& file_path) const;

  private:
    struct PendingAlert {
        AlertRequest request;
        std::function<void(int)> on_answer;
    };
    SystemInfo info_;
    std::deque<PendingAlert> alerts_;
    std::optional<TextFieldRequest> text_field_;
    std::string text_;
    std::vector<std::string> opened_urls_;
    std::vector<RatingRequest> rating_popups_;
    std::vector<std::string> photo_library_;
    // The last number given to a photo, by its stem and extension.
    std::map<std::string, int> photo_numbers_;
    bool exit_requested_ = false;
};

// Holds answers back until deliver() is called (the driver's network-settle), so that a
// headless run does not depend on when the network happens to answer.
class HeadlessHttp : public Http {
  public:
    explicit HeadlessHttp(std::unique_ptr<Http> inner) : inner_(std::move(inner)) {}
    void get(const std::string& url, const HttpHeaders& headers, double timeout_s,
             std::function<void(const HttpResponse&)> on_done, size_t max_bytes = 0) override;
    void get_keeping(const std::string& url, const HttpHeaders& headers, double timeout_s,
                     size_t keep_bytes, std::function<void(const HttpResponse&)> on_done) override;
    void download(const std::string& url, const HttpHeaders& headers, const std::string& file_path,
                  double timeout_s, std::function<void(const HttpResponse&)> on_done,
                  size_t max_bytes = 0) override;
    void poll() override {}  // the frame loop's poll: answers wait for deliver()
    size_t in_flight() const override { return inner_->in_flight(); }
    void deliver() { inner_->poll(); }

  private:
    std::unique_ptr<Http> inner_;
};

// HeadlessPlatform, the headless audio and curl HTTP held back by HeadlessHttp. `http`
// replaces the curl client (tests).
EngineServices make_headless_services(SystemInfo info, std::unique_ptr<Http> http = nullptr);

// The engine's platform as a HeadlessPlatform (the desktop one is one too), else nullptr.
HeadlessPlatform* headless_platform(Engine& engine);

// The platform name of the system this runs on ("Linux", ...).
std::string real_platform_name();

}  // namespace engine
