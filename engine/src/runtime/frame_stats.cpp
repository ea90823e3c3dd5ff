/*
 * Records the step and render time of each frame and, on request, boils them down to nearest-rank
 * percentiles and a one-line text. add appends to both lists together, so the same index means the
 * same frame in each. summary sorts copies, which leaves the recorded order alone.
 */
#include "engine/frame_stats.hpp"

#include <algorithm>
#include <cmath>
#include <cstdio>

namespace engine {

namespace {

// Nearest-rank percentiles of `values` (sorted here).
FrameStats::Spread spread_of(std::vector<double> values) {
    if (values.empty())
        return {};
    std::sort(values.begin(), values.end());
    const auto rank = [&](double p) {
        // The rank is one-based: with 10 values p50 gives 5, the fifth smallest, and p95 gives
        // ceil(9.5) = 10, the largest.
        const size_t n = size_t(std::ceil(p / 100 * double(values.size())));
        return values[std::clamp<size_t>(n, 1, values.size()) - 1];
    };
    return {rank(50), rank(95), rank(99), values.back()};
}

std::string spread_text(const char* name, const FrameStats::Spread& s) {
    char text[160];
    std::snprintf(text, sizeof text, "%s p50 %.2f p95 %.2f p99 %.2f max %.2f ms", name, s.p50,
                  s.p95, s.p99, s.max);
    return text;
}

}  // namespace

void FrameStats::add(double step_ms, double render_ms, size_t picture_bytes,
                     const std::function<std::string()>& on_screen) {
    // Runs before the push, so steps_.size() is this frame's zero-based index; on_screen is called
    // only for a slow frame that is still kept.
    if (step_ms > budget_ms && slow_.size() < max_slow_frames)
        slow_.push_back({steps_.size(), step_ms, render_ms, on_screen ? on_screen() : ""});
    steps_.push_back(step_ms);
    renders_.push_back(render_ms);
    over_budget_ += step_ms > budget_ms;
    peak_picture_bytes_ = std::max(peak_picture_bytes_, picture_bytes);
}

FrameStats::Summary FrameStats::summary() const {
    return {steps_.size(), spread_of(renders_), spread_of(steps_), over_budget_,
            peak_picture_bytes_};
}

std::string describe(const FrameStats::Summary& s) {
    char tail[128];
    std::snprintf(tail, sizeof tail, ", over %.1f ms %zu, peak pictures %.1f MB",
                  FrameStats::budget_ms, s.over_budget, double(s.peak_picture_bytes) / (1 << 20));
    return "frames " + std::to_string(s.frames) + ", " + spread_text("render", s.render_ms) + ", " +
           spread_text("step", s.step_ms) + tail;
}

}  // namespace engine
