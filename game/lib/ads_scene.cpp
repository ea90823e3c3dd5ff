#include "game/lib/ads_scene.hpp"

#include "engine/engine.hpp"
#include "game/app.hpp"
#include "game/lib/ads_library.hpp"

namespace makeover {

AdsScene::AdsScene(App& app) : app_(app) {}

void AdsScene::show_ad_and_continue(const std::string& next_scene, const std::string& key,
                                    bool show_by_default, engine::SceneParams parameters) {
    auto& ads = app_.ads_library();
    if (!ads.ads_enabled) {
        go_on(next_scene, parameters);
        return;
    }
    next_scene_name = next_scene;
    ad_scene_name = key;
    ad_show_by_default = show_by_default;
    params = std::move(parameters);
    // No interstitial can be loaded without an ad plug-in, and the more-games offer needs the
    // catalogue dialog: both ways lead straight on.
    go_on(next_scene_name, params);
    ads.admob_load_interstital();
}

void AdsScene::go_on(const std::string& scene, const engine::SceneParams& parameters) {
    if (!app_.engine().scenes().go_to(scene, engine::SceneEffect::fade, transition_time,
                                      parameters))
        app_.log("Scene not available: " + scene);
}

}  // namespace makeover
