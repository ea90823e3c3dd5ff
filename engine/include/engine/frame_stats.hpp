// Timings of the frames of a run that draws every frame, as a device would: how long each frame
// took as a whole (handling input, updating, drawing) and how long its drawing took, and the
// most memory the pictures held. Wall-clock figures: they vary from run to run.
#pragma once

#include <cstddef>
#include <functional>
#include <string>
#include <vector>

namespace engine {

class FrameStats {
  public:
    // The time a frame has at 60 frames per second.
    static constexpr double budget_ms = 1000.0 / 60.0;

    // `on_screen` says what the frame showed; it is asked only of a frame over budget.
    void add(double step_ms, double render_ms, size_t picture_bytes,
             const std::function<std::string()>& on_screen = nullptr);

    // A frame over budget, numbered from 0 in the order drawn.
    struct SlowFrame {
        size_t frame = 0;
        double step_ms = 0, render_ms = 0;
        std::string on_screen;
    };
    // The first ones are kept, up to this many.
    static constexpr size_t max_slow_frames = 256;
    const std::vector<SlowFrame>& slow_frames() const { return slow_; }

    struct Spread {
        double p50 = 0, p95 = 0, p99 = 0, max = 0;
    };
    struct Summary {
        size_t frames = 0;
        Spread render_ms, step_ms;
        size_t over_budget = 0;  // frames whose step took longer than budget_ms
        size_t peak_picture_bytes = 0;
    };
    Summary summary() const;

  private:
    std::vector<double> steps_, renders_;
    std::vector<SlowFrame> slow_;
    size_t over_budget_ = 0, peak_picture_bytes_ = 0;
};

// "frames 7893, render p50 1.20 ... ms, step ..., over 16.7 ms 0, peak pictures 96.1 MB".
std::string describe(const FrameStats::Summary& summary);

}  // namespace engine
