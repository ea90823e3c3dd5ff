/*
 * Holds the state and shared helpers of the social panel and opens and closes it. Opening stores
 * the record, hides the game's own controls, captures the screen and only then starts the overlay,
 * which builds itself from that record. The scene also hooks into the game configuration, so that
 * store identifiers from the dynamic configuration replace those in the app-store records.
 */
#include "game/social/social_scene.hpp"

#include "engine/engine.hpp"
#include "game/app.hpp"
#include "game/game_config.hpp"
#include "game/lib/analytics_library.hpp"
#include "game/lib/dialogs.hpp"
#include "game/lib/dynamic_config.hpp"
#include "game/lib/helper_library.hpp"
#include "game/lib/local_settings.hpp"
#include "game/names.hpp"

namespace makeover {

namespace {

// A store identifier of the configuration document: text that is not empty, or a whole number
// written out; anything else counts as absent, so a blank entry never wipes a built-in one.
std::optional<std::string> identifier(const Table& value) {
    if (value.is_string() && !value.get<std::string>().empty())
        return value.get<std::string>();
    // The number 12345 becomes "12345", while a negative or fractional one falls through and
    // counts as absent.
    if (value.is_number_unsigned())
        return std::to_string(value.get<uint64_t>());
    return std::nullopt;
}

}  // namespace

SocialScene::SocialScene(App& app, const std::string& image_suffix)
    : save_shot_name("zestwickgamesllcgametmpshot" + image_suffix + ".jpeg"), app_(app) {
    // The callback captures this, so the scene must exist for as long as the configuration may
    // call it.
    app.game_config().on_update_appstore_config = [this](AppstoreConfig& records) {
        update_appstore_config_from_dynamic(records);
    };
}

bool SocialScene::is_ftu() const {
    return app_.helper_library().build == "ftu";
}

void SocialScene::log_event(const std::string& category, const std::string& action) {
    app_.analytics_library().log_event(category, action);
}

std::string SocialScene::temp_path(const std::string& file_name) const {
    return app_.engine().assets().full_path(file_name, engine::Assets::Dir::temp);
}

void SocialScene::update_appstore_config_from_dynamic(AppstoreConfig& records) {
    if (is_ftu())
        return;
    const auto& config = app_.dynamic_config();
    const auto id_free = identifier(config.get_platform_value("id_free", nullptr));
    const auto id_paid = identifier(config.get_platform_value("id_paid", nullptr));
    const auto& helper = app_.helper_library();
    auto set_id = [&records](const std::string& key, std::optional<std::string> AppstoreRecord::*id,
                             const std::string& value) {
        // Only a record that already exists is changed; an unknown key is passed over and no
        // half-filled record is created.
        if (auto it = records.find(key); it != records.end())
            it->second.*id = value;
    };
    // The two Apple identifiers are replaced together or not at all: if just one arrives, both
    // records keep what they had.
    if (helper.store == "apple" && id_free && id_paid) {
        set_id("apple_free", &AppstoreRecord::IOS_AppID, *id_free);
        set_id("apple_paid", &AppstoreRecord::IOS_AppID, *id_paid);
    }
    if (helper.store == "nook" && id_paid)
        set_id(helper.store_build, &AppstoreRecord::nook_EAN, *id_paid);
    // Settings not loaded yet (start-up) are left alone.
    if (config.get_rating_value("enable_popup", "on") == "off")
        app_.local_settings().reset_rating_data();
}

// The panel keeps a pointer to the caller's record and writes the capture's size into it, so the
// record must outlive the panel.
void SocialScene::show_dialog(AppstoreRecord& record) {
    dialog_params = &record;
    // Hidden before the capture, so that the picture shows the screen without these controls; the
    // panel itself opens after it for the same reason.
    make_external_controls_invisible(record.external_controls);
    with_banner_background_hidden([&] {
        const auto shot = save_screenshot_tmp();
        // Zeros replace the size of an earlier capture when this one fails, which tells
        // draw_picture_tab to leave the picture out.
        record.tmp_shot_width = shot ? shot->width : 0;
        record.tmp_shot_height = shot ? shot->height : 0;
    });
    app_.dialogs().open_dialog(scene_names::social_scene);
}

void SocialScene::close_dialog() {
    // The button actions call this after the gate's answer, when another overlay may be in front;
    // without the test that one would be closed instead.
    if (app_.engine().scenes().overlay_name() == scene_names::social_scene)
        app_.dialogs().close_dialog(on_dialog_closed);
}

void SocialScene::make_external_controls_invisible(const AppstoreRecord::Controls& controls) {
    for (const auto& [name, control] : controls)
        if (engine::DisplayObject* o = control.get())
            o->set_visible(false);
}

void SocialScene::make_external_controls_visible(const AppstoreRecord::Controls& controls) {
    for (const auto& [name, control] : controls)
        if (engine::DisplayObject* o = control.get())
            o->set_visible(true);
}

}  // namespace makeover
