// The invitation dialog: shows the message a friend will get (a fixed subject and text naming
// the game), takes the friend's e-mail address in the native text field (framed on the form, with
// a hint of an address while it is empty), checks it and hands it to the e-mail relay client,
// telling the player that the invitation is on its way.
#pragma once

#include <functional>
#include <memory>
#include <optional>
#include <string>

#include "engine/display.hpp"
#include "engine/handle.hpp"
#include "engine/scenes.hpp"
#include "game/lib/dialogs.hpp"

namespace engine {
class Assets;
class Platform;
}  // namespace engine

namespace makeover {

class AnalyticsLibrary;
class Emailer;

class SendEmailScene : public DialogModule {
  public:
    static constexpr double item_padding = 8;
    static constexpr double button_width = 85, button_height = 35;
    static constexpr size_t min_address_bytes = 4, max_address_bytes = 100;
    static constexpr double text_field_width = 275, text_field_height = 40;
    static constexpr double text_field_font_size = 14;
    // What the empty field shows, and what the player is told once an invitation is on its way.
    static constexpr const char* placeholder = "friend@example.com";
    static constexpr const char* sent_confirmation = "Invitation sent!";

    SendEmailScene(Dialogs& dialogs, Emailer& emailer, AnalyticsLibrary& analytics,
                   engine::Assets& assets, engine::Platform& platform);

    engine::Handle<engine::Group> dialog_window;
    // The close callback handed to the window: none is ever set.
    std::function<void()> on_dialog_closed;
    // Where the native text field stands in the form; the field is shown over it while the
    // dialog is fully in.
    engine::Handle<engine::DisplayObject> to_textbox;

    // Opens the dialog with the opening slide (the top menu's e-mail item).
    void show_dialog();
    void create_dialog(engine::Group& view);
    std::unique_ptr<engine::Group> draw_email_scene();
    void send_email_action();
    void cancel_send_email();

    // The invitation as shown, with the app's name.
    std::string message();
    const std::string& app_name();

  protected:
    void create(engine::Group& view, const engine::SceneParams& params) override;
    void show(engine::ScenePhase phase, const engine::SceneParams& params) override;
    void hide(engine::ScenePhase phase) override;
    void destroy(engine::Group& view) override;

  private:
    std::unique_ptr<engine::Group> draw_form();
    void add_button(engine::Group& form, const char* image, double x,
                    void (SendEmailScene::*tap)());
    void show_error(const std::string& message);
    Dialogs& dialogs_;
    Emailer& emailer_;
    AnalyticsLibrary& analytics_;
    engine::Assets& assets_;
    engine::Platform& platform_;
    std::optional<std::string> app_name_;  // taken once, when first used
};

}  // namespace makeover
