/*
 * Builds the invitation dialog and carries the typed address to the e-mail client. Creation draws
 * the window and a form holding an invisible box; once the dialog is fully in, the bounds of that
 * box place the platform's native text field, which is not part of the display tree and so has to
 * be shown and hidden separately. Sending reads the field, checks the address, passes it on, and
 * only then closes the dialog and confirms. A rejected address leaves the dialog open for another
 * try.
 */
#include "game/social/send_email_scene.hpp"

#include <algorithm>

#include "engine/assets.hpp"
#include "engine/platform.hpp"
#include "game/lib/analytics_library.hpp"
#include "game/lib/emailer.hpp"
#include "game/lib/text.hpp"
#include "game/lib/touch_size.hpp"
#include "game/names.hpp"

namespace makeover {

namespace {

constexpr const char* header_image = "social/images/send_email.png";
constexpr const char* envelope_image = "social/images/envelope_icon.png";
constexpr const char* send_image = "social/images/icon_send_email_action.png";
constexpr const char* cancel_image = "social/images/icon_cancel.png";
constexpr const char* error_title = "Error";
constexpr const char* length_message =
    "The email address you have entered is too long or too short!";
constexpr const char* invalid_message = "You have entered an invalid email!";

constexpr engine::Color white{1, 1, 1, 1};
constexpr engine::Color black{0, 0, 0, 1};
constexpr engine::Color blue{0, 0, 1, 1};
constexpr engine::Color dark_blue{0, 0, 0.75f, 1};
constexpr engine::Color field_border{0.4f, 0.6f, 0.86f, 1};  // the dialog frame's blue
// The form's place and size inside the content group; its own parts are positioned from its top
// left corner.
constexpr double form_y = 80, form_width = 360, form_height = 320, form_radius = 5;
// The field's frame stands this far around the native field, so that it shows beside it.
constexpr double field_frame_margin = 3, field_frame_width = 2, field_frame_radius = 6;
// Measured in the form, whose white back ends at 320, so the buttons stand 10 units below it.
constexpr double buttons_y = 330;

}  // namespace

SendEmailScene::SendEmailScene(Dialogs& dialogs, Emailer& emailer, AnalyticsLibrary& analytics,
                               engine::Assets& assets, engine::Platform& platform)
    : dialogs_(dialogs),
      emailer_(emailer),
      analytics_(analytics),
      assets_(assets),
      platform_(platform) {}

// Asks the e-mail client for the name on the first call and keeps it, so the label and the message
// text show the same name. The reference points into the scene and must not outlive it.
const std::string& SendEmailScene::app_name() {
    if (!app_name_)
        app_name_ = emailer_.get_free_app_name();
    return *app_name_;
}

// Only for display in the form: send_email_action hands the client the address alone, so changing
// this text does not by itself change what is passed on.
std::string SendEmailScene::message() {
    return "Hello, \r\n \r\nCheck out the cool new game I found, it's called " + app_name() +
           ". It is such a nice game, I really like it. You should give it a try!";
}

void SendEmailScene::show_dialog() {
    dialogs_.open_dialog(scene_names::send_email_scene);
}

void SendEmailScene::create(engine::Group& view, const engine::SceneParams&) {
    create_dialog(view);
}

void SendEmailScene::create_dialog(engine::Group& view) {
    auto& dialogs = dialogs_;
    engine::Group* window = dialogs.put_window(view, dialogs.draw_window(on_dialog_closed));
    // Kept so that destroy can remove the window; a handle is used because the view's tree holds
    // the window, not this scene.
    dialog_window = window->handle_as<engine::Group>();
    window->insert(draw_email_scene());
}

std::unique_ptr<engine::Group> SendEmailScene::draw_email_scene() {
    auto content = std::make_unique<engine::Group>();
    // Shifts the origin from the window's centre to 8 units inside its top left corner, so that
    // the parts below can use plain offsets from there.
    content->set_position(-Dialogs::frame_width / 2 + item_padding,
                          -Dialogs::frame_height / 2 + item_padding);
    // A header image that can't be loaded is left out; the form keeps its place because form_y is
    // fixed.
    if (auto header = assets_.new_image(header_image, 225, 60)) {
        header->set_anchor(0, 0);
        content->insert(std::move(header));
    }
    auto form = draw_form();
    form->set_position(0, form_y);
    content->insert(std::move(form));
    return content;
}

std::unique_ptr<engine::Group> SendEmailScene::draw_form() {
    auto form = std::make_unique<engine::Group>();
    auto* back = form->add<engine::Rect>(form_width, form_height, form_radius);
    back->set_anchor(0, 0);
    back->set_fill_color(white);
    if (auto envelope = assets_.new_image(envelope_image, 46, 30)) {
        envelope->set_anchor(0, 0);
        envelope->set_position(8, 8);
        form->insert(std::move(envelope));
    }
    // Captures the form by reference, so it may only be used before the form is returned.
    auto text = [&form](const std::string& shown, double x, double y, double size, double box,
                        engine::Color color, bool bold = false) {
        auto t = Dialogs::embossed_text(shown, size, box, color, bold);
        t->set_position(x, y);
        form->insert(std::move(t));
    };
    text("Invite a friend", 75, 10, 16, 200, blue, true);
    text("To:", 8, 68, 14, 100, black);
    // A visible frame on the white form around where the native field stands.
    auto* frame =
        form->add<engine::Rect>(text_field_width + 2 * field_frame_margin,
                                text_field_height + 2 * field_frame_margin, field_frame_radius);
    frame->set_anchor(0, 0);
    frame->set_position(40 - field_frame_margin, 58 - field_frame_margin);
    frame->set_fill_color(white);
    frame->set_stroke(field_frame_width, field_border);
    frame->key = "to_textbox_frame";
    // The native field is shown over this box while the dialog is fully in.
    auto* slot = form->add<engine::Rect>(text_field_width, text_field_height);
    slot->set_anchor(0, 0);
    slot->set_position(40, 58);
    // Never drawn; it exists so that show can read the field's place from its bounds.
    slot->set_visible(false);
    slot->key = "to_textbox";
    to_textbox = slot->handle();
    text("Subject:", 8, 105, 14, 100, black);
    // A label wider in this font than the layout allows for pushes the name on by a blank.
    const double label_end = 8 + Dialogs::embossed_text("Subject: ", 14, 0, black)->width();
    // The name's box ends at the form's margin, as the other texts' do.
    const double name_x = std::max(66.0, label_end);
    // Starting at 66, the box is 360 - 8 - 66 = 286 wide and ends at 352; a name pushed further
    // right gets a narrower box with the same end.
    text(app_name(), name_x, 105, 14, form_width - 8 - name_x, black);
    text(message(), 8, 145, 12, 300, black);
    text("Download game", 8, 255, 12, 300, dark_blue);
    text("Bye", 8, 285, 12, 300, black);
    add_button(*form, send_image, 80, &SendEmailScene::send_email_action);
    add_button(*form, cancel_image, 180, &SendEmailScene::cancel_send_email);
    return form;
}

// Adds one button that calls the given member function when tapped. Without its image the button
// is left out and the form is still usable.
void SendEmailScene::add_button(engine::Group& form, const char* image, double x,
                                void (SendEmailScene::*tap)()) {
    auto button = assets_.new_image(image, button_width, button_height);
    if (!button)
        return;
    button->set_anchor(0, 0);
    button->set_position(x, buttons_y);
    make_touchable(*button);
    button->on_tap = while_shown([this, tap](const engine::TapEvent&) {
        (this->*tap)();
        return true;
    });
    form.insert(std::move(button));
}

// Waits for the did phase because the field gets its position once, from the slot's bounds at that
// moment; taken during the slide, they would leave it in the wrong place.
void SendEmailScene::show(engine::ScenePhase phase, const engine::SceneParams&) {
    const engine::DisplayObject* slot = to_textbox.get();
    if (phase != engine::ScenePhase::did || !slot)
        return;
    const engine::Bounds box = slot->content_bounds();
    engine::TextFieldRequest field;
    // The request takes the centre of the box, not its top left corner.
    field.x = box.center_x();
    field.y = box.center_y();
    field.width = box.width();
    field.height = box.height();
    field.font_size = text_field_font_size;
    field.email_keyboard = true;
    field.placeholder = placeholder;
    platform_.show_text_field(field);
}

void SendEmailScene::hide(engine::ScenePhase phase) {
    // Goes at the start of leaving, since the field would not slide out with the window.
    if (phase == engine::ScenePhase::will)
        platform_.hide_text_field();
}

void SendEmailScene::destroy(engine::Group&) {
    // Hidden here too, so that the native field can't outlast the scene whether or not hide has
    // run.
    platform_.hide_text_field();
    if (engine::Group* window = dialog_window.get())
        window->remove_self();
    dialog_window.reset();
    to_textbox.reset();
}

void SendEmailScene::show_error(const std::string& message) {
    platform_.show_alert({error_title, message, {"OK"}}, {});
}

// Each failed check shows an alert and returns before anything is sent, logged or closed, so the
// typed text stays for correction.
void SendEmailScene::send_email_action() {
    auto& platform = platform_;
    // With no open field the address is empty and fails the length check below.
    const std::string address = platform.text_field_open() ? platform.text_field_text() : "";
    // Counts bytes, not characters, and both limits are allowed: "a@b" with 3 is refused, while 4
    // and 100 pass. A UTF-8 letter of two bytes counts twice.
    if (address.size() > max_address_bytes || address.size() < min_address_bytes) {
        show_error(length_message);
        return;
    }
    // An address with a control character never reaches the relay.
    if (address.find('@') == std::string::npos || address.find('.') == std::string::npos ||
        has_control_character(address)) {
        show_error(invalid_message);
        return;
    }
    // The address was copied out of the field above, so closing the dialog, which hides the field,
    // can't affect it.
    emailer_.send_email(address);
    analytics_.log_event("email", "sent");
    dialogs_.close_dialog({});
    // Shown without waiting for a result from the client: it tells that the invitation was handed
    // over, not that it arrived.
    dialogs_.show_confirmation(sent_confirmation);
}

void SendEmailScene::cancel_send_email() {
    dialogs_.close_dialog({});
    analytics_.log_event("email", "send_cancelled");
}

}  // namespace makeover
