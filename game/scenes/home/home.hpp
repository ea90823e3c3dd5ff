// The home scene: the three models with a button each, the title, the starry sky, the more-games
// entry and the privacy-policy button. Choosing a model starts a fresh look for her and leads,
// through an ad break, to the spa.
#pragma once

#include <string>

#include "engine/display.hpp"
#include "engine/handle.hpp"
#include "engine/scenes.hpp"
#include "engine/timers.hpp"
#include "game/scenes/game_scene.hpp"

namespace makeover {

// The model a home-scene button chooses.
struct ModelButton : engine::ObjectData {
    std::string model_name;
};

class Home : public GameScene {
  public:
    static constexpr double pulse_period = 1010;
    static constexpr double pulse_half_time = 500;
    static constexpr double pulse_scale = 1.1;
    static constexpr double pressed_scale = 0.9;
    static constexpr double google_button_scale = 2;

    explicit Home(const SceneContext& ctx);

  private:
    void build(engine::Group& view, const engine::SceneParams& params) override;
    void tear_down(engine::Group& view) override;
    engine::Image* add_picture(engine::Group& view, const std::string& name);
    void attach_model_selection(engine::Image& button, const std::string& model);
    void on_model_touch(engine::Image& button, const engine::TouchEvent& e);
    void choose_model(const std::string& model);
    void add_more_games_entry(engine::Group& view);
    void add_more_games_button(engine::Group& view);
    void add_privacy_policy(engine::Group& view);

    engine::Handle<engine::Timer> pulse_timer_;
};

}  // namespace makeover
