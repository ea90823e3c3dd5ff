// The social panel's module: the game's rating (the store's rating page, the rating popup every
// few launches in the free flavour, the store identifiers brought up to date from the
// configuration document), the photo of the screen saved to the device's photo library, and the
// panel's row of buttons with the rules that decide which are shown. The panel drawn on the
// dialog frame (window, picture, buttons) opens through `show_dialog`.
#pragma once

#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "engine/display.hpp"
#include "engine/geometry.hpp"
#include "engine/handle.hpp"
#include "engine/scenes.hpp"
#include "game/lib/dialogs.hpp"
#include "game/lib/way_out.hpp"
#include "game/store_records.hpp"

namespace engine {
class Assets;
class Console;
class Input;
class Platform;
class Renderer;
class Timers;
}  // namespace engine

namespace makeover {

class AdsLibrary;
class AnalyticsLibrary;
class DynamicConfig;
class HelperLibrary;
class LocalSettings;
class SendEmailScene;
class SocialScene;

// Size of a screen capture in content units.
struct ShotSize {
    double width = 0, height = 0;
};

// One slot of the panel's button row.
struct SocialButton {
    int slot;
    const char* image;
    // Whether the button is shown for the panel's record and the flavour.
    bool (*shown)(const AppstoreRecord& record, bool ftu);
    void (SocialScene::*on_tap)();
};

class SocialScene : public DialogModule {
  public:
    static constexpr double item_padding = 8;
    static constexpr double button_width = 85, button_height = 35;
    static constexpr double photo_delay_ms = 1000;  // the panel (400 ms slide) has gone by then
    static constexpr double shot_jpeg_quality = 1;  // the highest
    // The picture fills the window above the button row, its aspect kept.
    static constexpr double picture_height =
        Dialogs::frame_height - (3 * item_padding + button_height);
    static constexpr double picture_offset_y = (button_height + item_padding) / 2;
    static constexpr double buttons_x = -Dialogs::frame_width / 2 + item_padding;
    static constexpr double buttons_y = Dialogs::frame_height / 2 - (button_height + item_padding);
    static constexpr const char* rate_popup_title = "Rate";
    static constexpr const char* rate_popup_not_now = "Not now";
    static constexpr const char* rate_popup_rate = "Rate";

    // The capture file names carry the device's image suffix. `helper`: the build identity and
    // the app-store records.
    SocialScene(const std::string& image_suffix, Dialogs& dialogs, const WayOut& way_out,
                HelperLibrary& helper, const DynamicConfig& dynamic_config,
                LocalSettings& local_settings, AnalyticsLibrary& analytics, AdsLibrary& ads,
                SendEmailScene& send_email, engine::Assets& assets, engine::Platform& platform,
                engine::Renderer& renderer, engine::Stage& stage, engine::Timers& timers,
                engine::Input& input, engine::Scenes& scenes, const engine::Console& console);

    // Written under the suffixed name, shown by the plain one (the platform finds the variant).
    const std::string save_shot_name;
    const std::string load_shot_name = "zestwickgamesllcgametmpshot.jpeg";
    // The record the panel was last opened with.
    AppstoreRecord* dialog_params = nullptr;
    // Controls the panel hides while it is open, as it was last opened.
    ExternalControls external_controls;
    // Size of the panel's last screen capture, in content units.
    double tmp_shot_width = 0, tmp_shot_height = 0;
    // Close action handed to the panel's window; none is ever set.
    std::function<void()> on_dialog_closed;
    // The window of the panel being shown.
    engine::Handle<engine::Group> dialog_window;

    // Rating. Nothing in the ftu flavour.
    void update_appstore_config_from_dynamic(AppstoreConfig& records);
    // The store's rating page for the current store build; nothing without its record.
    void handle_rate_game();
    // Shows the rating popup when due (free flavour, remote switch exactly "on", the launch
    // count allowing it); answers whether it was shown.
    bool show_rate_popup_dialog();

    // The panel: hides the external controls, captures the screen and opens the panel with
    // `record`.
    void show_dialog(AppstoreRecord& record, ExternalControls hidden = {});
    // The cover and the window in the panel's view, showing the picture tab.
    void create_dialog(engine::Group& view);
    // Fills the window's content group with the tab ("picture", the only one).
    void switch_tab(const std::string& name);
    // The capture at the picture's height above the button row; the picture is left out when
    // there is no capture or it cannot be loaded.
    std::unique_ptr<engine::Group> draw_picture_tab(const AppstoreRecord& record);
    std::unique_ptr<engine::Group> create_buttons(const AppstoreRecord& record);
    // The button row, slot by slot, and the buttons shown for `record` (a hidden one leaves
    // its slot empty).
    static const std::vector<SocialButton>& social_buttons();
    std::vector<const SocialButton*> shown_buttons(const AppstoreRecord& record) const;
    // Top-left corner of a slot's button within the row.
    static engine::Point button_position(int slot);

    void rate_tap();
    void take_picture_tap();
    void send_email_tap();
    void facebook_tap();

    // The whole stage at full device resolution, written as JPEG under `save_shot_name` in the
    // temporary directory (any earlier file deleted first); its size, or nothing when it could
    // not be written.
    [[nodiscard]] std::optional<ShotSize> save_screenshot_tmp();
    // take_screenshot, photo_delay_ms from now.
    void capture_photo();
    // The screen as it is now, into the device's photo library.
    void take_screenshot();

    static void make_external_controls_invisible(const ExternalControls& controls);
    static void make_external_controls_visible(const ExternalControls& controls);

  protected:
    void create(engine::Group& view, const engine::SceneParams& params) override;
    void hide(engine::ScenePhase phase) override;
    void destroy(engine::Group& view) override;

  private:
    bool is_ftu() const;
    void rate_popup_answered(int button);
    // Runs `capture` with the banner's background strip hidden for that instant.
    void with_banner_background_hidden(const std::function<void()>& capture);
    // Closes the panel through the dialog frame; nothing while no panel is open.
    void close_dialog();
    void log_event(const std::string& category, const std::string& action);
    std::string temp_path(const std::string& file_name) const;
    Dialogs& dialogs_;
    const WayOut& way_out_;
    HelperLibrary& helper_;
    const DynamicConfig& dynamic_config_;
    LocalSettings& local_settings_;
    AnalyticsLibrary& analytics_;
    AdsLibrary& ads_;
    SendEmailScene& send_email_;
    engine::Assets& assets_;
    engine::Platform& platform_;
    engine::Renderer& renderer_;
    engine::Stage& stage_;
    engine::Timers& timers_;
    engine::Input& input_;
    engine::Scenes& scenes_;
    const engine::Console& console_;
    // Shown again once the panel that hid them has slid out (a copy: weak handles only).
    ExternalControls shown_controls_;
    // A grown-up has let this run save photos.
    bool photo_allowed_ = false;
    engine::Lifeline life_;
};

}  // namespace makeover
