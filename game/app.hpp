// The application object: it makes one instance of every game module, in a fixed order, handing
// each the modules and engine services it names, and wires them together. The modules are
// offered to the driver and to tests; no module is handed the application. A test builds a fresh
// game by making a new App on a new Engine.
#pragma once

#include <memory>
#include <string>
#include <string_view>

#include <nlohmann/json_fwd.hpp>

#include "game/build_config.hpp"

namespace engine {
class Engine;
}

namespace makeover {

class AdsLibrary;
class AdsScene;
class AnalyticsLibrary;
class AudioLibrary;
class Cutscene;
class Dialogs;
class DynamicConfig;
class Effects;
class Emailer;
class GameConfig;
class HandoverFiles;
class HelperLibrary;
class ImgButton;
class LocalSettings;
class Main;
class MoreGamesButton;
class MoreGamesScene;
class NetLibrary;
class PaintedImage;
class PluginLoader;
class ProcessHandlers;
class ParentalGate;
class ParticleEffects;
class Render;
class RenderDebug;
class RenderSetup;
class SceneFlow;
class SendEmailScene;
class SocialScene;
class SystemEvents;
class TopMenu;
class VoiceOvers;
class WayOut;
struct SceneContext;

class App {
  public:
    // Makes the modules in a fixed order (see app.cpp) and registers the scenes: computes the
    // content area and the build identity and writes the identity banner. Nothing else runs
    // until start().
    App(engine::Engine& engine, BuildConfig build_config);
    ~App();
    App(const App&) = delete;
    App& operator=(const App&) = delete;

    engine::Engine& engine() const { return engine_; }
    const BuildConfig& build_config() const { return build_config_; }
    // Every diagnostic line goes through the engine's console (switched off by start-up).
    void log(const std::string& line) const;
    // Goes to a scene with the game's scene fade; a scene that does not exist stays a console
    // line and the game stays where it is.
    void go_to(const std::string& scene) const;
    void go_to(const std::string& scene, const nlohmann::ordered_json& params) const;

    RenderSetup& render_setup() const { return *render_setup_; }
    WayOut& way_out() const { return *way_out_; }
    HelperLibrary& helper_library() const { return *helper_library_; }
    SceneFlow& scene_flow() const { return *scene_flow_; }
    Render& render() const { return *render_; }
    AudioLibrary& audio_library() const { return *audio_library_; }
    Effects& effects() const { return *effects_; }
    ParticleEffects& particle_effects() const { return *particle_effects_; }
    ImgButton& img_button() const { return *img_button_; }
    Cutscene& cutscene() const { return *cutscene_; }
    GameConfig& game_config() const { return *game_config_; }
    PaintedImage& painted_image() const { return *painted_image_; }
    AnalyticsLibrary& analytics_library() const { return *analytics_library_; }
    NetLibrary& net_library() const { return *net_library_; }
    DynamicConfig& dynamic_config() const { return *dynamic_config_; }
    Emailer& emailer() const { return *emailer_; }
    LocalSettings& local_settings() const { return *local_settings_; }
    AdsLibrary& ads_library() const { return *ads_library_; }
    AdsScene& ads_scene() const { return *ads_scene_; }
    Dialogs& dialogs() const { return *dialogs_; }
    ParentalGate& parental_gate() const { return *parental_gate_; }
    MoreGamesButton& more_games_button() const { return *more_games_button_; }
    SendEmailScene& send_email_scene() const { return *send_email_scene_; }
    SocialScene& social_scene() const { return *social_scene_; }
    MoreGamesScene& more_games_scene() const { return *more_games_scene_; }
    TopMenu& top_menu() const { return *top_menu_; }
    RenderDebug& render_debug() const { return *render_debug_; }
    // What the game scenes are made with.
    const SceneContext& scene_context() const { return *scene_context_; }

    // Whether `name` is, or would be taken for, a file the game itself reads or writes in the
    // temporary directory (any image suffix, any case); a downloaded file may be none of them.
    bool is_game_file(std::string_view name) const;

    // The start-up sequence, ending with the entry into the home scene.
    void start();
    // The game's sections of the driver's dump: identity, state, settings, sounds, analytics,
    // the configuration document, the ads and their plug-in, the parental gate.
    void fill_dump(nlohmann::ordered_json& dump) const;

  private:
    void make_shell();
    void make_online_services();
    void make_dialogs();
    void make_menus_and_scenes();
    void wire();
    void register_scenes();

    engine::Engine& engine_;
    BuildConfig build_config_;
    // Made in this order, freed in the reverse one.
    std::unique_ptr<RenderSetup> render_setup_;
    std::unique_ptr<WayOut> way_out_;
    std::unique_ptr<ProcessHandlers> process_handlers_;
    std::unique_ptr<PluginLoader> plugin_loader_;
    std::unique_ptr<HelperLibrary> helper_library_;
    std::unique_ptr<SceneFlow> scene_flow_;
    std::unique_ptr<Render> render_;
    std::unique_ptr<AudioLibrary> audio_library_;
    std::unique_ptr<Effects> effects_;
    std::unique_ptr<ParticleEffects> particle_effects_;
    std::unique_ptr<ImgButton> img_button_;
    std::unique_ptr<Cutscene> cutscene_;
    std::unique_ptr<HandoverFiles> handover_files_;
    std::unique_ptr<VoiceOvers> voice_overs_;
    std::unique_ptr<SystemEvents> system_events_;
    std::unique_ptr<GameConfig> game_config_;
    std::unique_ptr<PaintedImage> painted_image_;
    std::unique_ptr<AnalyticsLibrary> analytics_library_;
    std::unique_ptr<NetLibrary> net_library_;
    std::unique_ptr<DynamicConfig> dynamic_config_;
    std::unique_ptr<Emailer> emailer_;
    std::unique_ptr<LocalSettings> local_settings_;
    std::unique_ptr<AdsLibrary> ads_library_;
    std::unique_ptr<AdsScene> ads_scene_;
    std::unique_ptr<Dialogs> dialogs_;
    std::unique_ptr<ParentalGate> parental_gate_;
    std::unique_ptr<MoreGamesButton> more_games_button_;
    std::unique_ptr<SendEmailScene> send_email_scene_;
    std::unique_ptr<SocialScene> social_scene_;
    std::unique_ptr<MoreGamesScene> more_games_scene_;
    std::unique_ptr<TopMenu> top_menu_;
    std::unique_ptr<RenderDebug> render_debug_;
    std::unique_ptr<Main> main_;
    std::unique_ptr<SceneContext> scene_context_;
};

}  // namespace makeover
