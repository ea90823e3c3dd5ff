/*
 * Carries the player from one scene to the next with an optional ad stop in between.
 * show_ad_and_continue stores the destination and its parameters, then picks a route; the ad
 * scene's show handler and the dialog's close action come back later and read that stored state.
 * Each move goes through go_on, which logs a scene that cannot be opened.
 */
#include "game/lib/ads_scene.hpp"

#include "engine/console.hpp"
#include "game/lib/ads_library.hpp"
#include "game/names.hpp"

namespace makeover {

AdsScene::AdsScene(AdsLibrary& ads, engine::Scenes& scenes, const engine::Console& console)
    : ads_(ads), scenes_(scenes), console_(console) {}

void AdsScene::show_ad_and_continue(const std::string& next_scene, const std::string& key,
                                    bool show_by_default, engine::SceneParams parameters) {
    auto& ads = ads_;
    if (!ads.ads_enabled) {
        go_on(next_scene, parameters);
        return;
    }
    next_scene_name = next_scene;
    ad_scene_name = key;
    ad_show_by_default = show_by_default;
    // The argument is moved from here, so the routes below must read the stored params instead.
    params = std::move(parameters);
    // The scene's switch is asked first: a break that may not show an ad goes straight on, and the
    // more-games dialog is left for a break that may show one but has none loaded.
    if (!ads.can_show_interstitial(key, show_by_default))
        go_on(next_scene_name, params);
    else if (ads.admob_is_interstital_loaded())
        go_on(scene_names::ads, params);
    else
        show_ad_more_apps();
    ads.admob_load_interstital();
}

void AdsScene::show_ad_more_apps() {
    if (!ads_.internet_on || !open_more_games) {
        if (ads_.internet_on)
            console_.print("More-games dialog not available");
        go_on(next_scene_name, params);
        return;
    }
    // The game stays in its scene under the dialog until the player closes it.
    open_more_games([this] { more_apps_dialog_closed(); });
}

void AdsScene::more_apps_dialog_closed() {
    go_on(next_scene_name, params);
}

void AdsScene::show(engine::ScenePhase phase) {
    if (phase == engine::ScenePhase::will)
        ads_.show_interstitial(ad_scene_name, ad_show_by_default);
    else  // the game goes on under the interstitial without waiting for it to close
        go_on(next_scene_name, params);
}

void AdsScene::hide(engine::ScenePhase phase) {
    if (phase == engine::ScenePhase::did)
        ads_.admob_load_interstital();
}

void AdsScene::go_on(const std::string& scene, const engine::SceneParams& parameters) {
    if (!scenes_.go_to(scene, engine::SceneEffect::fade, transition_time, parameters))
        console_.print("Scene not available: " + scene);
}

}  // namespace makeover
