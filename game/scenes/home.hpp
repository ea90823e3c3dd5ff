// The home scene: the three models with a button each, the title, the starry sky, the more-games
// entry and the privacy-policy button. Choosing a model starts a fresh look for her and leads,
// through an ad break, to the spa.
#pragma once

#include <string>

#include "engine/display.hpp"
#include "engine/handle.hpp"
#include "engine/scenes.hpp"
#include "engine/timers.hpp"

namespace makeover {

class App;

// The model a home-scene button chooses.
struct ModelButton : engine::ObjectData {
    std::string model_name;
};

class Home {
  public:
    static constexpr const char* scene_name = "home";
    static constexpr double pulse_period = 1010;
    static constexpr double pulse_half_time = 500;
    static constexpr double pulse_scale = 1.1;
    static constexpr double pressed_scale = 0.9;
    static constexpr double google_button_scale = 2;

    // Registers the scene with the engine's scenes.
    explicit Home(App& app);

  private:
    class Scene;
    App& app_;
};

}  // namespace makeover
