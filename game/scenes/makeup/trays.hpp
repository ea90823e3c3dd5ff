// The makeup desk's trays, which open the side menu, and what a tap on a side-menu item puts on
// the model.
#pragma once

#include <string>

#include "engine/display.hpp"
#include "engine/events.hpp"
#include "game/scenes/makeup/makeup.hpp"

namespace makeover {

// Carried by a tray: whether it has acted in the current touch.
struct MakeupTray : engine::ObjectData {
    bool touch_executed = false;
};

// Holds no state of its own: the flags live on the trays, the choices in the makeover state.
class MakeupTrays {
  public:
    static constexpr double pulse_ms = 300;
    static constexpr double pulse_scale = 1.2;

    MakeupTrays(const SceneContext& ctx, Makeup& scene) : ctx_(ctx), scene_(scene) {}

    // `handler` names the tray ("hair_touch", ...); every event is consumed and logged.
    bool tray_touch(const std::string& handler, const engine::TouchEvent& e);
    void handle_touch(const engine::TouchEvent& e, const std::string& category, bool with_stop);
    bool side_menu_tap(const engine::TapEvent& e);

  private:
    void put_on(const std::string& category, const std::string& name, bool stop);
    void replace(engine::Handle<engine::Group>& group, Slot* slot, const std::string& name,
                 bool stop);

    const SceneContext& ctx_;
    Makeup& scene_;
};

}  // namespace makeover
