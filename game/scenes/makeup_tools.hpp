// The makeup desk's painting tools and the remover: the drag that follows the finger, the strokes
// into the face's paint canvases, and the colours recorded in the makeover state.
#pragma once

#include <string>

#include "engine/display.hpp"
#include "engine/events.hpp"
#include "game/lib/painted_image.hpp"
#include "game/scenes/makeup_scene.hpp"

namespace makeover {

class App;

// Holds no state of its own: the drag lives in each tool's `MakeupTool` fields, the canvases in
// the layer groups and the scene, so a short-lived instance per event is enough.
class MakeupTools {
  public:
    static constexpr double return_time_ms = 300;
    static constexpr double remover_alpha = 0.75;

    MakeupTools(App& app, MakeupScene& scene) : app_(app), scene_(scene) {}

    // Every event is consumed.
    bool tool_touch(engine::DisplayObject& tool, const engine::TouchEvent& e);

    // `kind`: "eyeliner", "eyeshadow", "blush" or "mascara".
    void paint_right_left_makeup(engine::Group& layer, engine::DisplayObject& tool,
                                 const std::string& kind);
    void set_selected_makeup(PaintCanvas& canvas, const std::string& name, const std::string& kind,
                             const std::string& side);
    void remove_makeup(engine::DisplayObject& remover, engine::Group& layer);

  private:
    void begin_drag(engine::DisplayObject& tool, MakeupTool& data, const engine::TouchEvent& e);
    void start_steps(engine::DisplayObject& tool, MakeupTool& data);
    void step(engine::DisplayObject& tool, MakeupTool& data, const engine::TouchEvent& e);
    void paint_step(engine::DisplayObject& tool, const MakeupTool& data);
    void erase_step(engine::DisplayObject& tool, const MakeupTool& data);
    void end_drag(engine::DisplayObject& tool, MakeupTool& data);
    void tween(engine::DisplayObject& tool, double rotation, bool opaque_too, double alpha);
    void ensure_side_canvases(engine::Handle<engine::Group>& layer,
                              engine::Handle<PaintCanvas>& saved_right,
                              engine::Handle<PaintCanvas>& saved_left);
    void start_lipstick(const std::string& name);
    void paint_lips(engine::DisplayObject& tool);
    void log(const std::string& action, const std::string& item = {});
    Slot* slot_of(const std::string& kind, const std::string& side);

    App& app_;
    MakeupScene& scene_;
};

}  // namespace makeover
