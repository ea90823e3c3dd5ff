// Drags of the makeup desk's tools and gems fed straight to their handlers, and pixel counts of
// the paint canvases.
#pragma once

#include <sstream>
#include <string>

#include "engine/raster.hpp"
#include "game/lib/drag.hpp"
#include "game/scenes/makeup/gems.hpp"
#include "game/scenes/makeup/makeup_run.hpp"
#include "game/scenes/makeup/tools.hpp"
#include "game/scenes/makeup/trays.hpp"

namespace makeover::testing {

class ToolDrag {
  public:
    // `through_input`: the events go through the game's input, as a finger's would; otherwise
    // straight to the tool's handler.
    ToolDrag(MakeupRun& run, engine::DisplayObject& tool, bool through_input = false)
        : run_(run), tool_(tool), through_input_(through_input) {
        const auto at = MakeupRun::centre_of(tool);
        touch_ = {at.x, at.y};
        send(engine::TouchPhase::began);
    }
    // Moves the finger so that the tool's paint point lands on `target`.
    ToolDrag& to(engine::Point target) {
        for (int i = 0; i < 2; ++i) {
            const auto point = paint_point();
            touch_.x += target.x - point.x;
            touch_.y += target.y - point.y;
            send(engine::TouchPhase::moved);
        }
        return *this;
    }
    // Strokes across the middle of `box` from edge to edge; each step paints where the tool
    // stood after the one before.
    ToolDrag& across(const engine::Bounds& box) {
        to({box.x_min + 1, box.center_y()});
        for (double x = box.x_min + 3; x < box.x_max; x += 3)
            to({x, box.center_y()});
        return *this;
    }
    void end() { send(engine::TouchPhase::ended); }

    engine::Point paint_point() const {
        auto* data = tool_.data<MakeupTool>();
        return data && data->collision_rect ? MakeupRun::centre_of(*data->collision_rect.get())
                                            : MakeupRun::centre_of(tool_);
    }

  private:
    void send(engine::TouchPhase phase) {
        if (through_input_) {
            static constexpr const char* names[] = {"began", "moved", "ended", "cancelled"};
            std::ostringstream line;
            line << "touch " << names[static_cast<int>(phase)] << " " << touch_.x << " " << touch_.y
                 << "\n";
            run_.run(line.str());
            return;
        }
        engine::TouchEvent e;
        e.phase = phase;
        e.x = touch_.x;
        e.y = touch_.y;
        e.target = &tool_;
        MakeupTools(run_.game.app->scene_context(), run_.makeup()).tool_touch(tool_, e);
    }
    MakeupRun& run_;
    engine::DisplayObject& tool_;
    engine::Point touch_;
    bool through_input_ = false;
};

inline size_t painted_pixels(MakeupRun& run, PaintCanvas* canvas) {
    if (!canvas)
        return 0;
    const auto raster = run.game.engine->renderer().rasterize(*canvas);
    size_t n = 0;
    for (int y = 0; raster && y < raster->height(); ++y)
        for (int x = 0; x < raster->width(); ++x)
            n += raster->rgba(x, y).a > 0;
    return n;
}

// A store with an analytics property, so that the events are recorded.
inline GameOptions analytics_options() {
    GameOptions options = makeup_content_options();
    options.info.target_store = "google";
    return options;
}

inline bool logged(MakeupRun& run, const std::string& action, const std::string& item = {}) {
    for (const auto& hit : run.game.app->analytics_library().dump())
        if (hit.value("category", "") == "makeup" && hit.value("action", "") == action &&
            (item.empty() || hit.dump().find(item) != std::string::npos))
            return true;
    return false;
}

}  // namespace makeover::testing
