// The ad break: the one way the game moves on from one play scene to the next. It shows an
// interstitial on the way when the scene's switch allows one and one is ready, offers the
// more-games catalogue in its place while ads are reachable, or simply goes on. The ad scene is
// the empty scene passed through while the interstitial comes on screen.
#pragma once

#include <functional>
#include <optional>
#include <string>

#include "engine/scenes.hpp"

namespace engine {
class Console;
}

namespace makeover {

class AdsLibrary;

class AdsScene {
  public:
    static constexpr double transition_time = 300;

    AdsScene(AdsLibrary& ads, engine::Scenes& scenes, const engine::Console& console);

    std::string next_scene_name;
    std::string ad_scene_name;  // the interstitial switch of this break
    bool ad_show_by_default = false;
    engine::SceneParams params;
    // Opens the more-games dialog with a close action; set by the dialog's module. Unset, the
    // catalogue is never offered and the break goes straight on.
    std::function<void(std::function<void()> on_closed)> open_more_games;

    void show_ad_and_continue(const std::string& next_scene, const std::string& key,
                              bool show_by_default, engine::SceneParams parameters = {});
    void show_ad_more_apps();
    // The more-games dialog's close action: on to the remembered scene.
    void more_apps_dialog_closed();

    // The ad scene's handlers.
    void show(engine::ScenePhase phase);
    void hide(engine::ScenePhase phase);

  private:
    void go_on(const std::string& scene, const engine::SceneParams& parameters);
    AdsLibrary& ads_;
    engine::Scenes& scenes_;
    const engine::Console& console_;
};

// The scene an ad break passes through while its interstitial comes on screen: an empty view
// whose handlers are the module's.
class InterstitialScene : public engine::Scene {
  public:
    explicit InterstitialScene(AdsScene& module) : module_(module) {}
    void create(engine::Group&, const engine::SceneParams&) override {}
    void show(engine::ScenePhase phase, const engine::SceneParams&) override {
        module_.show(phase);
    }
    void hide(engine::ScenePhase phase) override { module_.hide(phase); }

  private:
    AdsScene& module_;
};

}  // namespace makeover
