// The ad break between play scenes. With ads switched off it is a 300 ms fade to the next scene
// with the parameters it was given; a scene that is not part of the game is reported on the
// console and the game stays where it is.
#pragma once

#include <optional>
#include <string>

#include "engine/scenes.hpp"

namespace makeover {

class App;

class AdsScene {
  public:
    static constexpr double transition_time = 300;

    explicit AdsScene(App& app);

    std::string next_scene_name;
    std::string ad_scene_name;
    bool ad_show_by_default = false;
    engine::SceneParams params;

    void show_ad_and_continue(const std::string& next_scene, const std::string& key,
                              bool show_by_default, engine::SceneParams parameters = {});

  private:
    void go_on(const std::string& scene, const engine::SceneParams& parameters);
    App& app_;
};

}  // namespace makeover
