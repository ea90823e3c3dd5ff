/*
 * Implements platform, audio and network services that do nothing, so that the engine can call
 * them without asking whether a real one exists. Only the text field, the exit request and the
 * waiting HTTP callbacks hold state; a request is queued and answered with a network error at the
 * next poll.
 */
#include "null_services.hpp"

namespace engine {

namespace {

class NullPlatform : public Platform {
  public:
    const SystemInfo& info() const override { return info_; }
    // The callback is dropped: an alert is never answered, and alert_open stays false to match.
    void show_alert(AlertRequest, std::function<void(int)>) override {}
    bool alert_open() const override { return false; }
    void show_text_field(TextFieldRequest) override { field_open_ = true; }
    void hide_text_field() override {
        // Hiding also forgets the text, while showing leaves alone what was set before.
        field_open_ = false;
        text_.clear();
    }
    bool text_field_open() const override { return field_open_; }
    std::string text_field_text() const override { return text_; }
    void set_text_field_text(std::string text) override { text_ = std::move(text); }
    void open_url(const std::string&) override {}
    void show_rating_popup(const RatingRequest&) override {}
    bool save_to_photo_library(const std::string&) override { return false; }
    // The flag is never lowered again.
    void request_exit() override { exit_ = true; }
    bool exit_requested() const override { return exit_; }

  private:
    SystemInfo info_;
    bool field_open_ = false, exit_ = false;
    std::string text_;
};

class NullAudio : public Audio {
  public:
    SoundId load(const std::string&) override { return 0; }
    double length_ms(SoundId) const override { return 0; }
    // Names a channel although nothing can play; play then refuses it by returning false.
    int find_free_channel() const override { return 1; }
    bool play(int, SoundId, int, double) override { return false; }
    void pause(int) override {}
    void resume(int) override {}
    void stop(int) override {}
    bool is_playing(int) const override { return false; }
    bool is_paused(int) const override { return false; }
    void update(double) override {}
};

class NullHttp : public Http {
  public:
    void get(const std::string&, const HttpHeaders&, double,
             std::function<void(const HttpResponse&)> on_done, size_t = 0) override {
        fail(std::move(on_done));
    }
    void download(const std::string&, const HttpHeaders&, const std::string&, double,
                  std::function<void(const HttpResponse&)> on_done, size_t = 0) override {
        fail(std::move(on_done));
    }
    void poll() override {
        // Taken out before the loop, so a callback that starts another request adds to a fresh
        // list, answered at the next poll, and does not disturb the iteration.
        auto answers = std::move(pending_);
        // A moved-from vector has no promised content; clearing makes it surely empty.
        pending_.clear();
        HttpResponse r;
        r.network_error = true;
        r.error = "no network";
        for (auto& on_done : answers)
            if (on_done)
                on_done(r);
    }
    size_t in_flight() const override { return pending_.size(); }

  private:
    // Answered from poll(), like a real transfer, never from inside the request call.
    void fail(std::function<void(const HttpResponse&)> on_done) {
        // An empty callback is queued too and counts as in flight until poll skips it.
        pending_.push_back(std::move(on_done));
    }
    std::vector<std::function<void(const HttpResponse&)>> pending_;
};

}  // namespace

std::unique_ptr<Platform> make_null_platform() {
    return std::make_unique<NullPlatform>();
}
std::unique_ptr<Audio> make_null_audio() {
    return std::make_unique<NullAudio>();
}
std::unique_ptr<Http> make_null_http() {
    return std::make_unique<NullHttp>();
}

}  // namespace engine
