/*
 * Holds one game that is built on first use and shared by all inputs of the process, so state left
 * by one input is still there for the next. Its HTTP client queues each request's callback and
 * refuses it at a later poll, while run_frames steps the engine. split_input only cuts views out
 * of the caller's text, so that text must outlive them.
 */
#include "fuzz_game.hpp"

#include <memory>
#include <vector>

namespace fuzz {
namespace {

// Answers every request with a network error at the next poll.
class RefusingHttp : public engine::Http {
  public:
    void get(const std::string&, const engine::HttpHeaders&, double,
             std::function<void(const engine::HttpResponse&)> on_done, size_t) override {
        waiting_.push_back(std::move(on_done));
    }
    void download(const std::string&, const engine::HttpHeaders&, const std::string&, double,
                  std::function<void(const engine::HttpResponse&)> on_done, size_t) override {
        waiting_.push_back(std::move(on_done));
    }
    void poll() override {
        // The queue is emptied before any callback runs: a callback that sends a new request adds
        // to a fresh queue, and the request is answered at the next poll instead of disturbing
        // this loop.
        auto answering = std::move(waiting_);
        waiting_.clear();
        engine::HttpResponse refused;
        refused.network_error = true;
        refused.error = "refused by the fuzzer";
        for (auto& on_done : answering)
            if (on_done)
                on_done(refused);
    }
    size_t in_flight() const override { return waiting_.size(); }

  private:
    std::vector<std::function<void(const engine::HttpResponse&)>> waiting_;
};

}  // namespace

makeover::testing::TestGame& game() {
    static const auto made = [] {
        auto options = makeover::testing::build_options("google", "1.0.0-free");
        options.pixel_width = 180;
        options.pixel_height = 320;
        options.make_http = [] { return std::make_unique<RefusingHttp>(); };
        auto g = std::make_unique<makeover::testing::TestGame>(options);
        g->engine->console().disable();
        g->app->start();
        g->engine->console().disable();
        return g;
    }();
    return *made;
}

void run_frames(int count) {
    auto& engine = *game().engine;
    for (int i = 0; i < count; ++i) {
        engine.step_frame(false);
        // Only a HeadlessHttp has answers to hand over; with another client the cast gives null
        // and the step is skipped.
        if (auto* held = dynamic_cast<engine::HeadlessHttp*>(&engine.http()))
            engine.guarded([held] { held->deliver(); });
    }
}

std::pair<std::string_view, std::string_view> split_input(std::string_view input) {
    for (size_t at = 0; at < input.size();) {
        const size_t end = input.find('\n', at);
        const std::string_view line =
            input.substr(at, end == std::string_view::npos ? std::string_view::npos : end - at);
        // The line must match exactly. "a\n--\nb" gives "a\n" and "b": the line break before the
        // separator stays with the first part, the one after it belongs to neither.
        if (line == "--")
            return {input.substr(0, at),
                    end == std::string_view::npos ? std::string_view() : input.substr(end + 1)};
        if (end == std::string_view::npos)
            break;
        at = end + 1;
    }
    return {input, {}};
}

}  // namespace fuzz
