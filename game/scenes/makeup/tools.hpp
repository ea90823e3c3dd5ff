// The makeup desk's painting tools and the remover: the drag that follows the finger, the strokes
// into the face's paint canvases, and the colours recorded in the makeover state.
#pragma once

#include <optional>
#include <string>

#include "engine/display.hpp"
#include "engine/events.hpp"
#include "game/lib/painted_image.hpp"
#include "game/scenes/makeup/layers.hpp"
#include "game/scenes/makeup/makeup.hpp"

namespace makeover {

// Holds no state of its own: the drag lives on each tool, the canvases in the layer groups, so a
// short-lived instance per event is enough.
class MakeupTools {
  public:
    static constexpr double remover_angle = 90;
    static constexpr double remover_alpha = 0.75;

    MakeupTools(const SceneContext& ctx, Makeup& scene) : ctx_(ctx), scene_(scene) {}

    // Every event is consumed.
    bool tool_touch(engine::DisplayObject& tool, const engine::TouchEvent& e);

    // Paints both sides of a sided layer where the tool's rectangle meets them.
    void paint_right_left_makeup(engine::Group& layer_group, engine::DisplayObject& tool,
                                 Layer layer);
    void set_selected_makeup(PaintCanvas& canvas, const std::string& name, Layer layer, Side side);
    // Erases every side of the layer that the remover's rectangle meets.
    void remove_makeup(engine::DisplayObject& remover, Layer layer);

  private:
    void start_steps(engine::DisplayObject& tool, MakeupTool& data);
    void paint_step(engine::DisplayObject& tool, const MakeupTool& data);
    void erase_step(engine::DisplayObject& tool, const MakeupTool& data);
    void release(engine::DisplayObject& tool, const MakeupTool& data);
    void turn(engine::DisplayObject& tool, double rotation, std::optional<double> alpha);
    void ensure_canvases(Layer layer);
    void paint_lips(engine::DisplayObject& tool);
    void log(const std::string& action, const std::string& item = {});

    const SceneContext& ctx_;
    Makeup& scene_;
};

}  // namespace makeover
