// The social panel on screen: its overlay's handlers, the window with the picture of the screen
// and the row of buttons under it.
#include "engine/engine.hpp"
#include "game/lib/dialogs.hpp"
#include "game/social/social_scene.hpp"

namespace makeover {

// Notes which controls to hide before building the window. hide works from this note, so giving
// external_controls a new value later doesn't change what is shown again.
void SocialScene::create(engine::Group& view, const engine::SceneParams&) {
    shown_controls_ = external_controls;
    // Again here: a panel this one replaced has just shown them on leaving.
    make_external_controls_invisible(shown_controls_);
    create_dialog(view);
}

void SocialScene::hide(engine::ScenePhase phase) {
    // Waits for did, so the controls return only after the panel has left.
    if (phase == engine::ScenePhase::did)
        make_external_controls_visible(shown_controls_);
}

void SocialScene::destroy(engine::Group&) {
    if (engine::Group* window = dialog_window.get())
        window->remove_self();
    dialog_window.reset();
}

void SocialScene::create_dialog(engine::Group& view) {
    auto& dialogs = dialogs_;
    engine::Group* window = dialogs.put_window(view, dialogs.draw_window(on_dialog_closed));
    // Must be set before switch_tab, which finds the content group through this handle and does
    // nothing without it.
    dialog_window = window->handle_as<engine::Group>();
    switch_tab("picture");
}

void SocialScene::switch_tab(const std::string& name) {
    engine::Group* window = dialog_window.get();
    engine::Group* content = window ? Dialogs::content_group(*window) : nullptr;
    if (!content)
        return;
    // Cleared before the name is checked: another name, or absent dialog_params, leaves the window
    // empty.
    content->clear();
    if (name == "picture" && dialog_params)
        content->insert(draw_picture_tab(*dialog_params));
}

std::unique_ptr<engine::Group> SocialScene::draw_picture_tab(const AppstoreRecord& record) {
    auto tab = std::make_unique<engine::Group>();
    // Without a shot size there is no picture, only the buttons; the test also keeps the division
    // below from a zero height.
    if (tmp_shot_width > 0 && tmp_shot_height > 0) {
        // Keeps the shot's proportions: 320 by 480 shown 240 high would be 160 wide.
        const double width = tmp_shot_width * picture_height / tmp_shot_height;
        if (auto picture = assets_.new_image(load_shot_name, width, picture_height,
                                             engine::Assets::Dir::temp)) {
            picture->set_position(0, -picture_offset_y);
            tab->insert(std::move(picture));
        }
    }
    tab->insert(create_buttons(record));
    return tab;
}

std::unique_ptr<engine::Group> SocialScene::create_buttons(const AppstoreRecord& record) {
    auto row = std::make_unique<engine::Group>();
    row->set_position(buttons_x, buttons_y);
    for (const SocialButton* shown : shown_buttons(record)) {
        auto button = assets_.new_image(shown->image, button_width, button_height);
        // A button without its image is skipped; the others don't move up, as their places come
        // from their slots.
        if (!button)
            continue;
        button->set_anchor(0, 0);
        const engine::Point at = button_position(shown->slot);
        button->set_position(at.x, at.y);
        // The handler is copied into the closure.
        button->on_tap = while_shown([this, tap = shown->on_tap](const engine::TapEvent&) {
            (this->*tap)();
            return true;
        });
        row->insert(std::move(button));
    }
    return row;
}

}  // namespace makeover
