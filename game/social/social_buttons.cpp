/*
 * Defines the panel's buttons as one table, each row joining a slot, an image, a condition for
 * showing it and a tap handler. The panel asks shown_buttons for the rows that apply to a record
 * and places each by its slot. Rating and e-mailing act only from the callback given to way_out_,
 * so until that runs the panel stays open.
 */
#include "game/social/social_scene.hpp"

#include "game/social/send_email_scene.hpp"

namespace makeover {

const std::vector<SocialButton>& SocialScene::social_buttons() {
    // Built once and never changed, which keeps the pointers handed out by shown_buttons valid.
    static const std::vector<SocialButton> buttons{
        {0, "social/images/icon_rate.png",
         [](const AppstoreRecord& r, bool ftu) { return !ftu && r.enable_rate; },
         &SocialScene::rate_tap},
        {1, "social/images/icon_take_picture.png", [](const AppstoreRecord&, bool) { return true; },
         &SocialScene::take_picture_tap},
        {2, "social/images/icon_send_email.png",
         [](const AppstoreRecord& r, bool ftu) { return !ftu && r.enable_email; },
         &SocialScene::send_email_tap},
        {3, "social/images/icon_facebook.png",
         [](const AppstoreRecord& r, bool) { return r.enable_facebook; },
         &SocialScene::facebook_tap},
    };
    return buttons;
}

std::vector<const SocialButton*> SocialScene::shown_buttons(const AppstoreRecord& record) const {
    std::vector<const SocialButton*> shown;
    for (const SocialButton& button : social_buttons())
        if (button.shown(record, is_ftu()))
            shown.push_back(&button);
    return shown;
}

// The place depends on the button's own slot, not on how many are shown: with slot 0 hidden, slot
// 1 still stands one button and one padding from the left, leaving a gap.
engine::Point SocialScene::button_position(int slot) {
    return {slot * (button_width + item_padding), 0};
}

void SocialScene::rate_tap() {
    way_out_.ask("social_rate", [this] {
        close_dialog();
        handle_rate_game();
        log_event("social", "rate_tapped");
    });
}

void SocialScene::take_picture_tap() {
    auto save = [this] {
        // Set only once the callback runs, so an unanswered or refused request is asked again on
        // the next tap.
        photo_allowed_ = true;
        capture_photo();
        close_dialog();
        log_event("social", "take_photo_tapped");
    };
    // Saving asks for a permission on phones: only the run's first photo asks a grown-up.
    if (photo_allowed_)
        save();
    else
        way_out_.ask("save_photo", save);
}

void SocialScene::send_email_tap() {
    way_out_.ask("social_send_email", [this] {
        close_dialog();
        // Replaces the panel, which is still sliding out.
        send_email_.show_dialog();
        log_event("social", "send_email");
    });
}

void SocialScene::facebook_tap() {
    log_event("social", "facebook_tapped");
}

}  // namespace makeover
