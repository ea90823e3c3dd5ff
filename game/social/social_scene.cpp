/*
 * Wires the social panel to the game's services, opens and closes it, and brings the app-store
 * identifiers up to date from the configuration document. Opening follows a fixed order: remember
 * the record and the controls, hide the controls, capture the screen, then open the dialog. The
 * record and the capture's size stay in public members for the panel.
 */
#include "game/social/social_scene.hpp"

#include "engine/engine.hpp"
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
    // Negative and fractional numbers fail this test: 42 becomes "42", while -42 and 4.2 count as
    // absent.
    if (value.is_number_unsigned())
        return std::to_string(value.get<uint64_t>());
    return std::nullopt;
}

}  // namespace

SocialScene::SocialScene(const std::string& image_suffix, Dialogs& dialogs, const WayOut& way_out,
                         HelperLibrary& helper, const DynamicConfig& dynamic_config,
                         LocalSettings& local_settings, AnalyticsLibrary& analytics,
                         AdsLibrary& ads, SendEmailScene& send_email, engine::Assets& assets,
                         engine::Platform& platform, engine::Renderer& renderer,
                         engine::Stage& stage, engine::Timers& timers, engine::Input& input,
                         engine::Scenes& scenes, const engine::Console& console)
    : save_shot_name("zestwickgamesllcgametmpshot" + image_suffix + ".jpeg"),
      dialogs_(dialogs),
      way_out_(way_out),
      helper_(helper),
      dynamic_config_(dynamic_config),
      local_settings_(local_settings),
      analytics_(analytics),
      ads_(ads),
      send_email_(send_email),
      assets_(assets),
      platform_(platform),
      renderer_(renderer),
      stage_(stage),
      timers_(timers),
      input_(input),
      scenes_(scenes),
      console_(console) {}

bool SocialScene::is_ftu() const {
    return helper_.is_ftu();
}

void SocialScene::log_event(const std::string& category, const std::string& action) {
    analytics_.log_event(category, action);
}

std::string SocialScene::temp_path(const std::string& file_name) const {
    return assets_.full_path(file_name, engine::Assets::Dir::temp);
}

void SocialScene::update_appstore_config_from_dynamic(AppstoreConfig& records) {
    if (is_ftu())
        return;
    const auto& config = dynamic_config_;
    const auto id_free = identifier(config.get_platform_value("id_free", nullptr));
    const auto id_paid = identifier(config.get_platform_value("id_paid", nullptr));
    const auto& helper = helper_;
    // Looks the key up with `find`, since indexing the map would add a record for an edition the
    // store does not have.
    auto set_id = [&records](const std::string& key, std::optional<std::string> AppstoreRecord::*id,
                             const std::string& value) {
        if (auto it = records.find(key); it != records.end())
            it->second.*id = value;
    };
    const DocumentIds ids = helper.store_traits().document_ids;
    // Both or neither: with only one identifier present, the free and the paid record both keep
    // their built-in values. For the store "apple" the keys are "apple_free" and "apple_paid".
    if (ids == DocumentIds::app_ids && id_free && id_paid) {
        set_id(helper.store + "_free", &AppstoreRecord::IOS_AppID, *id_free);
        set_id(helper.store + "_paid", &AppstoreRecord::IOS_AppID, *id_paid);
    }
    // Goes to the running build's own record; the nook row of the store table has only a paid one.
    if (ids == DocumentIds::paid_ean && id_paid)
        set_id(helper.store_build, &AppstoreRecord::nook_EAN, *id_paid);
    // Settings not loaded yet (start-up) are left alone.
    if (config.get_rating_value("enable_popup", "on") == "off")
        local_settings_.reset_rating_data();
}

void SocialScene::show_dialog(AppstoreRecord& record, ExternalControls hidden) {
    // Keeps the address, not a copy, so the record must outlive every use of `dialog_params`.
    dialog_params = &record;
    external_controls = std::move(hidden);
    make_external_controls_invisible(external_controls);
    // Comes after the controls are hidden and before the dialog opens, so neither they nor the
    // panel appear in the picture.
    with_banner_background_hidden([&] {
        const auto shot = save_screenshot_tmp();
        // A failed capture sets the size to zero, so that of an earlier one is not taken for this
        // one's.
        tmp_shot_width = shot ? shot->width : 0;
        tmp_shot_height = shot ? shot->height : 0;
    });
    dialogs_.open_dialog(scene_names::social_scene);
}

void SocialScene::close_dialog() {
    // Compared by name, so a different overlay on the screen is left open.
    if (scenes_.overlay_name() == scene_names::social_scene)
        dialogs_.close_dialog(on_dialog_closed);
}

void SocialScene::make_external_controls_invisible(const ExternalControls& controls) {
    // A control already destroyed gives null and is skipped.
    for (const auto& [name, control] : controls)
        if (engine::DisplayObject* o = control.get())
            o->set_visible(false);
}

void SocialScene::make_external_controls_visible(const ExternalControls& controls) {
    for (const auto& [name, control] : controls)
        if (engine::DisplayObject* o = control.get())
            o->set_visible(true);
}

}  // namespace makeover
