/*
 * Brings the services held by App up one after another, then hands control to the home scene. The
 * tables in game_config feed analytics, the helper, the dynamic configuration, the e-mailer and
 * ads as the sequence passes them. The build name decides about ads: "paid" switches them off,
 * "free" sets them up, and another value does neither.
 */
#include "game/main.hpp"

#include "engine/engine.hpp"
#include "game/app.hpp"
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

namespace makeover {

const std::vector<std::string>& Main::preloaded_catalogues() {
    // Built on the first call and kept until the program ends, so the returned reference stays
    // valid.
    static const std::vector<std::string> names{
        catalogues::home, catalogues::spa,  catalogues::makeup, catalogues::dressup,
        catalogues::misc, catalogues::show, catalogues::brushes};
    return names;
}

void Main::run(App& app) {
    auto& helper = app.helper_library();
    auto& config = app.game_config();
    // A developer's layout run keeps the console: the overlay reports through it.
    if (!app.render_debug().attached())
        helper.disable_console_output();
    if (helper.build == "paid")
        app.ads_library().disable_ads();
    app.audio_library().preload();
    for (const auto& scene : preloaded_catalogues())
        helper.preload_json(scene);
    helper.attach_unhandled_exception_handler();
    helper.handle_default_keys_press();
    app.analytics_library().init(config.ad_config);
    helper.init_config(config.appstore_config);
    // The callback holds config by reference, so the game config must live as long as the callback
    // can be called. It ignores both tables it receives.
    app.dynamic_config().init(
        config.ad_config, [&config](const Table&, const Table&) { config.on_config_processed(); });
    app.emailer().init(config.ad_config);
    // The hook is optional; calling an empty std::function would throw.
    if (config.on_update_appstore_config)
        config.on_update_appstore_config(config.appstore_config);
    if (helper.build == "free") {
        app.ads_library().ios_music_key_name = "music";
        app.ads_library().init_ads(config.ad_config);
    }
    app.audio_library().play_audio("music");
    config.attach_system_event_handlers();
    app.local_settings().load();
    app.local_settings().increment_game_sessions();
    app.go_to(scene_names::home);
}

}  // namespace makeover
