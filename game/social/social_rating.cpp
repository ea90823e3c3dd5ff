/*
 * Opens the platform's rating popup, either directly from the panel or after an alert that offers
 * it. The alert appears only in the free build, when the configuration and the local settings both
 * permit it, and its answer is written back to those settings so that they can decide about later
 * ones.
 */
#include "engine/engine.hpp"
#include "game/app.hpp"
#include "game/lib/dynamic_config.hpp"
#include "game/lib/helper_library.hpp"
#include "game/lib/local_settings.hpp"
#include "game/lib/parental_gate.hpp"
#include "game/social/social_scene.hpp"

namespace makeover {

void SocialScene::handle_rate_game() {
    auto& helper = app_.helper_library();
    const AppstoreRecord* record = helper.get_appstore_config();
    if (!record) {
        app_.log("No app-store record to rate the game with: " + helper.store_build);
        return;
    }
    engine::RatingRequest request;
    // An identifier the record does not have is passed on as empty text.
    request.apple_id = record->IOS_AppID.value_or("");
    request.nook_ean = record->nook_EAN.value_or("");
    request.android_stores = {"google", "amazon", "nook"};
    request.store = helper.store;
    app_.engine().platform().show_rating_popup(request);
}

bool SocialScene::show_rate_popup_dialog() {
    // A configuration without this value counts as "on".
    if (app_.dynamic_config().get_rating_value("enable_popup", "on") != "on" ||
        app_.helper_library().build != "free")
        return false;
    auto& settings = app_.local_settings();
    if (!settings.can_show_rate_dialog())
        return false;
    engine::AlertRequest alert{
        rate_popup_title, settings.get_rate_text(), {rate_popup_not_now, rate_popup_rate}};
    app_.engine().platform().show_alert(
        std::move(alert), [self = engine::Handle<SocialScene>(this, life_)](int button) {
            if (SocialScene* social = self.get())
                social->rate_popup_answered(button);
        });
    // Counted as it is shown: a popup left unanswered still counts.
    settings.increment_rate_shown();
    return true;
}

void SocialScene::rate_popup_answered(int button) {
    auto& settings = app_.local_settings();
    // Buttons count from 1 in the order of the alert's labels, so 2 is the rate button; any other
    // value is taken as a refusal.
    if (button == 2) {
        // Refused by the gate, the answer counts as "Not now".
        app_.parental_gate().ask(
            "rate_popup",
            [this] {
                handle_rate_game();
                log_event("rate", "popup_dialog");
                app_.local_settings().set_rate_dont_show();
            },
            [this] { app_.local_settings().set_rate_dont_bother(); });
    } else {
        settings.set_rate_dont_bother();
    }
    app_.engine().input().release_focus();
}

}  // namespace makeover
