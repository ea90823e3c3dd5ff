/*
 * Starts the game by bringing up its modules in a fixed order and then entering the home scene.
 * The modules are held by reference and must outlive this object. The configuration is the shared
 * input: several modules are initialised from its ad or store tables, and the build name decides
 * how ads are treated.
 */
#include "game/main.hpp"

#include "game/game_config.hpp"
#include "game/lib/ads_library.hpp"
#include "game/lib/analytics_library.hpp"
#include "game/lib/audio_library.hpp"
#include "game/lib/dynamic_config.hpp"
#include "game/lib/emailer.hpp"
#include "game/lib/helper_library.hpp"
#include "game/lib/local_settings.hpp"
#include "game/lib/render_debug.hpp"
#include "game/names.hpp"
#include "game/scene_flow.hpp"

namespace makeover {

const std::vector<std::string>& Main::preloaded_catalogues() {
    // Built on the first call and kept until the program ends, so the returned reference stays
    // valid.
    static const std::vector<std::string> names{
        catalogues::home, catalogues::spa,  catalogues::makeup, catalogues::dressup,
        catalogues::misc, catalogues::show, catalogues::brushes};
    return names;
}

Main::Main(HelperLibrary& helper, GameConfig& config, AudioLibrary& audio, AdsLibrary& ads,
           AnalyticsLibrary& analytics, DynamicConfig& dynamic_config, Emailer& emailer,
           LocalSettings& local_settings, const RenderDebug& render_debug, SceneFlow& scene_flow)
    : helper_(helper),
      config_(config),
      audio_(audio),
      ads_(ads),
      analytics_(analytics),
      dynamic_config_(dynamic_config),
      emailer_(emailer),
      local_settings_(local_settings),
      render_debug_(render_debug),
      scene_flow_(scene_flow) {}

void Main::run() {
    auto& helper = helper_;
    auto& config = config_;
    // A developer's layout run keeps the console: the overlay reports through it.
    if (!render_debug_.attached())
        helper.disable_console_output();
    // Ads are disabled here for "paid" and started further down for "free"; a build with another
    // name gets neither.
    if (helper.build == "paid")
        ads_.disable_ads();
    audio_.preload();
    for (const auto& scene : preloaded_catalogues())
        helper.preload_json(scene);
    helper.attach_unhandled_exception_handler();
    helper.handle_default_keys_press();
    analytics_.init(config.ad_config);
    helper.init_config(config.appstore_config);
    // The callback keeps a reference to the configuration, which must still exist whenever it is
    // called.
    dynamic_config_.init(config.ad_config,
                         [&config](const Table&, const Table&) { config.on_config_processed(); });
    emailer_.init(config.ad_config);
    if (config.on_update_appstore_config)
        config.on_update_appstore_config(config.appstore_config);
    if (helper.build == "free") {
        // Set ahead of init_ads so that the name is already in place when the ads start.
        ads_.ios_music_key_name = "music";
        ads_.init_ads(config.ad_config);
    }
    audio_.play_audio("music");
    config.attach_system_event_handlers();
    // Loading comes before counting, so that the new session is added to the stored number.
    local_settings_.load();
    local_settings_.increment_game_sessions();
    // Last, so that the home scene finds the steps above already carried out.
    scene_flow_.go_to(scene_names::home);
}

}  // namespace makeover
