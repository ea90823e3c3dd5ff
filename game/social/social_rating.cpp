/*
 * Opens the store's rating page and runs the rating popup that can lead to it. The popup is
 * offered only when the remote switch, the flavour and the stored launch state agree; its answer
 * returns through a weak handle and, for "Rate", passes the gate before the page opens. Each
 * answer is kept in the local settings.
 */
#include "engine/engine.hpp"
#include "game/lib/dynamic_config.hpp"
#include "game/lib/helper_library.hpp"
#include "game/lib/local_settings.hpp"
#include "game/social/social_scene.hpp"

namespace makeover {

void SocialScene::handle_rate_game() {
    auto& helper = helper_;
    const AppstoreRecord* record = helper.get_appstore_config();
    if (!record) {
        console_.print("No app-store record to rate the game with: " + helper.store_build);
        return;
    }
    engine::RatingRequest request;
    request.apple_id = record->IOS_AppID.value_or("");
    request.nook_ean = record->nook_EAN.value_or("");
    // Gives google, amazon and nook, in table order, whichever store this build is for.
    for (const StoreTraits& store : store_table)
        if (store.android)
            request.android_stores.push_back(store.key);
    request.store = helper.store;
    platform_.show_rating_popup(request);
}

bool SocialScene::show_rate_popup_dialog() {
    if (dynamic_config_.get_rating_value("enable_popup", "on") != "on" || !helper_.is_free())
        return false;
    auto& settings = local_settings_;
    if (!settings.can_show_rate_dialog())
        return false;
    engine::AlertRequest alert{
        rate_popup_title, settings.get_rate_text(), {rate_popup_not_now, rate_popup_rate}};
    platform_.show_alert(std::move(alert),
                         [self = engine::Handle<SocialScene>(this, life_)](int button) {
                             // The scene may be gone by the time the player answers; the handle
                             // then gives null and the answer is dropped.
                             if (SocialScene* social = self.get())
                                 social->rate_popup_answered(button);
                         });
    // Counted as it is shown: a popup left unanswered still counts.
    settings.increment_rate_shown();
    return true;
}

void SocialScene::rate_popup_answered(int button) {
    auto& settings = local_settings_;
    // Buttons count from 1 in the order of the alert's labels: 1 is "Not now", 2 is "Rate".
    if (button == 2) {
        // Refused by the gate, the answer counts as "Not now".
        way_out_.ask(
            "rate_popup",
            [this] {
                handle_rate_game();
                log_event("rate", "popup_dialog");
                local_settings_.set_rate_dont_show();
            },
            [this] { local_settings_.set_rate_dont_bother(); });
    } else {
        settings.set_rate_dont_bother();
    }
    input_.release_focus();
}

}  // namespace makeover
