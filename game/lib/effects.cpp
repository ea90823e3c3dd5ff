#include "game/lib/effects.hpp"

#include <memory>

#include "engine/engine.hpp"

namespace makeover {

namespace {

// One firing of a frame sequence; answers whether the timer should stop.
bool draw_next_frame(FrameSequence& seq) {
    // An empty list stops the timer at its first firing, without a draw call.
    if (seq.frame_sequence.empty())
        return true;
    // Positions count from 1, hence the minus 1 below. With three frames the firings see 1, 2 and
    // 3, and 3 >= 3 marks the last.
    const size_t index = seq.current_sequence_index++;
    const int frame = seq.frame_sequence[index - 1];
    const bool last = index >= seq.frame_sequence.size();
    if (!last) {
        seq.draw_frame_function(frame, false);
        return false;
    }
    seq.draw_frame_function(frame, true);
    // An endless sequence rewinds, yet still reports the final frame of each pass as last.
    if (seq.is_endless)
        seq.current_sequence_index = 1;
    return !seq.is_endless;
}

}  // namespace

Effects::Effects(const engine::Screen& screen, engine::Timers& timers, engine::Tweens& tweens)
    : screen_(screen), timers_(timers), tweens_(tweens) {}

void Effects::scale_and_return(engine::DisplayObject& object, double time_ms, double x_scale,
                               double y_scale) {
    auto& tweens = tweens_;
    engine::TweenTo grow;
    grow.x_scale = x_scale;
    grow.y_scale = y_scale;
    engine::TweenOptions options;
    options.time = time_ms;
    options.easing = engine::Easing::linear;
    options.on_complete = [&tweens, time_ms](engine::DisplayObject& target) {
        engine::TweenTo back;
        back.x_scale = 1;
        back.y_scale = 1;
        auto handle = tweens.to(target, back, {time_ms, 0, engine::Easing::linear, {}});
        target.attach<ScalePulse>().trans_return = handle;
    };
    auto handle = tweens.to(object, grow, std::move(options));
    auto& pulse = object.attach<ScalePulse>();
    pulse.trans_to = handle;
    pulse.trans_return.reset();
}

engine::Handle<engine::Timer> Effects::play_frame_sequence(
    double interval_ms, std::vector<int> frames, std::function<void(int frame, bool is_last)> draw,
    bool endless) {
    auto seq = std::make_shared<FrameSequence>();
    seq->frame_sequence = std::move(frames);
    seq->draw_frame_function = std::move(draw);
    seq->is_endless = endless;
    return timers_.start(
        interval_ms,
        [seq](const engine::TimerEvent& e) {
            if (draw_next_frame(*seq) && e.timer)
                e.timer->cancel();
        },
        0);
}

engine::Rect* Effects::create_screen_cover(engine::Group& group) {
    const auto& screen = screen_;
    auto cover = std::make_unique<engine::Rect>(screen.actual_content_width(),
                                                screen.actual_content_height());
    cover->set_position(screen.content_width / 2, screen.content_height / 2);
    cover->set_fill_color(cover_color);
    cover->set_alpha(cover_alpha);
    cover->set_hit_testable(true);
    // Swallows every touch and tap so nothing below can be reached.
    cover->on_touch = [](const engine::TouchEvent&) { return true; };
    cover->on_tap = [](const engine::TapEvent&) { return true; };
    return group.insert(std::move(cover));
}

}  // namespace makeover
