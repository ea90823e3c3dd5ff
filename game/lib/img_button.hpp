// A two-state image button (on/off): a group holding an on image and an off image, of which only
// the current state's is visible and takes taps.
#pragma once

#include <functional>
#include <string>

#include "engine/display.hpp"

namespace makeover {}  // namespace makeover

namespace engine {
class Assets;
class Console;
}  // namespace engine

namespace makeover {

struct ImgButtonState : engine::ObjectData {
    engine::Handle<engine::Image> img_enabled;
    engine::Handle<engine::Image> img_disabled;
    bool is_enabled = false;
};

class ImgButton {
  public:
    using OnChange = std::function<void(engine::Group& button)>;

    ImgButton(engine::Assets& assets, const engine::Console& console);

    // Turns `group` into a button; the action runs once now and after every tap.
    void create(engine::Group& group, const std::string& on_path, const std::string& off_path,
                double width, double height, OnChange on_change, bool initially_enabled);
    void set_enabled(engine::Group& button);
    void set_disabled(engine::Group& button);
    static bool is_enabled(const engine::Group& button);

  private:
    void show_state(engine::Group& button, bool enabled);
    engine::Assets& assets_;
    const engine::Console& console_;
};

}  // namespace makeover
