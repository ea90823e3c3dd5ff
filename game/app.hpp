// The application object: the context that owns one instance of every game module and hands
// itself to them. A test builds a fresh game by making a new App on a new Engine.
#pragma once

#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "game/build_config.hpp"
#include "game/game_config.hpp"
#include "game/lib/ads_library.hpp"
#include "game/lib/ads_scene.hpp"
#include "game/lib/analytics_library.hpp"
#include "game/lib/audio_library.hpp"
#include "game/lib/cutscene.hpp"
#include "game/lib/dynamic_config.hpp"
#include "game/lib/effects.hpp"
#include "game/lib/emailer.hpp"
#include "game/lib/helper_library.hpp"
#include "game/lib/img_button.hpp"
#include "game/lib/net_library.hpp"
#include "game/lib/painted_image.hpp"
#include "game/lib/particle_effects.hpp"
#include "game/lib/render.hpp"
#include "game/lib/render_setup.hpp"
#include "game/lib/top_menu.hpp"
#include "game/scenes/dressup.hpp"
#include "game/scenes/home.hpp"
#include "game/scenes/makeup.hpp"
#include "game/scenes/show.hpp"
#include "game/scenes/spa.hpp"
#include "game/social/more_games_button.hpp"

namespace engine {
class Engine;
}

namespace makeover {

class App {
  public:
    // Loads the modules: computes the content area and the build identity and writes the
    // identity banner. Nothing else runs until start().
    App(engine::Engine& engine, BuildConfig build_config);
    App(const App&) = delete;
    App& operator=(const App&) = delete;

    engine::Engine& engine() const { return engine_; }
    const BuildConfig& build_config() const { return build_config_; }
    // Every diagnostic line goes through the engine's console (switched off by start-up).
    void log(const std::string& line) const;

    RenderSetup& render_setup() { return render_setup_; }
    HelperLibrary& helper_library() { return helper_library_; }
    Render& render() { return render_; }
    AudioLibrary& audio_library() { return audio_library_; }
    Effects& effects() { return effects_; }
    ParticleEffects& particle_effects() { return particle_effects_; }
    ImgButton& img_button() { return img_button_; }
    Cutscene& cutscene() { return cutscene_; }
    GameConfig& game_config() { return game_config_; }
    AnalyticsLibrary& analytics_library() { return analytics_library_; }
    NetLibrary& net_library() { return net_library_; }
    DynamicConfig& dynamic_config() { return dynamic_config_; }
    Emailer& emailer() { return emailer_; }
    AdsLibrary& ads_library() { return ads_library_; }
    AdsScene& ads_scene() { return ads_scene_; }
    MoreGamesButton& more_games_button() { return more_games_button_; }
    TopMenu& top_menu() { return top_menu_; }
    PaintedImage& painted_image() { return painted_image_; }

    // The start-up sequence, ending with the entry into the home scene.
    void start();
    // The game's sections of the driver's dump: identity, state, sounds.
    void fill_dump(nlohmann::ordered_json& dump) const;

  private:
    engine::Engine& engine_;
    BuildConfig build_config_;
    RenderSetup render_setup_;
    HelperLibrary helper_library_;
    Render render_;
    AudioLibrary audio_library_;
    Effects effects_;
    ParticleEffects particle_effects_;
    ImgButton img_button_;
    Cutscene cutscene_;
    GameConfig game_config_;
    PaintedImage painted_image_;
    Spa spa_;
    Makeup makeup_;
    AnalyticsLibrary analytics_library_;
    NetLibrary net_library_;
    DynamicConfig dynamic_config_;
    Emailer emailer_;
    AdsLibrary ads_library_;
    AdsScene ads_scene_;
    MoreGamesButton more_games_button_;
    TopMenu top_menu_;
    Home home_;
    Dressup dressup_;
    Show show_;
};

}  // namespace makeover
