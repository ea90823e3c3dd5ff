// Shared visual effects: the scale pulse of tapped items, a frame-sequence player on a timer,
// and the dimming screen cover behind every dialog.
#pragma once

#include <functional>
#include <vector>

#include "engine/display.hpp"
#include "engine/timers.hpp"
#include "engine/tweens.hpp"

namespace engine {
struct Screen;
}

namespace makeover {

// The tweens of the latest pulse on an object.
struct ScalePulse : engine::ObjectData {
    engine::Handle<engine::Tween> trans_to;
    engine::Handle<engine::Tween> trans_return;
};

// The parameters a frame-sequence timer carries.
struct FrameSequence {
    std::vector<int> frame_sequence;
    size_t current_sequence_index = 1;  // next position, from 1
    std::function<void(int frame, bool is_last)> draw_frame_function;
    bool is_endless = false;
};

class Effects {
  public:
    static constexpr engine::Color cover_color{0.15f, 0.15f, 0.15f, 1};
    static constexpr double cover_alpha = 0.65;

    Effects(const engine::Screen& screen, engine::Timers& timers, engine::Tweens& tweens);

    void scale_and_return(engine::DisplayObject& object, double time_ms, double x_scale,
                          double y_scale);
    engine::Handle<engine::Timer> play_frame_sequence(
        double interval_ms, std::vector<int> frames,
        std::function<void(int frame, bool is_last)> draw, bool endless);
    engine::Rect* create_screen_cover(engine::Group& group);

  private:
    const engine::Screen& screen_;
    engine::Timers& timers_;
    engine::Tweens& tweens_;
};

}  // namespace makeover
